#pragma once

#include <QString>

#include <stdexcept>

namespace platform::automation {

enum class AutomationErrorKind {
    ObjectNotCreated, // no program is registered for the identifier, or it could not start
    ObjectNotSet,     // a member was called through a reference that holds no object
    MemberNotFound,   // the object has no member of that name
    CallFailed,       // the member refused its arguments or reported a failure
};

// What a late-bound call raises. The description is written for the user: callers show it as the
// reason why an operation could not be done.
class AutomationError : public std::runtime_error
{
public:
    AutomationError(AutomationErrorKind kind, const QString &description);

    AutomationErrorKind kind() const { return m_kind; }
    QString description() const { return QString::fromUtf8(what()); }

private:
    AutomationErrorKind m_kind = AutomationErrorKind::CallFailed;
};

} // namespace platform::automation

#pragma once

#include "base/result.h"

#include <QString>

#include <stdexcept>

namespace platform::automation {

// Numbered from 1, as an object's failure carries its kind (0: no number, a failed call).
enum class AutomationErrorKind {
    ObjectNotCreated = 1, // no program is registered for the identifier, or it could not start
    ObjectNotSet,         // a member was called through a reference that holds no object
    MemberNotFound,       // the object has no member of that name
    CallFailed,           // the member refused its arguments or reported a failure
};

// A failure as an object answers it from a member or its release, carrying its kind.
base::Failure automationFailure(AutomationErrorKind kind, const QString &description);

// What a late-bound call raises. The description is written for the user: callers show it as the
// reason why an operation could not be done.
class AutomationError : public std::runtime_error
{
public:
    AutomationError(AutomationErrorKind kind, const QString &description);
    // Of the kind automationFailure gave the failure.
    explicit AutomationError(const base::Failure &failure);

    AutomationErrorKind kind() const { return m_kind; }
    QString description() const { return QString::fromUtf8(what()); }

private:
    AutomationErrorKind m_kind = AutomationErrorKind::CallFailed;
};

} // namespace platform::automation

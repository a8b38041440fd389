#pragma once

#include "platform/automation/argument.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace platform::automation {

class Dispatch;

// A program's reference to an automation object, as an object variable holds one: empty
// ("Nothing") or holding the object until release() or the end of its life.
class AutomationObject
{
public:
    AutomationObject();
    explicit AutomationObject(std::unique_ptr<Dispatch> object);
    // Releases the object; a failure it reports is dropped, since a destructor cannot raise it.
    ~AutomationObject();
    AutomationObject(AutomationObject &&other) noexcept;
    AutomationObject &operator=(AutomationObject &&other) noexcept;

    bool isNothing() const { return !m_object; }

    // Calls the member by name. Raises AutomationError.
    QVariant call(const QString &member, std::vector<Argument> arguments = {}) const;

    // Drops the reference. The reference is empty afterwards even when the object reports a
    // failure, which is then raised as AutomationError.
    void release();

private:
    void releaseQuietly() noexcept;

    std::unique_ptr<Dispatch> m_object;
};

} // namespace platform::automation

#pragma once

#include "platform/automation/argument.h"

#include <QString>
#include <QVariant>

#include <span>

namespace platform::automation {

// What an automation object implements: members called by name at run time. There is no
// compile-time description of the members; an object raises AutomationError for a name it does
// not know, for arguments it refuses and for a call that fails.
class Dispatch
{
public:
    virtual ~Dispatch() = default;

    // Member names are matched without regard to case, as late-bound callers expect.
    virtual QVariant invoke(const QString &member, std::span<Argument> arguments) = 0;

    // The last reference is being dropped. The object may report a failure here; it is destroyed
    // afterwards all the same.
    virtual void release() {}
};

} // namespace platform::automation

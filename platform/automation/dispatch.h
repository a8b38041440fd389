#pragma once

#include "platform/automation/argument.h"

#include "base/result.h"

#include <QString>
#include <QVariant>

#include <span>

namespace platform::automation {

// What an automation object implements: members called by name at run time. There is no
// compile-time description of the members; an object answers a failure (automationFailure) for
// a name it does not know, for arguments it refuses and for a call that fails, which its callers
// meet as an AutomationError.
class Dispatch
{
public:
    virtual ~Dispatch() = default;

    // Member names are matched without regard to case, as late-bound callers expect.
    virtual base::Result<QVariant> invoke(const QString &member, std::span<Argument> arguments) = 0;

    // The last reference is being dropped. The object may report a failure here; it is destroyed
    // afterwards all the same.
    virtual base::Result<void> release() { return {}; }
};

} // namespace platform::automation

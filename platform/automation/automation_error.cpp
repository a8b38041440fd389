/*
 * Carries the kind of a failure as the number of a base::Failure, so that an exception made from
 * that failure gets the same kind back.
 */
#include "platform/automation/automation_error.h"

namespace platform::automation {

AutomationError::AutomationError(AutomationErrorKind kind, const QString &description)
    : std::runtime_error(description.toStdString())
    , m_kind(kind)
{}

// Numbers 1 to 4 become their kind; 0 or 7 lies outside the enumeration and becomes CallFailed.
AutomationError::AutomationError(const base::Failure &failure)
    : AutomationError(failure.number >= int(AutomationErrorKind::ObjectNotCreated)
                              && failure.number <= int(AutomationErrorKind::CallFailed)
                          ? AutomationErrorKind(failure.number)
                          : AutomationErrorKind::CallFailed,
                      failure.reason)
{}

base::Failure automationFailure(AutomationErrorKind kind, const QString &description)
{
    return base::Failure{description, int(kind)};
}

} // namespace platform::automation

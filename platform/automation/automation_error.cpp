/*
 * Stores the description as UTF-8 in the runtime_error base, from which description() reads it
 * back.
 */
#include "platform/automation/automation_error.h"

namespace platform::automation {

AutomationError::AutomationError(AutomationErrorKind kind, const QString &description)
    : std::runtime_error(description.toStdString())
    , m_kind(kind)
{}

} // namespace platform::automation

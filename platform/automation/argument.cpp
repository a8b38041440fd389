/*
 * Makes and writes call arguments; whether m_variable is set decides where the value lives.
 */
#include "platform/automation/argument.h"

namespace platform::automation {

Argument Argument::byValue(QVariant value)
{
    Argument argument;
    argument.m_value = std::move(value);
    return argument;
}

Argument Argument::byReference(QVariant &variable)
{
    Argument argument;
    argument.m_variable = &variable;
    return argument;
}

void Argument::setValue(const QVariant &value)
{
    // By reference, the caller's variable is overwritten and m_value stays unused.
    if (m_variable)
        *m_variable = value;
    else
        m_value = value;
}

} // namespace platform::automation

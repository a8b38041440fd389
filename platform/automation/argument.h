#pragma once

#include <QVariant>

namespace platform::automation {

// One argument of a late-bound call. A by-reference argument is the caller's own variable: what
// the member writes into it, the caller sees. A by-value argument is the member's own copy.
class Argument
{
public:
    static Argument byValue(QVariant value);
    // The variable must outlive the call.
    static Argument byReference(QVariant &variable);

    bool isByReference() const { return m_variable != nullptr; }
    const QVariant &value() const { return m_variable ? *m_variable : m_value; }
    void setValue(const QVariant &value);

private:
    Argument() = default;

    QVariant m_value;
    QVariant *m_variable = nullptr;
};

} // namespace platform::automation

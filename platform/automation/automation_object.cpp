/*
 * Forwards calls by name to the one object it owns and turns a failed result into a thrown
 * AutomationError. The destructor and move assignment drop the object through release() too, but
 * swallow its failure, since neither may throw.
 */
#include "platform/automation/automation_object.h"

#include "platform/automation/automation_error.h"
#include "platform/automation/dispatch.h"

namespace platform::automation {

AutomationObject::AutomationObject() = default;

AutomationObject::AutomationObject(std::unique_ptr<Dispatch> object)
    : m_object(std::move(object))
{}

AutomationObject::~AutomationObject()
{
    releaseQuietly();
}

AutomationObject::AutomationObject(AutomationObject &&other) noexcept
    : m_object(std::move(other.m_object))
{}

AutomationObject &AutomationObject::operator=(AutomationObject &&other) noexcept
{
    // Without this test, assigning a reference to itself would release the object it should keep.
    if (this != &other) {
        releaseQuietly();
        m_object = std::move(other.m_object);
    }
    return *this;
}

QVariant AutomationObject::call(const QString &member, std::vector<Argument> arguments) const
{
    if (!m_object) {
        throw AutomationError(AutomationErrorKind::ObjectNotSet,
                              QString("\"%1\" was called on a released object.").arg(member));
    }
    base::Result<QVariant> answer = m_object->invoke(member, arguments);
    if (!answer)
        throw AutomationError(answer.failure());
    return std::move(answer).value();
}

void AutomationObject::release()
{
    // Moved into a local first, so m_object is already empty if the throw below happens, and the
    // object is destroyed on every way out. A second release finds nothing and returns.
    const std::unique_ptr<Dispatch> object = std::move(m_object);
    if (!object)
        return;
    if (const base::Result<void> released = object->release(); !released)
        throw AutomationError(released.failure());
}

void AutomationObject::releaseQuietly() noexcept
{
    try {
        release();
    } catch (...) {
        // Nobody is left to tell: the reference is gone either way.
    }
}

} // namespace platform::automation

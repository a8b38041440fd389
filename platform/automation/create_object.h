#pragma once

#include "platform/automation/automation_object.h"

#include <QString>

#include <functional>
#include <memory>

namespace platform::automation {

// Makes a new object of a registered class; none when the program behind the class cannot start.
using ClassFactory = std::function<std::unique_ptr<Dispatch>()>;

// Creates an object of the class registered under the programmatic identifier (matched without
// regard to case). Raises AutomationError when no class is registered or the object cannot be
// made.
AutomationObject CreateObject(const QString &programmaticIdentifier);

// Registers a class, replacing what was registered under the identifier; an empty factory
// removes it. Returns the factory that was registered before, so a test can put it back.
ClassFactory registerClass(const QString &programmaticIdentifier, ClassFactory factory);

} // namespace platform::automation

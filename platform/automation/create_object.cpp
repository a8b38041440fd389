/*
 * Keeps one process-wide table from identifier to factory, which registerClass changes and
 * CreateObject reads. A class must be registered before it is asked for, and each creation runs
 * the factory anew.
 */
#include "platform/automation/create_object.h"

#include "platform/automation/automation_error.h"
#include "platform/automation/dispatch.h"

#include <map>

namespace platform::automation {

namespace {

using ClassTable = std::map<QString, ClassFactory>;

// Both lookup and registration go through this key, so "Demo.App" and "demo.APP" meet in the entry
// "demo.app".
QString keyOf(const QString &programmaticIdentifier)
{
    return programmaticIdentifier.toCaseFolded();
}

// Filled at start-up and read by the spelling command, both on the window's thread: no lock.
ClassTable &classes()
{
    // Built on the first call, so it exists however early a class is registered.
    static ClassTable table;
    return table;
}

} // namespace

AutomationObject CreateObject(const QString &programmaticIdentifier)
{
    const ClassTable &table = classes();
    const auto entry = table.find(keyOf(programmaticIdentifier));
    if (entry == table.end()) {
        throw AutomationError(
            AutomationErrorKind::ObjectNotCreated,
            QString("No program is installed that provides \"%1\".").arg(programmaticIdentifier));
    }
    // The factory can be called unchecked, as registerClass stores no empty one.
    std::unique_ptr<Dispatch> object = entry->second();
    if (!object) {
        throw AutomationError(AutomationErrorKind::ObjectNotCreated,
                              QString("The program that provides \"%1\" could not be started.")
                                  .arg(programmaticIdentifier));
    }
    return AutomationObject(std::move(object));
}

ClassFactory registerClass(const QString &programmaticIdentifier, ClassFactory factory)
{
    ClassTable &table = classes();
    const QString key = keyOf(programmaticIdentifier);
    ClassFactory previous;
    if (const auto entry = table.find(key); entry != table.end()) {
        previous = std::move(entry->second);
        // The old entry has to go first: emplace leaves an existing key as it is.
        table.erase(entry);
    }
    if (factory)
        table.emplace(key, std::move(factory));
    return previous;
}

} // namespace platform::automation

/*
 * Hands the automation layer a factory that makes a new spelling word processor on each call.
 */
#include "app/automation_servers.h"

#include "platform/automation/create_object.h"
#include "spelling/spelling_word_processor.h"

namespace app {

void registerAutomationServers()
{
    platform::automation::registerClass(
        "Word.Basic", [] { return std::make_unique<spelling::SpellingWordProcessor>(); });
}

} // namespace app

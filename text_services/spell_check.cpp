#include "text_services/spell_check.h"

#include "platform/automation/automation_error.h"
#include "platform/automation/create_object.h"

#include <exception>
#include <optional>

namespace text_services::Module1 {

using platform::automation::Argument;
using platform::automation::AutomationError;
using platform::automation::AutomationErrorKind;

base::Result<QString> spellCheckRoundTrip(QString text)
{
    std::optional<QString> result;
    platform::automation::AutomationObject word;
    // Any failure ends the round trip at once; the reference is released on the way out. Once
    // the corrected text is read back it is the answer: a failure to close the word processor's
    // document or to release it afterwards costs the user nothing.
    try {
        word = platform::automation::CreateObject("Word.Basic");
        word.call("AppShow");
        word.call("FileNew");
        QVariant document = text;
        word.call("Insert", {Argument::byReference(document)});
        word.call("ToolsSpelling");
        word.call("EditSelectAll");
        const QString selection = word.call("Selection").toString();
        // The word processor ends its text with its final paragraph mark, which is not ours.
        if (selection.isEmpty()) {
            throw AutomationError(AutomationErrorKind::CallFailed,
                                  "The word processor gave no text back.");
        }
        result = selection.chopped(1);
        word.call("FileClose", {Argument::byValue(2)});
        word.release();
    } catch (const std::exception &error) {
        if (!result)
            return base::Failure{QString::fromUtf8(error.what())};
    } catch (...) {
        if (!result)
            return base::Failure{"The word processor failed in an unknown way."};
    }
    return std::move(*result);
}

QString CheckSpelling(QString text)
{
    base::Result<QString> corrected = spellCheckRoundTrip(std::move(text));
    return corrected ? std::move(corrected).value() : QString();
}

} // namespace text_services::Module1

#include "text_services/spell_check.h"

#include "platform/automation/create_object.h"
#include "platform/automation/late_bound_calls.h"

#include <optional>

namespace text_services::Module1 {

using platform::automation::Argument;

base::Result<QString> spellCheckRoundTrip(QString text)
{
    std::optional<QString> result;
    platform::automation::AutomationObject word;
    // Any failure ends the round trip at once; the reference is released on the way out. Once
    // the corrected text is read back it is the answer: a failure to close the word processor's
    // document or to release it afterwards costs the user nothing.
    const base::Result<void> ran = platform::automation::runLateBoundCalls([&] {
        word = platform::automation::CreateObject("Word.Basic");
        word.call("AppShow");
        word.call("FileNew");
        QVariant document = text;
        word.call("Insert", {Argument::byReference(document)});
        word.call("ToolsSpelling");
        word.call("EditSelectAll");
        const QString selection = word.call("Selection").toString();
        // The word processor ends its text with its final paragraph mark, which is not ours.
        if (selection.isEmpty())
            return base::Result<void>(base::Failure{"The word processor gave no text back."});
        result = selection.chopped(1);
        word.call("FileClose", {Argument::byValue(2)});
        word.release();
        return base::Result<void>();
    });
    if (!result)
        return ran.failure();
    return std::move(*result);
}

QString CheckSpelling(QString text)
{
    base::Result<QString> corrected = spellCheckRoundTrip(std::move(text));
    return corrected ? std::move(corrected).value() : QString();
}

} // namespace text_services::Module1

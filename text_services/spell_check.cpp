#include "text_services/spell_check.h"

#include "platform/automation/automation_error.h"
#include "platform/automation/create_object.h"

#include <exception>

namespace text_services::Module1 {

namespace {

using platform::automation::Argument;
using platform::automation::AutomationError;
using platform::automation::AutomationErrorKind;

QString &lastSpellingError()
{
    static QString error;
    return error;
}

} // namespace

QString CheckSpelling(QString text)
{
    lastSpellingError().clear();
    QString result;
    platform::automation::AutomationObject word;
    // Any failure ends the round trip at once; the reference is released on the way out.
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
        lastSpellingError() = QString::fromUtf8(error.what());
    } catch (...) {
        lastSpellingError() = "The word processor failed in an unknown way.";
    }
    return result;
}

QString LastSpellingError()
{
    return lastSpellingError();
}

} // namespace text_services::Module1

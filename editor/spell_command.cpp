#include "editor/spell_command.h"

#include "base/program_name.h"
#include "platform/dialogs/message_box.h"
#include "platform/control/rich_text_box.h"
#include "rtf/rtf_reader.h"
#include "text_services/spell_check.h"

namespace editor {

void mnuspell(platform::RichTextBox &text1)
{
    // The word processor would check part of the document, and its answer replace all of it.
    if (text1.isLoading()) {
        text1.whenLoaded([&text1] { mnuspell(text1); });
        return;
    }
    const QString sent = text1.textRtfShowingProgress(platform::Work::CheckingSpelling);
    const base::Result<QString> corrected = text_services::Module1::spellCheckRoundTrip(sent);
    // No word changed: the document stays as it is, with its caret and no step to undo.
    if (corrected && *corrected == sent)
        return;
    // An empty or broken text would be written over the document: never accept one.
    if (corrected && rtf::isRtf(corrected->toUtf8())) {
        text1.setTextRTF(*corrected);
        return;
    }
    // A word processor may give an empty document back as its final paragraph mark alone: with
    // nothing to check there was nothing to lose, and it has said so already.
    if (corrected && corrected->isEmpty() && text1.Text().isEmpty())
        return;
    QString reason = corrected.error();
    if (reason.isEmpty())
        reason = "The word processor gave no document back.";
    platform::MsgBox("The spelling check could not run.\n\n" + reason,
                     base::ProgramName,
                     platform::MessageIcon::Warning,
                     text1.window());
}

} // namespace editor

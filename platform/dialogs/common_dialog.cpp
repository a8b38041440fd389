/*
 * Runs the dialogs in the same steps: a virtual askFor call shows one, an empty optional goes
 * through cancelled(), and a confirmed choice is copied into the members. On Cancel those members
 * are left untouched. Only the printer path can fail for another reason, before its dialog opens
 * or after it is confirmed.
 */
#include "platform/dialogs/common_dialog.h"

#include <cassert>

namespace platform {

CommonDialog::CommonDialog(std::unique_ptr<PrinterSystem> printers)
    : m_printers(std::move(printers))
{}

CommonDialog::~CommonDialog() = default;

DialogResult CommonDialog::cancelled() const
{
    if (m_cancelError)
        return base::Failure{"Cancel was selected.", CancelErrorNumber};
    return DialogAnswer::Cancelled;
}

DialogResult CommonDialog::showFileDialog(FileDialogKind kind)
{
    const std::optional<FileChoice> choice = askForFile(kind);
    if (!choice)
        return cancelled();
    m_fileName = choice->fileName;
    m_filterIndex = choice->filterIndex;
    return DialogAnswer::Confirmed;
}

DialogResult CommonDialog::ShowOpen()
{
    return showFileDialog(FileDialogKind::Open);
}

DialogResult CommonDialog::ShowSave()
{
    return showFileDialog(FileDialogKind::Save);
}

DialogResult CommonDialog::ShowPrinter()
{
    const std::vector<PrinterDescription> printers = m_printers->printers();
    // Tested before asking, so askForPrintSetup never gets an empty list.
    if (printers.empty())
        return base::Failure{"No printer is installed."};
    const std::optional<PrintSetup> setup = askForPrintSetup(printers);
    if (!setup)
        return cancelled();
    // Stored ahead of makeDefault, because the failure return below would otherwise lose the
    // user's choice.
    m_printSetup = *setup;
    if (m_printerDefault) {
        const base::Result<void> madeDefault = m_printers->makeDefault(*setup);
        if (!madeDefault) {
            return base::Failure{QString("\"%1\" could not be made the default printer.\n\n%2")
                                     .arg(setup->printerName, madeDefault.error())};
        }
    }
    return DialogAnswer::Confirmed;
}

DialogResult CommonDialog::ShowFont()
{
    const std::optional<FontChoice> font = askForFont();
    if (!font)
        return cancelled();
    m_fontName = font->name;
    m_fontSize = font->size;
    return DialogAnswer::Confirmed;
}

DialogResult CommonDialog::ShowColor()
{
    const std::optional<quint32> color = askForColor();
    if (!color)
        return cancelled();
    m_color = *color;
    return DialogAnswer::Confirmed;
}

bool confirmed(const DialogResult &answer)
{
    // A failure with another number, such as ShowPrinter's for an empty printer list, stops a
    // debug build here; with NDEBUG defined it just gives false.
    assert(answer || answer.errorNumber() == CancelErrorNumber);
    // The success test comes first because a failure holds no answer to dereference.
    return answer && *answer == DialogAnswer::Confirmed;
}

} // namespace platform

/*
 * Runs each dialog through the same steps: a virtual function asks the user, an empty answer means
 * Cancel, and a confirmed one is stored in the properties. Cancel leaves those properties as they
 * were and goes through throwIfCancelError, which either throws or lets the caller return false.
 */
#include "platform/dialogs/common_dialog.h"

namespace platform {

CommonDialog::CommonDialog(std::unique_ptr<PrinterSystem> printers)
    : m_printers(std::move(printers))
{}

CommonDialog::~CommonDialog() = default;

void CommonDialog::throwIfCancelError() const
{
    if (m_cancelError)
        throw DialogCancelled();
}

bool CommonDialog::showFileDialog(FileDialogKind kind)
{
    const std::optional<FileChoice> choice = askForFile(kind);
    if (!choice) {
        throwIfCancelError();
        return false;
    }
    m_fileName = choice->fileName;
    m_filterIndex = choice->filterIndex;
    return true;
}

bool CommonDialog::ShowOpen()
{
    return showFileDialog(FileDialogKind::Open);
}

bool CommonDialog::ShowSave()
{
    return showFileDialog(FileDialogKind::Save);
}

bool CommonDialog::ShowPrinter()
{
    const std::vector<PrinterDescription> printers = m_printers->printers();
    // Tested before anything is shown, and thrown whatever CancelError says, because this is not a
    // cancellation.
    if (printers.empty())
        throw DialogError("No printer is installed.");
    const std::optional<PrintSetup> setup = askForPrintSetup(printers);
    if (!setup) {
        throwIfCancelError();
        return false;
    }
    // Stored before the default is changed, so a failure there does not lose what the user
    // confirmed.
    m_printSetup = *setup;
    if (m_printerDefault) {
        const base::Result<void> madeDefault = m_printers->makeDefault(*setup);
        if (!madeDefault) {
            throw DialogError(QString("\"%1\" could not be made the default printer.\n\n%2")
                                  .arg(setup->printerName, madeDefault.error())
                                  .toStdString());
        }
    }
    return true;
}

bool CommonDialog::ShowFont()
{
    const std::optional<FontChoice> font = askForFont();
    if (!font) {
        throwIfCancelError();
        return false;
    }
    m_fontName = font->name;
    m_fontSize = font->size;
    return true;
}

bool CommonDialog::ShowColor()
{
    const std::optional<quint32> color = askForColor();
    if (!color) {
        throwIfCancelError();
        return false;
    }
    m_color = *color;
    return true;
}

// Takes the Show function as a member pointer, as in confirmed(dialog, &CommonDialog::ShowFont).
// CancelError itself is not changed, and a DialogError still reaches the caller.
bool confirmed(CommonDialog &dialog, bool (CommonDialog::*show)())
{
    try {
        return (dialog.*show)();
    } catch (const DialogCancelled &) {
        return false;
    }
}

} // namespace platform

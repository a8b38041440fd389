#pragma once

#include "platform/dialogs/common_dialog.h"

#include <QSize>

class QWidget;

namespace platform {

// The common-dialog component over real dialogs: Qt's own file dialog, and print-setup, font and
// colour dialogs of ours.
class DesktopCommonDialog : public CommonDialog
{
public:
    // dialogParent: the window the dialogs are modal to.
    explicit DesktopCommonDialog(QWidget *dialogParent,
                                 std::unique_ptr<PrinterSystem> printers = nullptr);

protected:
    std::optional<FileChoice> askForFile(FileDialogKind kind) override;
    std::optional<PrintSetup>
    askForPrintSetup(const std::vector<PrinterDescription> &printers) override;
    std::optional<FontChoice> askForFont() override;
    std::optional<quint32> askForColor() override;

private:
    QWidget *m_dialogParent = nullptr;
    std::optional<QSize> m_fileDialogSize;
};

} // namespace platform

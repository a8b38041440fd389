#pragma once

#include "platform/printing/printer_system.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QRadioButton;

namespace platform {

// The print-setup dialog: printer, paper size and orientation, OK and Cancel. Ours because Qt's
// page-setup dialog on Unix offers no choice of printer and its print dialog is for printing.
class PrintSetupDialog : public QDialog
{
    Q_OBJECT

public:
    // Opens on current; a set-up with no printer opens on the default printer, else the first.
    PrintSetupDialog(std::vector<PrinterDescription> printers,
                     const PrintSetup &current,
                     QWidget *parent = nullptr);

    PrintSetup setup() const;

private:
    void showPaperSizesOf(int printerIndex, const QPageSize &preferred);

    std::vector<PrinterDescription> m_printers;
    QComboBox *m_printer = nullptr;
    QComboBox *m_paperSize = nullptr;
    QRadioButton *m_portrait = nullptr;
    QRadioButton *m_landscape = nullptr;
};

} // namespace platform

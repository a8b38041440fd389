/*
 * Lets the user pick a printer, one of that printer's paper sizes and an orientation. The
 * constructor builds the widgets, selects the starting values and only then listens for a change
 * of printer. Each such change refills the paper list through showPaperSizesOf, which tries to
 * keep the paper chosen before. The widgets themselves hold the choice, and setup() reads it back
 * from them; an index in the printer box is also an index in m_printers, so both must keep the
 * same order.
 */
#include "platform/dialogs/print_setup_dialog.h"

#include "platform/dialogs/ok_cancel_buttons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

namespace {

// Gives the position of the first match, or -1 when nothing matches or the list is empty.
template<typename Predicate>
int indexWhere(const std::vector<PrinterDescription> &printers, Predicate predicate)
{
    const auto it = std::find_if(printers.begin(), printers.end(), predicate);
    return it == printers.end() ? -1 : int(it - printers.begin());
}

} // namespace

PrintSetupDialog::PrintSetupDialog(std::vector<PrinterDescription> printers,
                                   const PrintSetup &current,
                                   QWidget *parent)
    : QDialog(parent)
    , m_printers(std::move(printers))
{
    setObjectName("printSetupDialog");
    setWindowTitle("Print Setup");

    m_printer = new QComboBox(this);
    m_printer->setObjectName("printerName");
    m_printer->setAccessibleDescription("The printer the set-up is for");
    for (const PrinterDescription &printer : m_printers)
        m_printer->addItem(printer.name);

    m_paperSize = new QComboBox(this);
    m_paperSize->setObjectName("paperSize");
    m_paperSize->setAccessibleDescription("The paper sizes the printer takes");

    m_portrait = new QRadioButton("P&ortrait", this);
    m_portrait->setObjectName("portrait");
    m_portrait->setAccessibleDescription("Pages taller than wide");
    m_landscape = new QRadioButton("L&andscape", this);
    m_landscape->setObjectName("landscape");
    m_landscape->setAccessibleDescription("Pages wider than tall");
    auto *orientation = new QGroupBox("Orientation", this);
    auto *orientationLayout = new QHBoxLayout(orientation);
    orientationLayout->addWidget(m_portrait);
    orientationLayout->addWidget(m_landscape);

    auto *form = new QFormLayout;
    form->addRow("&Printer:", m_printer);
    form->addRow("Paper si&ze:", m_paperSize);

    QDialogButtonBox *buttons = okCancelButtons(this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(orientation);
    layout->addWidget(buttons);

    int printer = indexWhere(
        m_printers, [&](const PrinterDescription &p) { return p.name == current.printerName; });
    // With no default printer either, std::max turns -1 into 0, the first printer. An empty list
    // gives 0 too, which showPaperSizesOf turns away because 0 is not below the size 0.
    if (printer < 0)
        printer = std::max(indexWhere(m_printers, [](const auto &p) { return p.isDefault; }), 0);
    m_printer->setCurrentIndex(printer);
    // Called by hand because the change of index above happens before the signal is connected;
    // otherwise the starting paper size would not come from current.
    showPaperSizesOf(printer, current.pageSize);
    (current.orientation == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);

    connect(m_printer, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The paper is read into a temporary that lives until the call ends, so it outlasts the
        // clearing of the box it came from.
        showPaperSizesOf(index, m_paperSize->currentData().value<QPageSize>());
    });
}

void PrintSetupDialog::showPaperSizesOf(int printerIndex, const QPageSize &preferred)
{
    m_paperSize->clear();
    // A combo box reports index -1 when it has no current entry; the paper list then stays empty.
    if (printerIndex < 0 || printerIndex >= int(m_printers.size()))
        return;
    const PrinterDescription &printer = m_printers[size_t(printerIndex)];
    for (const QPageSize &size : printer.pageSizes)
        m_paperSize->addItem(size.name(), QVariant::fromValue(size));
    // Another printer keeps the paper chosen so far where it has that size.
    int index = int(printer.pageSizes.indexOf(preferred));
    // A printer with A4 and Letter, Letter its default, opens on index 1 when the preferred size
    // is A3. If the default is not listed either, the first size is taken.
    if (index < 0)
        index = int(printer.pageSizes.indexOf(printer.defaultPageSize));
    m_paperSize->setCurrentIndex(std::max(index, 0));
}

PrintSetup PrintSetupDialog::setup() const
{
    PrintSetup setup;
    setup.printerName = m_printer->currentText();
    // An empty paper box has no current data, so the page size comes out invalid; makeDefault
    // checks for that.
    setup.pageSize = m_paperSize->currentData().value<QPageSize>();
    setup.orientation = m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
    return setup;
}

} // namespace platform

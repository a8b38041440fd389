#include "platform/dialogs/desktop_common_dialog.h"

#include "platform/dialogs/color_dialog.h"
#include "platform/printing/cups_printer_system.h"
#include "platform/dialogs/file_filter.h"
#include "platform/dialogs/font_dialog.h"
#include "platform/dialogs/print_setup_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include <algorithm>

namespace platform {

namespace {

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

// Qt names the selected type as the dialog shows it, without its patterns.
int chosenFilterIndex(const std::vector<FileType> &types, const QString &selected, int fallback)
{
    for (size_t i = 0; i < types.size(); ++i) {
        if (types[i].description.simplified() == selected || qtNameFilter(types[i]) == selected)
            return int(i) + 1;
    }
    return fallback;
}

} // namespace

DesktopCommonDialog::DesktopCommonDialog(QWidget *dialogParent,
                                         std::unique_ptr<PrinterSystem> printers)
    : CommonDialog(printers ? std::move(printers) : std::make_unique<CupsPrinterSystem>())
    , m_dialogParent(dialogParent)
{}

std::optional<CommonDialog::FileChoice> DesktopCommonDialog::askForFile(FileDialogKind kind)
{
    const bool save = kind == FileDialogKind::Save;
    QFileDialog dialog(m_dialogParent, save ? "Save As" : "Open");
    // Qt's own dialog, so that the filter descriptions and patterns stay exactly as set.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Open does not insist that a typed name exists: reading it then reports the failure.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Patterns match whatever the case, as users of the format expect: *.rtf lists LETTER.RTF.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    dialog.setDefaultSuffix(DefaultExt());

    const std::vector<FileType> types = parseFileFilter(Filter());
    QStringList nameFilters;
    for (const FileType &type : types)
        nameFilters << qtNameFilter(type);
    dialog.setNameFilters(nameFilters);
    if (!nameFilters.isEmpty())
        dialog.selectNameFilter(
            nameFilters.at(std::clamp(FilterIndex(), 1, int(nameFilters.size())) - 1));
    if (FileName().isEmpty())
        dialog.setDirectory(documentsFolder());
    else
        dialog.selectFile(FileName());

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FileChoice{dialog.selectedFiles().first(),
                      chosenFilterIndex(types, dialog.selectedNameFilter(), FilterIndex())};
}

std::optional<PrintSetup>
DesktopCommonDialog::askForPrintSetup(const std::vector<PrinterDescription> &printers)
{
    PrintSetupDialog dialog(printers, printSetup(), m_dialogParent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.setup();
}

std::optional<CommonDialog::FontChoice> DesktopCommonDialog::askForFont()
{
    FontDialog dialog(FontName(), FontSize(), m_dialogParent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return FontChoice{dialog.family(), dialog.pointSize()};
}

std::optional<quint32> DesktopCommonDialog::askForColor()
{
    ColorDialog dialog(Flags() & dialog_flags::RgbInit ? Color() : 0, m_dialogParent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.colorReference();
}

} // namespace platform

#include "platform/dialogs/desktop_common_dialog.h"

#include "platform/dialogs/color_dialog.h"
#include "platform/printing/cups_printer_system.h"
#include "platform/dialogs/file_filter.h"
#include "platform/dialogs/font_dialog.h"
#include "platform/dialogs/name_only_icon_provider.h"
#include "platform/dialogs/non_utf8_names_model.h"
#include "platform/dialogs/print_setup_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QStandardPaths>
#include <QTreeView>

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

// The remembered name can stand in a folder that is gone, or that never was one (a save into
// "plain.txt/x.rtf" that failed): the dialog opens on the nearest folder above it that exists.
QString nearestExistingFolder(QString path)
{
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            return documentsFolder();
        path = parent;
    }
    return path;
}

// The default extension names a new file: Open takes a typed name that exists as it stands. A
// name without a dot is one without an extension, as Qt decides it for Save.
QString openedFileName(const QString &chosen, QString defaultExtension)
{
    const QFileInfo file(chosen);
    if (defaultExtension.startsWith('.'))
        defaultExtension.remove(0, 1);
    if (file.exists() || file.fileName().contains('.') || defaultExtension.isEmpty())
        return chosen;
    return chosen + "." + defaultExtension;
}

// Room for the Size, Type and Date columns next to the names: most of a small screen, no more
// than a comfortable size on a large one.
QSize firstFileDialogSize(const QWidget *parent)
{
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QSize available = screen->availableGeometry().size();
    return QSize(available.width() * 3 / 5, available.height() * 3 / 5).boundedTo({900, 600});
}

// Qt gives the Size, Type and Date columns fixed widths from sample texts that real sizes, type
// names and dates outgrow; they take the width of what they show, and the names the rest.
void fitDetailColumns(QFileDialog &dialog)
{
    auto *details = dialog.findChild<QTreeView *>("treeView");
    if (!details)
        return;
    QHeaderView *header = details->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

// Adds the files whose names are no UTF-8 to the dialog's views, and lets them be chosen as Qt's
// own rows are: a click puts the name in the name field, a double click or Enter takes it. Qt
// 6.4's dialog would enter the folder "" on activating a row that has no source index, so its
// handler gets only the rows of its own model. Returns the model, which the dialog owns.
NonUtf8NamesModel *addNonUtf8Names(QFileDialog &dialog)
{
    auto *names = new NonUtf8NamesModel(&dialog);
    dialog.setProxyModel(names);
    QObject::connect(&dialog, &QFileDialog::filterSelected, names, &NonUtf8NamesModel::refresh);

    const auto activated = [&dialog, names](const QModelIndex &index) {
        if (names->addedFilePath(index).isEmpty())
            QMetaObject::invokeMethod(&dialog, "_q_enterDirectory", Q_ARG(QModelIndex, index));
        else
            static_cast<QDialog &>(dialog).accept(); // QFileDialog's, which it keeps protected
    };
    auto *list = dialog.findChild<QListView *>("listView");
    auto *details = dialog.findChild<QTreeView *>("treeView");
    for (QAbstractItemView *view :
         {static_cast<QAbstractItemView *>(list), static_cast<QAbstractItemView *>(details)}) {
        if (!view)
            continue;
        QObject::disconnect(
            view, SIGNAL(activated(QModelIndex)), &dialog, SLOT(_q_enterDirectory(QModelIndex)));
        QObject::connect(view, &QAbstractItemView::activated, &dialog, activated);
    }

    auto *nameField = dialog.findChild<QLineEdit *>("fileNameEdit");
    if (!list || !nameField)
        return names;
    // Qt's dialog takes a row without a source index for a folder, and leaves the field empty.
    const auto selected = [list, names, nameField] {
        const QModelIndexList rows = list->selectionModel()->selectedRows();
        if (rows.size() == 1 && !names->addedFilePath(rows.first()).isEmpty()
            && !nameField->hasFocus())
            nameField->setText(rows.first().data().toString());
    };
    QObject::connect(
        list->selectionModel(), &QItemSelectionModel::selectionChanged, nameField, selected);
    return names;
}

// The file chosen among the rows the model added, whose path Qt's own answer would spell otherwise.
std::optional<QString> chosenNonUtf8Name(QFileDialog &dialog, const NonUtf8NamesModel &names)
{
    const auto *list = dialog.findChild<QListView *>("listView");
    if (!list)
        return std::nullopt;
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    if (rows.size() != 1 || names.addedFilePath(rows.first()).isEmpty())
        return std::nullopt;
    return names.addedFilePath(rows.first());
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
    // Listing a folder or completing a typed name then reads no file, so no file can block it.
    // It outlives the dialog, whose file-system model asks it from a thread of its own.
    NameOnlyIconProvider namesOnly;
    QFileDialog dialog(m_dialogParent, save ? "Save As" : "Open");
    // Qt's own dialog, so that the filter descriptions and patterns stay exactly as set.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&namesOnly);
    NonUtf8NamesModel *nonUtf8Names = addNonUtf8Names(dialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Open does not insist that a typed name exists: reading it then reports the failure.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Patterns match whatever the case, as users of the format expect: *.rtf lists LETTER.RTF.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    if (save)
        dialog.setDefaultSuffix(DefaultExt());
    fitDetailColumns(dialog);
    dialog.resize(m_fileDialogSize.value_or(firstFileDialogSize(m_dialogParent)));

    const std::vector<FileType> types = parseFileFilter(Filter());
    QStringList nameFilters;
    for (const FileType &type : types)
        nameFilters << qtNameFilter(type);
    dialog.setNameFilters(nameFilters);
    if (!nameFilters.isEmpty())
        dialog.selectNameFilter(
            nameFilters.at(std::clamp(FilterIndex(), 1, int(nameFilters.size())) - 1));
    if (FileName().isEmpty()) {
        dialog.setDirectory(documentsFolder());
    } else {
        const QFileInfo remembered(FileName());
        dialog.setDirectory(nearestExistingFolder(remembered.absolutePath()));
        dialog.selectFile(remembered.fileName());
    }

    // The folder may have been listed under the filters that were there before.
    nonUtf8Names->refresh();
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The size the user gave the dialog holds for the rest of the run.
    m_fileDialogSize = dialog.size();
    if (!accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen
        = chosenNonUtf8Name(dialog, *nonUtf8Names).value_or(dialog.selectedFiles().first());
    return FileChoice{save ? chosen : openedFileName(chosen, DefaultExt()),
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

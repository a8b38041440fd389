// The File menu's document commands and the set-up of the file dialogs at load.
#include "editor/editor_window.h"

#include "platform/dialogs/common_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/control/rich_text_box.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace editor {

namespace {

constexpr std::pair<const char *, const char *> FileTypesAfterTheFirst[] = {
    {"TXT file (*.TXT)", "*.txt"},
    {"HTML file (*.HTML)", "*.html"},
    {"JAVA file (*.JAVA)", "*.java"},
    {"ASP file (*.ASP)", "*.asp"},
    {"CPP file (*.CPP)", "*.cpp"},
    {"C file (*.C)", "*.c"},
    {"BAT file (*.BAT)", "*.bat"},
    {"JS file (*.JS)", "*.js"},
    {"All files (*.*)", "*.*"},
};

// A file that cannot be read or written ends only the command: the document and the file on disk
// stay as they were, and the user learns which file failed and why.
void reportFileFailure(const QString &action,
                       const QString &path,
                       const QString &reason,
                       QWidget *parent)
{
    platform::MsgBox(
        QString("%1 \"%2\".\n\n%3").arg(action, QDir::toNativeSeparators(path), reason),
        "Ostrel Edit",
        platform::MessageIcon::Warning,
        parent);
}

} // namespace

void EditorWindow::setUpFileDialogs()
{
    platform::CommonDialog &dialog = CommonDialog1();
    dialog.setDefaultExt(".rtf");
    dialog.setFilter("RTF file (*.RTF)|*.rtf");
    for (const auto &[description, pattern] : FileTypesAfterTheFirst)
        dialog.setFilter(dialog.Filter() + "|" + description + "|" + pattern);
}

void EditorWindow::mnuNew()
{
    // One undo step: with no question about unsaved changes, Undo is the way back.
    m_text1->setText(QString());
}

void EditorWindow::mnuopen()
{
    platform::CommonDialog &dialog = CommonDialog1();
    if (!platform::confirmed(dialog, &platform::CommonDialog::ShowOpen))
        return;
    openFile(dialog.FileName());
}

void EditorWindow::openFile(const QString &path)
{
    // Always read as rich text: the control shows a file without RTF markup as plain text.
    const base::Result<void> loaded = m_text1->LoadFile(path, platform::FileFormat::RichText);
    if (!loaded)
        reportFileFailure("Cannot open", path, loaded.error(), this);
}

void EditorWindow::openFiles(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    // As after a confirmed open dialog, the next file dialog proposes this file.
    const QString path = QFileInfo(paths.first()).absoluteFilePath();
    CommonDialog1().setFileName(path);
    if (paths.size() > 1) {
        platform::MsgBox(QString("One document is opened at a time: of the %1 files, only \"%2\" "
                                 "is opened.")
                             .arg(paths.size())
                             .arg(QDir::toNativeSeparators(path)),
                         "Ostrel Edit",
                         platform::MessageIcon::Information,
                         this);
    }
    openFile(path);
}

void EditorWindow::mnusave()
{
    saveAs(std::nullopt);
}

void EditorWindow::saveAs(std::optional<platform::FileFormat> format)
{
    platform::CommonDialog &dialog = CommonDialog1();
    if (!platform::confirmed(dialog, &platform::CommonDialog::ShowSave))
        return;
    // The chosen file type decides, not the extension of the name.
    const platform::FileFormat written
        = format.value_or(dialog.FilterIndex() == 1 ? platform::FileFormat::RichText
                                                    : platform::FileFormat::PlainText);
    const base::Result<void> saved = m_text1->SaveFile(dialog.FileName(), written);
    if (!saved)
        reportFileFailure("Cannot save", dialog.FileName(), saved.error(), this);
}

void EditorWindow::mnuprint()
{
    ChoosePrinter();
}

void EditorWindow::ChoosePrinter()
{
    platform::CommonDialog &dialog = CommonDialog1();
    dialog.setCancelError(true);
    dialog.setFlags(platform::dialog_flags::PrintSetup);
    try {
        // Only the first confirmed set-up of a run becomes the system's default printer.
        if (dialog.ShowPrinter())
            dialog.setPrinterDefault(false);
    } catch (const platform::DialogCancelled &) {
        // Cancel ends Print quietly and leaves the default-printer option as it was.
    } catch (const platform::DialogError &error) {
        platform::MsgBox(QString::fromStdString(error.what()),
                         "Ostrel Edit",
                         platform::MessageIcon::Warning,
                         this);
    }
}

} // namespace editor

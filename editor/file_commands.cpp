#include "editor/file_commands.h"

#include "base/program_name.h"
#include "editor/opened_file_type.h"
#include "platform/dialogs/common_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/control/rich_text_box.h"
#include "rtf/file_name.h"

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
    platform::MsgBox(QString("%1 \"%2\".\n\n%3").arg(action, rtf::shownFileName(path), reason),
                     base::ProgramName,
                     platform::MessageIcon::Warning,
                     parent);
}

} // namespace

void FileCommands::setUpDialogs()
{
    m_dialog.setDefaultExt(".rtf");
    m_dialog.setFilter("RTF file (*.RTF)|*.rtf");
    for (const auto &[description, pattern] : FileTypesAfterTheFirst)
        m_dialog.setFilter(m_dialog.Filter() + "|" + description + "|" + pattern);
}

void FileCommands::newDocument()
{
    // One undo step: with no question about unsaved changes, Undo is the way back.
    m_text1.cancelLoadThen([this] { m_text1.setText(QString()); });
}

void FileCommands::open()
{
    if (!platform::confirmed(m_dialog.ShowOpen()))
        return;
    m_text1.cancelLoadThen([this, path = m_dialog.FileName()] { openFile(path); });
}

bool FileCommands::openFile(const QString &path)
{
    // Always read as rich text: the control shows a file without RTF markup as plain text.
    const base::Result<void> loaded = m_text1.LoadFile(path, platform::FileFormat::RichText);
    // A load cancelled by the next command says nothing: the user asked for that one.
    if (!loaded && loaded.errorNumber() != platform::SlicedLoad::CancelledNumber)
        reportFileFailure("Cannot open", path, loaded.error(), &m_parent);
    return bool(loaded);
}

void FileCommands::openFiles(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    if (m_text1.isLoading()) {
        m_text1.cancelLoadThen([this, paths] { openFiles(paths); });
        return;
    }
    // As after a confirmed open dialog, the next file dialog proposes this file.
    // QFileInfo would spell a relative name that is no UTF-8 otherwise; QDir keeps it.
    const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(paths.first()));
    m_dialog.setFileName(path);
    if (paths.size() > 1) {
        platform::MsgBox(QString("One document is opened at a time: of the %1 files, only \"%2\" "
                                 "is opened.")
                             .arg(paths.size())
                             .arg(rtf::shownFileName(path)),
                         base::ProgramName,
                         platform::MessageIcon::Information,
                         &m_parent);
    }
    // With no dialog to choose a type in, the file's own kind is the type that Save As proposes:
    // a text file stays text.
    if (openFile(path))
        m_dialog.setFilterIndex(fileTypeOfOpenedFile(path));
}

void FileCommands::saveAs(std::optional<platform::FileFormat> format)
{
    // What is saved is the whole document.
    if (m_text1.isLoading()) {
        m_text1.whenLoaded([this, format] { saveAs(format); });
        return;
    }
    if (!platform::confirmed(m_dialog.ShowSave()))
        return;
    // The chosen file type decides, not the extension of the name.
    const platform::FileFormat written
        = format.value_or(m_dialog.FilterIndex() == 1 ? platform::FileFormat::RichText
                                                      : platform::FileFormat::PlainText);
    const QString path = m_dialog.FileName();
    // Another program's change to the file since it was opened would go unseen otherwise.
    if (m_text1.fileChangedSinceLoadedOrSaved(path)
        && platform::MsgBox(QString("\"%1\" was changed by another program since it was "
                                    "opened; replace it?")
                                .arg(rtf::shownFileName(QFileInfo(path).fileName())),
                            base::ProgramName,
                            platform::MessageIcon::Warning,
                            &m_parent,
                            platform::MessageButtons::YesNo)
               != platform::MessageAnswer::Yes)
        return;
    const base::Result<void> saved = m_text1.SaveFile(path, written);
    if (!saved)
        reportFileFailure("Cannot save", path, saved.error(), &m_parent);
}

void FileCommands::choosePrinter()
{
    m_dialog.setCancelError(true);
    m_dialog.setFlags(platform::dialog_flags::PrintSetup);
    const platform::DialogResult answer = m_dialog.ShowPrinter();
    // With CancelError on, the one answer is a confirmed set-up; only the first of a run becomes
    // the system's default printer.
    if (answer) {
        m_dialog.setPrinterDefault(false);
        return;
    }
    // Cancel ends Print quietly and leaves the default-printer option as it was.
    if (answer.errorNumber() == platform::CancelErrorNumber)
        return;
    platform::MsgBox(answer.error(), base::ProgramName, platform::MessageIcon::Warning, &m_parent);
}

} // namespace editor

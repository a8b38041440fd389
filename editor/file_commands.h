#pragma once

#include <QStringList>

#include <optional>

class QWidget;

namespace rtf {
enum class FileFormat;
}

namespace platform {
class CommonDialog;
class RichTextBox;
} // namespace platform

namespace editor {

// The File menu's document commands on text1, with the window's dialog component; their messages
// stand over parent.
class FileCommands
{
public:
    FileCommands(platform::RichTextBox &text1, platform::CommonDialog &dialog, QWidget &parent)
        : m_text1(text1)
        , m_dialog(dialog)
        , m_parent(parent)
    {}

    // The file types of the open and save dialogs, set once at load.
    void setUpDialogs();

    void newDocument();
    void open();
    // Save dialog, then the write: in format, or by the chosen file type when it is std::nullopt.
    void saveAs(std::optional<rtf::FileFormat> format);
    void choosePrinter();
    // Opens the first of paths as Open opens a confirmed file; when there are more, a message says
    // that one document is opened at a time. For the files given to the program or dropped on
    // text1.
    void openFiles(const QStringList &paths);

private:
    // Whether the file was opened.
    bool openFile(const QString &path);

    platform::RichTextBox &m_text1;
    platform::CommonDialog &m_dialog;
    QWidget &m_parent;
};

} // namespace editor

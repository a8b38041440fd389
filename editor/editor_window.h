#pragma once

#include <QKeySequence>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rtf {
enum class FileFormat;
}

namespace platform {
class CommonDialog;
class ImageList;
class RichTextBox;
class Toolbar;
class WindowPropertyWatch;
using FileFormat = rtf::FileFormat;
} // namespace platform

namespace editor {

class ClipSlots;
class DocumentRecovery;
class FileCommands;
class NoticeLine;
class ProgressLine;
class FormatCommands;

// Form2: the single-document editor window. It owns the document (text1) and every element that
// works on it for its whole life.
class EditorWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit EditorWindow(QWidget *parent = nullptr);
    // Tests put in a scripted dialog component here; null means the real one.
    explicit EditorWindow(std::unique_ptr<platform::CommonDialog> commonDialog,
                          QWidget *parent = nullptr);
    ~EditorWindow() override;

    platform::RichTextBox *text1() const { return m_text1; }
    ClipSlots *clipSlots() const { return m_clipSlots; }
    platform::Toolbar *toolbar1() const { return m_toolbar1; }
    const platform::ImageList &imageList1() const { return *m_imageList1; }
    platform::CommonDialog &CommonDialog1() const { return *m_commonDialog1; }
    NoticeLine *noticeLine() const { return m_noticeLine; }
    ProgressLine *progressLine() const { return m_progressLine; }
    DocumentRecovery &recovery() const { return *m_recovery; }

    // The menu handlers under their fixed names, each handing on to its command. The toolbar's
    // "open" button runs mnuopen, its "save" button saveAs(platform::FileFormat::RichText).
    void mnuNew();
    void mnuopen();
    void mnusave();
    void mnuprint();
    void ChoosePrinter();
    void saveAs(std::optional<platform::FileFormat> format);
    void openFiles(const QStringList &paths);
    // Takes up the unsaved document that an editor which has ended left, if any.
    void restoreUnsavedDocument();
    void mnufindit();
    void mnureplace();
    void mnuspell();
    void ChooseFont();
    void ChooseColor();
    void mnubold();
    void mnuItalic();
    void mnuUnderline();
    void mnuLeft();
    void mnuCenter();
    void mnuRight();

    // Shows the window maximised, over its restored geometry centred on the screen.
    void makeVisible();
    // Does beforehand, with the window hidden, what showing it would do first: its restored
    // geometry, its widgets polished and laid out (the text area's wrap width taken), its native
    // window made. Work done in the document then meets the width it is shown at, and makeVisible
    // has only to show and paint.
    void prepareToShow();
    // Runs work once the window has first been painted on the screen, from the event loop: a
    // long load paints the window as it goes only once the window system has shown it.
    void afterFirstPaint(std::function<void()> work);

Q_SIGNALS:
    // The user closed the window: the program ends at once, without a question.
    void closed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void ChangeFont();
    void layoutTextArea();
    void queueLayoutPass();
    int toolbarHeightTwips() const;

    QWidget *m_client = nullptr;
    std::unique_ptr<platform::ImageList> m_imageList1;
    platform::Toolbar *m_toolbar1 = nullptr;
    platform::RichTextBox *m_text1 = nullptr;
    ClipSlots *m_clipSlots = nullptr;
    std::vector<QKeySequence> m_menuShortcuts;
    std::unique_ptr<platform::CommonDialog> m_commonDialog1;
    std::unique_ptr<FileCommands> m_fileCommands;
    std::unique_ptr<FormatCommands> m_formatCommands;
    NoticeLine *m_noticeLine = nullptr;
    ProgressLine *m_progressLine = nullptr;
    std::unique_ptr<DocumentRecovery> m_recovery;
    bool m_layoutPassQueued = false;
    bool m_painted = false;
    std::function<void()> m_afterFirstPaint;
    std::unique_ptr<platform::WindowPropertyWatch> m_framePropertyWatch;
};

} // namespace editor

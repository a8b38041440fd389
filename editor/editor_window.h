#pragma once

#include <QKeySequence>
#include <QMainWindow>

#include <vector>

namespace platform {
class RichTextBox;
}

namespace editor {

class ClipSlots;

// Form2: the single-document editor window. It owns the document (text1) and every element that
// works on it for its whole life.
class EditorWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit EditorWindow(QWidget *parent = nullptr);
    ~EditorWindow() override;

    platform::RichTextBox *text1() const { return m_text1; }
    ClipSlots *clipSlots() const { return m_clipSlots; }

    // Shows the window maximised, over its restored geometry centred on the screen.
    void makeVisible();

Q_SIGNALS:
    // The user closed the window: the program ends at once, without a question.
    void closed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void layoutTextArea();
    int toolbarHeightTwips() const;

    QWidget *m_client = nullptr;
    platform::RichTextBox *m_text1 = nullptr;
    ClipSlots *m_clipSlots = nullptr;
    std::vector<QKeySequence> m_menuShortcuts;
};

} // namespace editor

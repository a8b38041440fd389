#pragma once

#include <QWidget>

class QTextDocument;
class QTextEdit;

namespace spelling {

// The spelling word processor's own window: a read-only view of the document being checked, on
// which the word asked about is selected.
class SpellingWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize InitialSize{720, 480};

    explicit SpellingWindow(QWidget *parent = nullptr);

    // The window does not own the document; showNothing() must come before it is destroyed.
    void showDocument(QTextDocument *document, const QString &name);
    void showNothing();
    void showWord(int position, int length);

private:
    QTextEdit *m_view = nullptr;
};

} // namespace spelling

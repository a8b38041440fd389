/*
 * Displays a document it does not own in a read-only text view, with the title following what is
 * shown: name and product name, or the product name alone. showWord works on the document the view
 * holds at that moment, so showDocument has to come first.
 */
#include "spelling/spelling_window.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace spelling {

namespace {

constexpr auto ProductName = "Ostrel Spelling";

} // namespace

SpellingWindow::SpellingWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName("spellingWindow");
    setWindowTitle(ProductName);
    m_view = new QTextEdit;
    m_view->setObjectName("documentView");
    m_view->setReadOnly(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    resize(InitialSize);
}

void SpellingWindow::showDocument(QTextDocument *document, const QString &name)
{
    m_view->setDocument(document);
    setWindowTitle(QString("%1 - %2").arg(name, ProductName));
}

void SpellingWindow::showNothing()
{
    m_view->setDocument(nullptr);
    setWindowTitle(ProductName);
}

void SpellingWindow::showWord(int position, int length)
{
    // The anchor goes to the first character and the cursor past the last: position 5 with length
    // 3 selects characters 5 to 7.
    QTextCursor cursor(m_view->document());
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    m_view->setTextCursor(cursor);
    m_view->ensureCursorVisible();
}

} // namespace spelling

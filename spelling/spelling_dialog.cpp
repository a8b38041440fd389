/*
 * Shows the misspellings of a SpellingSession one at a time and passes the user's choice back to
 * it. The answer buttons go through answer(), which applies the choice, has the session search on,
 * and then either refills the window with showCurrent() or accepts the dialog. The Change To field
 * is where a replacement comes together: picking a suggestion fills it, typing edits it, and
 * Change and Change All read it. The session is held by reference and must outlive the dialog.
 */
#include "spelling/spelling_dialog.h"

#include "spelling/spelling_session.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace spelling {

namespace {

// The button has no parent yet; it gets one when its column is added to the dialog's grid.
QPushButton *addButton(QVBoxLayout *column,
                       const QString &name,
                       const QString &caption,
                       const QString &description)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAccessibleDescription(description);
    column->addWidget(button);
    return button;
}

// As the label's buddy, the widget takes the focus when the label's mnemonic is pressed: Alt+T in
// "Change &To:" leads to the line edit.
QLabel *labelFor(QWidget *buddy, const QString &caption)
{
    auto *label = new QLabel(caption);
    label->setBuddy(buddy);
    return label;
}

} // namespace

SpellingDialog::SpellingDialog(SpellingSession &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    setObjectName("spellingDialog");
    setWindowTitle("Spelling");
    // Keeps the user out of the application's other windows while the session holds positions in
    // the document, which an edit there would shift.
    setModal(true);

    m_sentence = new QTextEdit;
    m_sentence->setObjectName("notInDictionary");
    // Neither the text box nor the list reads a name from its label.
    m_sentence->setAccessibleName("Not in Dictionary");
    m_sentence->setAccessibleDescription("The sentence with the word the dictionary lacks");
    m_sentence->setReadOnly(true);
    m_sentence->setAcceptRichText(false);
    // Tab moves on to the next control instead of staying in the text box.
    m_sentence->setTabChangesFocus(true);
    // Room for a long sentence, no more: the suggestions matter as much.
    m_sentence->setFixedHeight(4 * m_sentence->fontMetrics().lineSpacing()
                               + 2 * int(m_sentence->document()->documentMargin())
                               + 2 * m_sentence->frameWidth());
    m_changeTo = new QLineEdit;
    m_changeTo->setObjectName("changeTo");
    m_changeTo->setAccessibleDescription("The word that Change puts in place of it");
    m_suggestions = new QListWidget;
    m_suggestions->setObjectName("suggestions");
    m_suggestions->setAccessibleName("Suggestions");
    m_suggestions->setAccessibleDescription("Words of the dictionary close to it");

    auto *upperButtons = new QVBoxLayout;
    QPushButton *ignore
        = addButton(upperButtons, "ignore", "&Ignore", "Leave the word as it is here");
    QPushButton *ignoreAll
        = addButton(upperButtons, "ignoreAll", "I&gnore All", "Leave the word as it is everywhere");
    QPushButton *add = addButton(upperButtons,
                                 "addToDictionary",
                                 "&Add to Dictionary",
                                 "Keep the word in your own dictionary");
    upperButtons->addStretch();
    auto *lowerButtons = new QVBoxLayout;
    m_change
        = addButton(lowerButtons, "change", "&Change", "Put the word in Change To in its place");
    QPushButton *changeAll = addButton(lowerButtons,
                                       "changeAll",
                                       "Change A&ll",
                                       "Put the word in Change To in its place everywhere");
    QPushButton *cancel = addButton(lowerButtons, "cancel", "Cancel", "End the spelling check");
    lowerButtons->addStretch();

    // Installed on the dialog from the start, the grid makes the dialog the parent of whatever is
    // added to it, nested columns included. The dialog then deletes these widgets, and
    // findChildren() below can see the buttons, so that loop has to come after the grid is filled.
    auto *grid = new QGridLayout(this);
    grid->addWidget(labelFor(m_sentence, "Not in Dictionary:"), 0, 0);
    grid->addWidget(m_sentence, 1, 0);
    grid->addLayout(upperButtons, 1, 1);
    grid->addWidget(labelFor(m_changeTo, "Change &To:"), 2, 0);
    grid->addWidget(m_changeTo, 3, 0);
    grid->addWidget(labelFor(m_suggestions, "Suggestio&ns:"), 4, 0);
    grid->addWidget(m_suggestions, 5, 0);
    grid->addLayout(lowerButtons, 5, 1);
    grid->setColumnStretch(0, 1);

    // Change stays the default whichever button had the focus last, so Enter always takes the
    // word in Change To.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    m_change->setDefault(true);

    // Runs for the user's choice and also for the setCurrentRow(0) in showCurrent(), which is how
    // the best suggestion gets into Change To.
    connect(
        m_suggestions, &QListWidget::currentTextChanged, m_changeTo, [this](const QString &text) {
            // Clearing the list for the next word makes no item current.
            if (m_suggestions->currentItem())
                m_changeTo->setText(text);
        });
    // Takes the same path as the Change button, so the replacement is read from Change To and not
    // from the item.
    connect(m_suggestions, &QListWidget::itemDoubleClicked, this, [this] { m_change->click(); });
    connect(
        ignore, &QPushButton::clicked, this, [this] { answer([this] { m_session.ignore(); }); });
    connect(ignoreAll, &QPushButton::clicked, this, [this] {
        answer([this] { m_session.ignoreAll(); });
    });
    connect(add, &QPushButton::clicked, this, [this] {
        answer([this] { m_session.addToDictionary(); });
    });
    connect(m_change, &QPushButton::clicked, this, [this] {
        // The text is read at the click, so it includes whatever the user typed over the
        // suggestion.
        answer([this] { m_session.change(m_changeTo->text()); });
    });
    connect(changeAll, &QPushButton::clicked, this, [this] {
        answer([this] { m_session.changeAll(m_changeTo->text()); });
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(InitialSize);
    // Reads the session's current misspelling, hence the need for a successful findNext() before
    // the dialog is made.
    showCurrent();
}

QString SpellingDialog::notInDictionary() const
{
    // Holds only while the check is running: the findNext() that reaches the end leaves no current
    // word.
    return m_session.current().word;
}

// The answer passed in must move the session past the current word, or findNext() would stop at
// the same one again. Ignoring "teh" at position 10, for instance, makes the search resume at 13.
template<typename Answer>
void SpellingDialog::answer(Answer apply)
{
    apply();
    if (m_session.findNext())
        showCurrent();
    else
        accept();
}

void SpellingDialog::showCurrent()
{
    const Misspelling &word = m_session.current();
    const WordInSentence context = m_session.currentInSentence();
    m_sentence->clear();
    QTextCursor cursor(m_sentence->document());
    cursor.insertText(context.sentence.left(context.wordStart));
    QTextCharFormat highlight;
    highlight.setForeground(Qt::red);
    highlight.setFontWeight(QFont::Bold);
    cursor.insertText(context.sentence.mid(context.wordStart, context.wordLength), highlight);
    // The empty format is needed: without it the rest would carry on in the red bold of the word.
    cursor.insertText(context.sentence.mid(context.wordStart + context.wordLength), {});

    const QStringList suggestions = m_session.suggestions();
    m_suggestions->clear();
    if (suggestions.isEmpty()) {
        auto *none = new QListWidgetItem("(no suggestions)", m_suggestions);
        // Without flags the placeholder is disabled, so a click does not make it current and its
        // text stays out of Change To.
        none->setFlags(Qt::NoItemFlags);
        // With nothing to pick, the word itself is offered for editing, selected so that typing
        // replaces it.
        m_changeTo->setText(word.word);
        m_changeTo->selectAll();
        m_changeTo->setFocus();
    } else {
        m_suggestions->addItems(suggestions);
        // Fills Change To through the list's signal, so Enter accepts the first suggestion and the
        // arrow keys choose another.
        m_suggestions->setCurrentRow(0);
        m_suggestions->setFocus();
    }
    // Sent last, when the window already shows the word. The position counts from the start of the
    // document, not of the sentence.
    Q_EMIT wordShown(word.position, int(word.word.size()));
}

} // namespace spelling

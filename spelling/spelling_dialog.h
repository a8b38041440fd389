#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace spelling {

class SpellingSession;

// The interactive check: shows each word the dictionary does not know in its sentence, with
// suggestions, and applies the user's answer. Accepted when the check reached the end of the
// document, rejected on Cancel; the changes made until then stay in the document either way.
class SpellingDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr QSize InitialSize{560, 360};

    // The session must stand at a misspelling.
    explicit SpellingDialog(SpellingSession &session, QWidget *parent = nullptr);

    // The word being asked about.
    QString notInDictionary() const;

Q_SIGNALS:
    // A new word is being asked about, at this place in the document.
    void wordShown(int position, int length);

private:
    void showCurrent();
    // Runs an answer, then moves on to the next word or ends the check.
    template<typename Answer>
    void answer(Answer apply);

    SpellingSession &m_session;
    QTextEdit *m_sentence = nullptr;
    QLineEdit *m_changeTo = nullptr;
    QListWidget *m_suggestions = nullptr;
    QPushButton *m_change = nullptr;
};

} // namespace spelling

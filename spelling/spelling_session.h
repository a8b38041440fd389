#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

class QTextBlock;
class QTextDocument;

namespace spelling {

class SpellingEngine;

struct Misspelling
{
    int position = 0; // in the document
    QString word;

    int end() const { return position + int(word.size()); }
};

// A word with the sentence around it, as the dialog shows it.
struct WordInSentence
{
    QString sentence;
    int wordStart = 0; // in sentence
    int wordLength = 0;
};

// One spelling check of a document, from its start to its end. Changes replace a word inside its
// formatting run, so the formatting around and on the word stays as it was. Hidden text, which the
// user cannot see, is never checked or changed: a word ends where it starts, and the sentence
// shown leaves it out.
class SpellingSession
{
public:
    SpellingSession(QTextDocument &document, SpellingEngine &engine);

    // Moves to the next word the dictionary does not know, after the word last stopped at; a word
    // given Change All before is changed on the way. False at the end of the document.
    bool findNext();
    // The word findNext stopped at; only while findNext's last answer was true.
    const Misspelling &current() const { return *m_current; }
    WordInSentence currentInSentence() const;
    QStringList suggestions() const;

    void ignore();
    // For the rest of this check only; the personal dictionary is not touched.
    void ignoreAll();
    void addToDictionary();
    void change(const QString &replacement);
    // Changes this word now and the same word wherever the check reaches it later.
    void changeAll(const QString &replacement);

private:
    bool isKnown(const QString &word);
    // The paragraph's text, with platform::HiddenCharacter for each hidden character.
    QString shownText(const QTextBlock &block) const;
    void replace(int position, int length, const QString &replacement);

    QTextDocument &m_document;
    SpellingEngine &m_engine;
    const bool m_masksHiddenText;
    int m_position = 0;
    std::optional<Misspelling> m_current;
    std::map<QString, QString> m_changeAll;
};

} // namespace spelling

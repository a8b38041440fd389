/*
 * Walks a document's words block by block and stops at those the dictionary does not know.
 * findNext sets m_current, the caller shows it and gives one answer, and the answer moves
 * m_position past the word so that the next findNext goes on from there. The answers, suggestions
 * and currentInSentence read m_current unchecked, so they may be called only after findNext has
 * returned true. Positions are offsets in the document; the scanner and the sentence work with
 * offsets in a block, converted by its position.
 */
#include "spelling/spelling_session.h"

#include "platform/control/hidden_text_mask.h"
#include "spelling/spelling_engine.h"
#include "spelling/word_scanner.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace spelling {

namespace {

// Enough of a long sentence to read the word in, on each side of it.
constexpr int ContextReach = 120;

} // namespace

SpellingSession::SpellingSession(QTextDocument &document, SpellingEngine &engine)
    : m_document(document)
    , m_engine(engine)
    , m_masksHiddenText(platform::mayHoldHiddenText(document))
{}

QString SpellingSession::shownText(const QTextBlock &block) const
{
    // Masking puts one character for another, so offsets in this text remain valid as offsets in
    // the block.
    QString text = block.text();
    if (m_masksHiddenText)
        platform::maskHiddenText(m_document, block.position(), text);
    return text;
}

bool SpellingSession::isKnown(const QString &word)
{
    if (m_engine.check(word))
        return true;
    // Dictionaries differ on hyphenated words; one whose every part is known is known.
    const QStringList parts = word.split(u'-');
    // Without a hyphen the one part is the word itself, which has just been rejected.
    if (parts.size() < 2)
        return false;
    return std::all_of(
        parts.begin(), parts.end(), [this](const QString &part) { return m_engine.check(part); });
}

bool SpellingSession::findNext()
{
    m_current.reset();
    for (QTextBlock block = m_document.findBlock(m_position); block.isValid();
         block = block.next()) {
        QString text = shownText(block);
        auto scanner = std::make_optional<WordScanner>(text, m_position - block.position());
        while (const std::optional<WordSpan> span = scanner->next()) {
            const int position = block.position() + span->start;
            const QString word = text.mid(span->start, span->length);
            // Looked up before the dictionary is asked, by exact spelling: an answer for "teh"
            // does not touch "Teh".
            if (const auto change = m_changeAll.find(word); change != m_changeAll.end()) {
                replace(position, span->length, change->second);
                // Goes on behind the new word; otherwise "foo" changed to "foo bar" would be found
                // and changed again without end. The text and the scanner are then renewed, as the
                // edit has shifted the offsets.
                m_position = position + int(change->second.size());
                text = shownText(block);
                scanner.emplace(text, m_position - block.position());
                continue;
            }
            if (!isKnown(word)) {
                // Stays at the word's start until an answer moves it, so findNext without an
                // answer stops at the same word again.
                m_position = position;
                m_current = Misspelling{position, word};
                return true;
            }
        }
        // The length counts the paragraph separator: a block at 0 holding "Hello" is 6 long, and
        // the next one starts at 6.
        m_position = block.position() + block.length();
    }
    return false;
}

WordInSentence SpellingSession::currentInSentence() const
{
    const QTextBlock block = m_document.findBlock(m_current->position);
    const QString text = shownText(block);
    const int wordStart = m_current->position - block.position();
    const int wordEnd = wordStart + int(m_current->word.size());

    QTextBoundaryFinder sentences(QTextBoundaryFinder::Sentence, text);
    // One character inside the word, since toPreviousBoundary looks strictly before its position:
    // from the start itself, a word that opens a sentence would get the sentence before it. The
    // end is sought from inside the word likewise.
    sentences.setPosition(wordStart + 1);
    int start = int(sentences.toPreviousBoundary());
    sentences.setPosition(wordEnd - 1);
    int end = int(sentences.toNextBoundary());
    // Either search gives -1 where it finds no boundary; the text's own ends then stand in. A word
    // from 300 to 305 shows at most 180 to 425.
    start = std::max({start, 0, wordStart - ContextReach});
    end = std::min(end < 0 ? int(text.size()) : end, wordEnd + ContextReach);
    while (start < wordStart && text[start].isSpace())
        ++start;
    while (end > wordEnd && text[end - 1].isSpace())
        --end;
    // The sentence reads as the user sees it, without its hidden text.
    const int hiddenBefore
        = int(QStringView(text).mid(start, wordStart - start).count(platform::HiddenCharacter));
    // Removing hidden characters moves the word left: with start 10, the word at 30 and 4 hidden
    // between them, it begins at 16.
    QString sentence = text.mid(start, end - start);
    sentence.remove(platform::HiddenCharacter);
    return {sentence, wordStart - start - hiddenBefore, wordEnd - wordStart};
}

QStringList SpellingSession::suggestions() const
{
    return m_engine.suggest(m_current->word);
}

void SpellingSession::ignore()
{
    m_position = m_current->end();
}

void SpellingSession::ignoreAll()
{
    m_engine.ignoreForSession(m_current->word);
    ignore();
}

void SpellingSession::addToDictionary()
{
    m_engine.addToPersonalDictionary(m_current->word);
    ignore();
}

void SpellingSession::change(const QString &replacement)
{
    replace(m_current->position, int(m_current->word.size()), replacement);
    // Counted by the replacement's length, not the old word's, so the check neither skips text nor
    // reads the user's own word again.
    m_position = m_current->position + int(replacement.size());
}

void SpellingSession::changeAll(const QString &replacement)
{
    m_changeAll[m_current->word] = replacement;
    change(replacement);
}

void SpellingSession::replace(int position, int length, const QString &replacement)
{
    QTextCursor cursor(&m_document);
    // The new word takes the format of the old one's first letter, not of what stands before it.
    cursor.setPosition(position + 1);
    // charFormat gives the format of the character before the cursor, hence the position one past
    // the first letter; it is read before insertText replaces the selection.
    const QTextCharFormat format = cursor.charFormat();
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    cursor.insertText(replacement, format);
}

} // namespace spelling

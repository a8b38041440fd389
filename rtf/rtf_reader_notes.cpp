#include "rtf/rtf_reader_state.h"

namespace rtf::reading {

void Reader::noteWord(const ControlWord &word, const Token &)
{
    switch (word.action) {
    case ControlAction::NoteMark:
        // In a note's own text the mark repeats the note's number, which the writer puts back.
        if (m_state.destination == Destination::Document && !m_subdocument)
            noteMark();
        break;
    case ControlAction::Endnote:
        if (m_state.destination == Destination::Note)
            endnote();
        else if (m_subdocument)
            m_endnote = true;
        break;
    case ControlAction::Footnote:
        if (inText() && !m_subdocument)
            startSubdocument(std::nullopt);
        else
            enterDestination(inText() ? std::optional(Destination::Note) : std::nullopt);
        break;
    default:
        break;
    }
}

// A footnote mark shows the number of the note it will stand for; whether the note is an endnote
// its group tells next. Only notes count: a mark that no note follows stays text, as it is
// written back, and reads back so.
void Reader::noteMark()
{
    flushSurrogate();
    documentContent();
    m_lastMarkStart = m_result.text.size();
    m_lastMarkFormat = currentFormat();
    const QString number = QString::number(m_footnotes + 1);
    m_result.text.append(number);
    documentTextAppended(number.size());
}

void Reader::endnote()
{
    if (m_lastMarkStart < 0)
        return;
    chopText(m_lastMarkStart);
    const QString number = romanNumeral(m_endnotes + 1);
    m_result.text.append(number);
    extendRuns(number.size(), m_lastMarkFormat);
    m_lastMarkStart = -1;
}

// The mark before the note stands for it; a note without one gets one.
void Reader::attachNote(RichText &&text, NoteKind kind)
{
    if (m_lastMarkStart < 0)
        noteMark();
    const qsizetype start = m_lastMarkStart;
    CharacterFormat format = m_result.formats[size_t(m_lastMarkFormat)];
    if (kind == NoteKind::Endnote)
        endnote();
    const QString number = m_result.text.sliced(start);
    chopText(start);
    format.note = int(m_result.notes.size());
    m_result.notes.push_back({kind, Subdocument(std::move(text))});
    ++(kind == NoteKind::Endnote ? m_endnotes : m_footnotes);
    m_result.text.append(number);
    extendRuns(number.size(), formatIndex(format));
    m_lastMarkStart = -1;
}

} // namespace rtf::reading

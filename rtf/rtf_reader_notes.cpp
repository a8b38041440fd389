#include "rtf/rtf_reader_state.h"

namespace rtf::reading {

void Reader::noteWord(const ControlWord &word, const Token &)
{
    switch (word.action) {
    case ControlAction::NoteMark:
        if (m_state.destination == Destination::Document)
            noteMark();
        break;
    case ControlAction::Endnote:
        if (m_state.destination == Destination::Note)
            endnote();
        break;
    case ControlAction::Footnote:
        enterDestination(inText() ? std::optional(Destination::Note) : std::nullopt);
        break;
    default:
        break;
    }
}

// A footnote mark shows the note's number; whether the note is an endnote its group tells next.
void Reader::noteMark()
{
    flushSurrogate();
    documentContent();
    m_lastMarkStart = m_result.text.size();
    m_lastMarkFormat = currentFormat();
    const QString number = QString::number(++m_footnotes);
    m_result.text.append(number);
    documentTextAppended(number.size());
}

void Reader::endnote()
{
    if (m_lastMarkStart < 0 || m_footnotes == 0)
        return;
    chopText(m_lastMarkStart);
    --m_footnotes;
    const QString number = romanNumeral(++m_endnotes);
    m_result.text.append(number);
    extendRuns(number.size(), m_lastMarkFormat);
    m_lastMarkStart = -1;
}

} // namespace rtf::reading

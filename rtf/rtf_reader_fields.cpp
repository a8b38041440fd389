/*
 * Reads a field's instruction first and then its result, which becomes document text and carries
 * the instruction's link target if there is one; a word out of place leaves `entered` empty, and
 * its group is skipped.
 */
#include "rtf/rtf_reader_state.h"

#include "rtf/field_instruction.h"

namespace rtf::reading {

void Reader::fieldWord(const ControlWord &word, const Token &)
{
    const bool fromText = inText();
    std::optional<Destination> entered;
    switch (word.action) {
    case ControlAction::FieldDestination:
        if (fromText) {
            entered = Destination::Hidden;
            // Keeps an earlier field's target from reaching a field without an instruction.
            m_fieldInstruction.clear();
        }
        break;
    case ControlAction::FieldInstruction:
        if (m_state.destination == Destination::Hidden)
            entered = Destination::FieldInstruction;
        break;
    case ControlAction::FieldResult:
        if (fromText) {
            entered = Destination::Document;
            if (const std::optional<QString> target = hyperlinkTarget(m_fieldInstruction)) {
                m_state.link = *target;
                formatChanged();
            }
        }
        break;
    default:
        break;
    }
    enterDestination(entered);
}

} // namespace rtf::reading

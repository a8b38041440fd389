#pragma once

#include "rtf/document_parts.h"

#include <QTextFormat>

#include <memory>
#include <optional>

class QTextBlockFormat;
class QTextCharFormat;
class QTextDocument;

namespace rtf {

// Where a QTextDocument keeps the document's own parts, which it does not show: each where the
// edits that concern it take it along. The page is the document's, on its root frame, so that it
// changes with the document as a whole and Undo of an Open takes it back. A section is on each of
// its paragraphs, so that it ends where its last paragraph is deleted; a note is on its mark's
// characters, so that it goes where the mark goes: deleted, copied or pasted.
inline constexpr int pageSetupProperty = QTextFormat::UserProperty + 400;
inline constexpr int sectionProperty = QTextFormat::UserProperty + 401;
inline constexpr int noteProperty = QTextFormat::UserProperty + 402;

// The section a paragraph is in, shared by its paragraphs. The number tells a section apart from
// the one before it where their properties are alike, as a plain section break makes them.
struct ParagraphSection
{
    int number = 0;
    std::shared_ptr<const Section> section;

    bool operator==(const ParagraphSection &) const = default;
};

// A default page removes the property.
void setPageSetup(QTextDocument &document, const PageSetup &page);
PageSetup pageSetupOf(const QTextDocument &document);

void setParagraphSection(QTextBlockFormat &format, const ParagraphSection &section);
// std::nullopt for a paragraph that came without one, as typed or pasted text from elsewhere.
std::optional<ParagraphSection> paragraphSectionOf(const QTextBlockFormat &format);

void setNote(QTextCharFormat &format, const std::shared_ptr<const Note> &note);
// Null where the characters are no note's mark.
std::shared_ptr<const Note> noteOf(const QTextCharFormat &format);

} // namespace rtf

#pragma once

#include "rtf/insertion_in_parts.h"
#include "rtf/rich_text.h"
#include "rtf/rtf_reader.h"

#include <QByteArrayView>
#include <QTextFormat>
#include <Qt>

#include <chrono>
#include <memory>

class QTextCharFormat;
class QTextCursor;
class QTextDocument;

namespace rtf {

// On a paragraph's format beside its direction: the direction is the one its text gives, and an
// edit may take it again; a direction without it stays as it is. Kept in the format rather than
// beside the document, it goes where the format goes: into the paragraph that Enter splits off,
// back with undo and forward with redo. A file's `\ltrpar` is put in with it, since other word
// processors state left to right on every paragraph; the control takes it off where the
// paragraph's text starts right to left.
inline constexpr int derivedDirectionProperty = QTextFormat::UserProperty + 3;

// Twips per pixel of the document's layout, at 96 pixels to the inch.
inline constexpr double twipsPerPixel = 15;

// Inserts the rich text at the cursor with its formats, paragraphs, lists, tables and pictures,
// as one edit block.
void insertRichText(QTextCursor &cursor, const RichText &text);

// Inserts the RTF at the cursor as insertRichText(cursor, readRtf(data)) does, the document the
// same, but read on a thread of its own while what is read goes in: a large file's reading costs
// next to nothing beside the building. The parts handed over hold `partCharacters` characters or
// more, which changes nothing but the speed; betweenParts is called after each but the last, with
// the share of the data read. The calling thread waits meanwhile, so no other reading runs
// beside it; without a thread to be had, each part is built as soon as it is read, on the calling
// thread. Returns whether the text may hold right-to-left characters (mayHoldRightToLeft).
// Bytes outside control sequences are read as literalText says (readRtf).
bool insertRtf(QTextCursor &cursor,
               QByteArrayView data,
               qsizetype partCharacters = PartCharacters,
               const BetweenParts &betweenParts = {},
               LiteralText literalText = LiteralText::CodePage);

// The document's text, formats, paragraphs, lists, tables and pictures. Unset properties take
// the document's defaults. betweenParts is called between paragraphs with the share of the
// characters read; it must not change the document.
RichText richTextOf(const QTextDocument &document, const BetweenParts &betweenParts = {});

class DocumentReader;

// richTextOf(document), read a slice at a time, so that the thread it runs on can do other work
// between two slices. The document must not change until the reading is whole: whoever sees it
// change drops the reading.
class RichTextReading
{
public:
    // Costs about a millisecond a megabyte: the document's characters are copied.
    explicit RichTextReading(const QTextDocument &document);
    ~RichTextReading();
    RichTextReading(const RichTextReading &) = delete;
    RichTextReading &operator=(const RichTextReading &) = delete;

    // Reads on for about slice, and at least a little; true once the whole document is read.
    bool readFor(std::chrono::milliseconds slice);
    // What was read, once readFor() has said it is whole.
    RichText take();

private:
    std::unique_ptr<DocumentReader> m_reader;
};

// A paragraph's Qt alignment as the model keeps it; justify wins over the other flags.
ParagraphAlignment paragraphAlignment(Qt::Alignment alignment);
// And back.
Qt::Alignment qtAlignment(ParagraphAlignment alignment);

class InstalledFonts;

// Gives the format the font, shown in the installed family that fonts choose for it; the font as
// given stays on the format, so saving writes it back.
void setFontName(QTextCharFormat &format, const Font &font, InstalledFonts &fonts);
// The font as setFontName was given it; an empty name for the document's default font.
Font fontOf(const QTextCharFormat &format);

} // namespace rtf

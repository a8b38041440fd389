#pragma once

#include "rtf/rich_text.h"

#include <QByteArrayView>

#include <functional>

namespace rtf {

// How bytes outside control sequences are read: in the document's code pages (a file), or as
// UTF-8 (markup that arrived as a string, whose characters are Unicode already).
enum class LiteralText { CodePage, Utf8 };

// Whether the bytes start as RTF does; anything else is plain text.
bool isRtf(QByteArrayView data);

// Reads RTF into rich text. Any input reads without failing: what cannot be understood is
// skipped, and a file cut anywhere gives what it holds up to the cut.
RichText readRtf(QByteArrayView data, LiteralText literalText = LiteralText::CodePage);

// Takes the document in parts while it is read. Each part holds the text that follows the part
// before, with the runs that cover it, the paragraphs from the one after the last part's through
// the one its end falls in, and the formats, lists, tables and pictures new since; indexes and
// positions count over the whole document. A part may end inside a paragraph (a long one, or the
// one before a table), which its text then does not end: that paragraph is given as it stands so
// far, and the next part gives it again as it then stands. Nothing else given changes later;
// `last` ends the document. Answers whether to read on: false stops the reading, and no part
// follows.
using ReadPart = std::function<bool(RichText &&part, bool last)>;

// Reads as readRtf does, giving the document in parts of at least `partCharacters` characters
// (but the last) as soon as they can no longer change; once. The memory that reading fills is
// taken when the reader is made, so that it belongs to that thread's heap, which gives it back to
// the system afterwards, while read() may run on a thread of its own.
class RtfPartReader
{
public:
    RtfPartReader(QByteArrayView data,
                  qsizetype partCharacters,
                  LiteralText literalText = LiteralText::CodePage);

    void read(const ReadPart &part);
    // How many bytes of the data the parts given so far were read from, as a part is given.
    qsizetype bytesRead() const { return m_bytesRead; }

private:
    QByteArrayView m_data;
    qsizetype m_partCharacters = 1;
    LiteralText m_literalText = LiteralText::CodePage;
    RichText m_room;
    qsizetype m_bytesRead = 0;
};

} // namespace rtf

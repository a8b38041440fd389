#pragma once

#include <QRgb>
#include <QString>

#include <optional>
#include <vector>

namespace rtf {

// A paragraph's alignment; the first three are the rich-text control's SelAlignment codes.
enum class ParagraphAlignment { Left = 0, Right = 1, Center = 2, Justify = 3 };

// "left", "right", "center" or "justify".
const char *alignmentName(ParagraphAlignment alignment);

// The character formatting the reader and writer carry: what the editor can set and show.
struct CharacterFormat
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString font; // empty: the document's default font
    double pointSize = 12;
    std::optional<QRgb> color; // std::nullopt: the automatic text colour

    bool operator==(const CharacterFormat &) const = default;
};

size_t qHash(const CharacterFormat &format, size_t seed = 0);

struct TextRun
{
    qsizetype length = 0;
    int format = 0; // index into RichText::formats
};

// A document between its file form and a QTextDocument: parsing completes into this before the
// control's content is touched, so a load either replaces the document or leaves it alone.
struct RichText
{
    // Paragraphs separated by QChar::ParagraphSeparator, line breaks as QChar::LineSeparator.
    QString text;
    std::vector<CharacterFormat> formats;
    // Consecutive runs that cover text, separators included, each with a format index.
    std::vector<TextRun> runs;
    // One alignment per paragraph: one more than the separators in text.
    std::vector<ParagraphAlignment> paragraphs{ParagraphAlignment::Left};
    QString defaultFont;
};

} // namespace rtf

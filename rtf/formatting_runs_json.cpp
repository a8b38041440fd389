/*
 * Writes a document's text as JSON Lines, starting a new object where the character format or the
 * paragraph alignment changes. One pass over the runs counts paragraph ends to know the current
 * alignment and gathers characters in an open run. That run is written out once a character no
 * longer fits it, and the last one after the loop.
 */
#include "rtf/formatting_runs_json.h"

namespace rtf {

namespace {

void appendJsonString(QByteArray &out, QStringView text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped.append(u'"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            escaped.append(u"\\\"");
            break;
        case u'\\':
            escaped.append(u"\\\\");
            break;
        case u'\t':
            escaped.append(u"\\t");
            break;
        case u'\n':
            escaped.append(u"\\n");
            break;
        default:
            if (c.unicode() < 0x20)
                escaped.append(QString::asprintf("\\u%04x", c.unicode()));
            else
                escaped.append(c);
        }
    }
    escaped.append(u'"');
    out.append(escaped.toUtf8());
}

QByteArray colorName(QRgb color)
{
    // The mask drops the alpha byte, and the padding keeps leading zeros: 0xFF00FF00 leaves
    // "ff00", written as "#00ff00".
    return "\"#" + QByteArray::number(color & 0xFFFFFF, 16).rightJustified(6, '0') + '"';
}

void appendRun(QByteArray &out,
               QStringView text,
               const RichText &rich,
               const CharacterFormat &format,
               ParagraphAlignment alignment)
{
    const auto boolean = [](bool value) {
        return value ? "true" : "false";
    };
    out.append("{\"text\":");
    appendJsonString(out, text);
    out.append(",\"bold\":").append(boolean(format.bold));
    out.append(",\"italic\":").append(boolean(format.italic));
    out.append(",\"underline\":").append(boolean(format.underline != Underline::None));
    out.append(",\"font\":");
    appendJsonString(out, format.font.name);
    out.append(",\"size\":").append(QByteArray::number(format.pointSize));
    // A format without a colour of its own is written as black, while one without a background
    // gets null.
    out.append(",\"color\":").append(colorName(format.color.value_or(qRgb(0, 0, 0))));
    out.append(",\"strike\":").append(boolean(format.strike));
    out.append(",\"vertical\":\"").append(verticalPositionName(format.vertical)).append('"');
    out.append(",\"background\":")
        .append(format.background ? colorName(*format.background) : QByteArray("null"));
    out.append(",\"link\":");
    if (format.link.isEmpty())
        out.append("null");
    else
        appendJsonString(out, format.link);
    // An index outside the image list, negative ones included, leaves the "image" key out.
    if (format.image >= 0 && size_t(format.image) < rich.images.size()) {
        const Image &image = rich.images[size_t(format.image)];
        out.append(",\"image\":{\"type\":\"")
            .append(image.kind == ImageKind::Png ? "png" : "jpeg")
            .append("\",\"width\":")
            .append(QByteArray::number(image.widthTwips))
            .append(",\"height\":")
            .append(QByteArray::number(image.heightTwips))
            .append('}');
    }
    out.append(",\"align\":\"").append(alignmentName(alignment)).append("\"}\n");
}

} // namespace

QByteArray formattingRunsJson(const RichText &text)
{
    QByteArray out;
    const QString &all = text.text;
    // Read by the same positions as the raw text, so the two must match character for character.
    // Paragraph ends are looked for in the raw text, and the output is taken from this one.
    const QString shown = plainText(text);
    size_t paragraph = 0;
    const auto alignmentOf = [&](size_t index) {
        return index < text.paragraphs.size() ? text.paragraphs[index].alignment
                                              : ParagraphAlignment::Left;
    };

    // The open run; breaks before the first character go into the first run.
    int openFormat = -1;
    ParagraphAlignment openAlignment = ParagraphAlignment::Left;
    QString runText;
    qsizetype position = 0;
    for (const TextRun &run : text.runs) {
        // A run reaching past the end of the text is cut there.
        const qsizetype end = std::min(position + run.length, all.size());
        for (; position < end; ++position) {
            // A break skips the format test and so stays with the run before it. With "ab", a
            // break and "cd" in one format, the first paragraph left and the second centred, the
            // "c" closes "ab" plus the break and opens a centred run.
            if (isParagraphEnd(all[position])) {
                runText.append(shown[position]);
                ++paragraph;
                continue;
            }
            // Formats are compared by index, so neighbouring runs that share an index merge into
            // one object.
            if (openFormat != run.format || openAlignment != alignmentOf(paragraph)) {
                if (openFormat >= 0) {
                    appendRun(out, runText, text, text.formats[size_t(openFormat)], openAlignment);
                    runText.clear();
                }
                openFormat = run.format;
                openAlignment = alignmentOf(paragraph);
            }
            runText.append(shown[position]);
        }
    }
    // Reached without an open run when the text is empty or holds nothing but breaks: the first
    // run's format then carries them. Without runs the result is empty.
    if (openFormat < 0 && !text.runs.empty())
        openFormat = text.runs.front().format;
    if (openFormat >= 0)
        appendRun(out, runText, text, text.formats[size_t(openFormat)], openAlignment);
    return out;
}

} // namespace rtf

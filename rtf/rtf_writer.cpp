#include "rtf/rtf_writer.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace rtf {

namespace {

struct WrittenFormat
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int font = -1;
    int halfPoints = -1;
    int color = 0;
};

class Writer
{
public:
    explicit Writer(const RichText &text)
        : m_text(text)
    {}

    QByteArray write();

private:
    void header();
    void body();
    void paragraphStart(ParagraphAlignment alignment);
    void formatChange(const WrittenFormat &wanted);
    void character(char16_t character);
    void word(const char *name);
    void word(const char *name, int parameter);
    void number(int value);
    void escapedText(QStringView text);

    const RichText &m_text;
    QByteArray m_out;
    std::vector<QString> m_fonts;
    std::vector<QRgb> m_colors;
    std::vector<WrittenFormat> m_formats; // per RichText::formats
    WrittenFormat m_written;
    bool m_wordOpen = false; // a control word was written that text must not run into
};

QByteArray Writer::write()
{
    m_out.reserve(m_text.text.size() + m_text.text.size() / 4 + 1024);
    header();
    body();
    m_out.append('}');
    return std::move(m_out);
}

// The font and colour tables hold what the formats use, the default font first as \f0.
void Writer::header()
{
    QHash<QString, int> fontIndexes;
    QHash<QRgb, int> colorIndexes;
    const auto fontIndex = [&](const QString &name) {
        auto it = fontIndexes.constFind(name);
        if (it == fontIndexes.cend()) {
            m_fonts.push_back(name);
            it = fontIndexes.insert(name, int(m_fonts.size() - 1));
        }
        return *it;
    };
    fontIndex(m_text.defaultFont);
    for (const CharacterFormat &format : m_text.formats) {
        WrittenFormat written;
        written.bold = format.bold;
        written.italic = format.italic;
        written.underline = format.underline;
        written.font = fontIndex(format.font.isEmpty() ? m_text.defaultFont : format.font);
        written.halfPoints = std::clamp(int(std::lround(format.pointSize * 2)), 1, 3276);
        if (format.color) {
            auto it = colorIndexes.constFind(*format.color);
            if (it == colorIndexes.cend()) {
                m_colors.push_back(*format.color);
                it = colorIndexes.insert(*format.color, int(m_colors.size()));
            }
            written.color = *it;
        }
        m_formats.push_back(written);
    }

    m_out.append("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        m_out.append("{");
        word("f", int(i));
        word("fnil");
        word("fcharset", 0);
        QString name = m_fonts[i];
        // A semicolon would end the name early.
        name.remove(u';');
        escapedText(name);
        m_out.append(";}");
        m_wordOpen = false;
    }
    m_out.append("}\n{\\colortbl;");
    for (const QRgb color : m_colors) {
        word("red", qRed(color));
        word("green", qGreen(color));
        word("blue", qBlue(color));
        m_out.append(';');
        m_wordOpen = false;
    }
    m_out.append("}\n");
    word("uc", 1);
}

void Writer::body()
{
    const QString &text = m_text.text;
    size_t paragraph = 0;
    paragraphStart(m_text.paragraphs.empty() ? ParagraphAlignment::Left : m_text.paragraphs[0]);
    qsizetype position = 0;
    for (const TextRun &run : m_text.runs) {
        const WrittenFormat &format = m_formats[size_t(run.format)];
        const qsizetype end = std::min(position + run.length, text.size());
        for (; position < end; ++position) {
            const char16_t c = text[position].unicode();
            if (c == QChar::ParagraphSeparator) {
                word("par");
                m_out.append('\n');
                m_wordOpen = false;
                ++paragraph;
                paragraphStart(paragraph < m_text.paragraphs.size() ? m_text.paragraphs[paragraph]
                                                                    : ParagraphAlignment::Left);
                continue;
            }
            formatChange(format);
            character(c);
        }
    }
    word("par");
}

void Writer::paragraphStart(ParagraphAlignment alignment)
{
    word("pard");
    switch (alignment) {
    case ParagraphAlignment::Left:
        break;
    case ParagraphAlignment::Right:
        word("qr");
        break;
    case ParagraphAlignment::Center:
        word("qc");
        break;
    case ParagraphAlignment::Justify:
        word("qj");
        break;
    }
}

// Bold, italic, font and size go out twice: the associated forms (\ab \ai \af \afs) are what
// Word and LibreOffice apply to right-to-left and East Asian text.
void Writer::formatChange(const WrittenFormat &wanted)
{
    if (wanted.bold != m_written.bold) {
        word(wanted.bold ? "b" : "b0");
        word(wanted.bold ? "ab" : "ab0");
    }
    if (wanted.italic != m_written.italic) {
        word(wanted.italic ? "i" : "i0");
        word(wanted.italic ? "ai" : "ai0");
    }
    if (wanted.underline != m_written.underline)
        word(wanted.underline ? "ul" : "ulnone");
    if (wanted.font != m_written.font) {
        word("f", wanted.font);
        word("af", wanted.font);
    }
    if (wanted.halfPoints != m_written.halfPoints) {
        word("fs", wanted.halfPoints);
        word("afs", wanted.halfPoints);
    }
    if (wanted.color != m_written.color)
        word("cf", wanted.color);
    m_written = wanted;
}

void Writer::character(char16_t c)
{
    switch (c) {
    case u'\\':
    case u'{':
    case u'}':
        m_out.append('\\');
        m_out.append(char(c));
        m_wordOpen = false;
        return;
    case u'\t':
        word("tab");
        return;
    case QChar::LineSeparator:
        word("line");
        return;
    default:
        break;
    }
    if (c >= 0x20 && c < 0x7F) {
        if (m_wordOpen) {
            m_out.append(' ');
            m_wordOpen = false;
        }
        m_out.append(char(c));
        return;
    }
    // \u takes a signed 16-bit value; each half of a surrogate pair is written on its own.
    word("u", c > 0x7FFF ? int(c) - 0x10000 : int(c));
    m_out.append('?');
    m_wordOpen = false;
}

void Writer::escapedText(QStringView text)
{
    for (const QChar c : text)
        character(c.unicode());
}

void Writer::word(const char *name)
{
    m_out.append('\\');
    m_out.append(name);
    m_wordOpen = true;
}

void Writer::word(const char *name, int parameter)
{
    word(name);
    number(parameter);
}

void Writer::number(int value)
{
    char digits[12];
    int length = 0;
    unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    do {
        digits[length++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        m_out.append('-');
    while (length > 0)
        m_out.append(digits[--length]);
}

} // namespace

QByteArray writeRtf(const RichText &text)
{
    return Writer(text).write();
}

} // namespace rtf

#include "rtf/rich_text_document.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace rtf {

namespace {

QTextCharFormat qtFormat(const CharacterFormat &format)
{
    QTextCharFormat result;
    result.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    result.setFontItalic(format.italic);
    result.setFontUnderline(format.underline);
    if (!format.font.isEmpty())
        result.setFontFamilies({format.font});
    result.setFontPointSize(format.pointSize);
    if (format.color)
        result.setForeground(QColor::fromRgb(*format.color));
    return result;
}

QTextBlockFormat blockFormat(const std::vector<ParagraphAlignment> &paragraphs, size_t paragraph)
{
    QTextBlockFormat format;
    format.setAlignment(qtAlignment(paragraph < paragraphs.size() ? paragraphs[paragraph]
                                                                  : ParagraphAlignment::Left));
    return format;
}

class DocumentReader
{
public:
    explicit DocumentReader(const QTextDocument &document)
        : m_document(document)
    {
        m_defaultFont = document.defaultFont();
        m_result.defaultFont = m_defaultFont.family();
    }

    RichText read();

private:
    int formatIndex(int qtIndex, const QTextCharFormat &format);
    void append(QStringView text, int format);

    const QTextDocument &m_document;
    QFont m_defaultFont;
    RichText m_result;
    QHash<int, int> m_byQtIndex;
    QHash<CharacterFormat, int> m_indexes;
};

RichText DocumentReader::read()
{
    m_result.paragraphs.clear();
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        if (block != m_document.begin())
            append(u"\u2029", formatIndex(block.charFormatIndex(), block.charFormat()));
        m_result.paragraphs.push_back(paragraphAlignment(block.blockFormat().alignment()));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            append(fragment.text(), formatIndex(fragment.charFormatIndex(), fragment.charFormat()));
        }
    }
    if (m_result.paragraphs.empty())
        m_result.paragraphs.push_back(ParagraphAlignment::Left);
    return std::move(m_result);
}

int DocumentReader::formatIndex(int qtIndex, const QTextCharFormat &qt)
{
    if (const auto known = m_byQtIndex.constFind(qtIndex); known != m_byQtIndex.cend())
        return *known;
    CharacterFormat format;
    format.bold = qt.fontWeight() >= QFont::DemiBold;
    format.italic = qt.fontItalic();
    format.underline = qt.fontUnderline();
    const QStringList families = qt.fontFamilies().toStringList();
    format.font = families.isEmpty() ? m_result.defaultFont : families.first();
    const double defaultSize = m_defaultFont.pointSizeF() > 0 ? m_defaultFont.pointSizeF() : 12;
    format.pointSize = qt.fontPointSize() > 0 ? qt.fontPointSize() : defaultSize;
    if (qt.foreground().style() != Qt::NoBrush)
        format.color = qt.foreground().color().rgb();
    auto it = m_indexes.constFind(format);
    if (it == m_indexes.cend()) {
        it = m_indexes.insert(format, int(m_result.formats.size()));
        m_result.formats.push_back(format);
    }
    m_byQtIndex.insert(qtIndex, *it);
    return *it;
}

void DocumentReader::append(QStringView text, int format)
{
    m_result.text.append(text);
    if (!m_result.runs.empty() && m_result.runs.back().format == format)
        m_result.runs.back().length += text.size();
    else
        m_result.runs.push_back({text.size(), format});
}

} // namespace

void insertRichText(QTextCursor &cursor, const RichText &text)
{
    std::vector<QTextCharFormat> formats;
    formats.reserve(text.formats.size());
    for (const CharacterFormat &format : text.formats)
        formats.push_back(qtFormat(format));

    // One edit block: without it every insertion lays out and signals on its own, a hundred
    // times slower.
    cursor.beginEditBlock();
    size_t paragraph = 0;
    cursor.setBlockFormat(blockFormat(text.paragraphs, paragraph));
    if (!formats.empty() && !text.runs.empty())
        cursor.setBlockCharFormat(formats[size_t(text.runs.front().format)]);
    const QString &all = text.text;
    const auto alignment = [&](size_t index) {
        return index < text.paragraphs.size() ? text.paragraphs[index] : ParagraphAlignment::Left;
    };
    // Each insertText call costs about a microsecond whatever its length, so a run goes in as
    // one call, paragraph separators and all, as long as the alignment stays; the text is not
    // copied on the way.
    qsizetype position = 0;
    for (const TextRun &run : text.runs) {
        const QTextCharFormat &format = formats[size_t(run.format)];
        const qsizetype end = std::min(position + run.length, all.size());
        qsizetype start = position;
        for (; position < end; ++position) {
            if (all[position] != QChar::ParagraphSeparator
                || alignment(paragraph + 1) == alignment(paragraph)) {
                paragraph += all[position] == QChar::ParagraphSeparator ? 1 : 0;
                continue;
            }
            if (position > start)
                cursor.insertText(QString::fromRawData(all.constData() + start, position - start),
                                  format);
            cursor.insertBlock(blockFormat(text.paragraphs, ++paragraph), format);
            start = position + 1;
        }
        if (position > start)
            cursor.insertText(QString::fromRawData(all.constData() + start, position - start),
                              format);
    }
    cursor.endEditBlock();
}

Qt::Alignment qtAlignment(ParagraphAlignment alignment)
{
    switch (alignment) {
    case ParagraphAlignment::Left:
        return Qt::AlignLeft;
    case ParagraphAlignment::Right:
        return Qt::AlignRight;
    case ParagraphAlignment::Center:
        return Qt::AlignHCenter;
    case ParagraphAlignment::Justify:
        return Qt::AlignJustify;
    }
    return Qt::AlignLeft;
}

ParagraphAlignment paragraphAlignment(Qt::Alignment alignment)
{
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignJustify)
        return ParagraphAlignment::Justify;
    if (horizontal & (Qt::AlignRight | Qt::AlignTrailing))
        return ParagraphAlignment::Right;
    if (horizontal & Qt::AlignHCenter)
        return ParagraphAlignment::Center;
    return ParagraphAlignment::Left;
}

RichText richTextOf(const QTextDocument &document)
{
    return DocumentReader(document).read();
}

} // namespace rtf

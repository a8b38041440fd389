#include "platform/control/replacement_stretches.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace platform {

namespace {

// The format indices of ascending stretches of a document, each paragraph looked up once and its
// fragments read once, however many ranges it holds.
class FormatIndexReader
{
public:
    explicit FormatIndexReader(const QTextDocument &document)
        : m_document(document)
    {}

    // Whether [from, to) lies in one paragraph's text. From is never before the from of the call
    // before, here and in uniformIndex.
    bool inOneParagraph(int from, int to)
    {
        if (!m_block.isValid() || from > m_textEnd) {
            m_block = m_document.findBlock(from);
            m_blockStart = m_block.position();
            m_textEnd = m_blockStart + m_block.length() - 1;
            m_fragment = m_block.begin();
            m_fragmentStart = m_blockStart;
        }
        return m_block.isValid() && to <= m_textEnd;
    }

    // The one format index of [from, to), non-empty and in one paragraph's text; -1 when its
    // format changes inside.
    int uniformIndex(int from, int to)
    {
        if (!inOneParagraph(from, to))
            return -1;
        if (from < m_fragmentStart) {
            m_fragment = m_block.begin();
            m_fragmentStart = m_blockStart;
        }
        int index = -1;
        for (; !m_fragment.atEnd(); ++m_fragment) {
            const QTextFragment fragment = m_fragment.fragment();
            const int fragmentEnd = m_fragmentStart + fragment.length();
            if (fragmentEnd > from) {
                // The fragments the stretch covers: the iterator stays on the last, which the
                // next stretch may share.
                if (index >= 0 && fragment.charFormatIndex() != index)
                    return -1;
                index = fragment.charFormatIndex();
                if (fragmentEnd >= to)
                    return index;
                from = fragmentEnd;
            }
            m_fragmentStart = fragmentEnd;
        }
        return -1;
    }

    // The paragraph of the last from.
    QTextBlock paragraph() const { return m_block; }

private:
    const QTextDocument &m_document;
    QTextBlock m_block;
    int m_blockStart = 0;
    // Where the paragraph's separator stands.
    int m_textEnd = -1;
    QTextBlock::iterator m_fragment;
    int m_fragmentStart = 0;
};

} // namespace

std::vector<ReplacementStretch>
replacementStretches(const QTextDocument &document, std::span<const int> starts, int length)
{
    FormatIndexReader formats(document);
    std::vector<ReplacementStretch> stretches;
    QTextBlock paragraph;
    for (size_t range = 0; range < starts.size(); ++range) {
        const int start = starts[range];
        const int end = start + length;
        if (!stretches.empty() && stretches.back().formatIndex >= 0) {
            // The gap from the range before and the range, in the stretch's one format.
            const int gapStart = starts[range - 1] + length;
            if (formats.inOneParagraph(gapStart, end) && formats.paragraph() == paragraph
                && formats.uniformIndex(gapStart, end) == stretches.back().formatIndex) {
                stretches.back().last = range;
                continue;
            }
        }
        const int own
            = formats.inOneParagraph(start, end) ? formats.uniformIndex(end - 1, end) : -1;
        stretches.push_back({range, range, own, formats.paragraph() == paragraph});
        paragraph = formats.paragraph();
    }
    return stretches;
}

InsertedFormats::InsertedFormats(const QTextDocument &document)
    : m_formats(document.allFormats())
    , m_inserted(m_formats.size())
{}

const QTextCharFormat &InsertedFormats::format(int index)
{
    std::optional<QTextCharFormat> &inserted = m_inserted[size_t(index)];
    if (!inserted) {
        inserted = m_formats[index].toCharFormat();
        // What QTextCursor::insertText does to the format it finds at the range's end.
        inserted->clearProperty(QTextFormat::ObjectType);
    }
    return *inserted;
}

} // namespace platform

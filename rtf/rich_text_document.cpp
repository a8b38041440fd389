#include "rtf/rich_text_document.h"

#include "rtf/character_properties.h"
#include "rtf/document_parts_properties.h"
#include "rtf/document_styles.h"
#include "rtf/installed_fonts.h"
#include "rtf/paragraph_block_format.h"
#include "rtf/plain_text.h"
#include "rtf/rtf_reader.h"
#include "rtf/table_cell_format.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <malloc.h>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace rtf {

namespace {

// The bytes of a picture as its file held them, kept beside the image resource (which Qt may
// replace with a decoded pixmap), so a save writes the picture back as it came.
constexpr int originalPictureResource = QTextDocument::UserResource;

// The font as the document gives it, which the shown family may stand in for.
constexpr int fontNameProperty = QTextFormat::UserProperty;
constexpr int fontAlternativeProperty = QTextFormat::UserProperty + 1;
constexpr int fontFamilyProperty = QTextFormat::UserProperty + 2;

QTextListFormat::Style qtListStyle(ListStyle style)
{
    switch (style) {
    case ListStyle::Disc:
        return QTextListFormat::ListDisc;
    case ListStyle::Circle:
        return QTextListFormat::ListCircle;
    case ListStyle::Square:
        return QTextListFormat::ListSquare;
    case ListStyle::Decimal:
        return QTextListFormat::ListDecimal;
    case ListStyle::LowerAlpha:
        return QTextListFormat::ListLowerAlpha;
    case ListStyle::UpperAlpha:
        return QTextListFormat::ListUpperAlpha;
    case ListStyle::LowerRoman:
        return QTextListFormat::ListLowerRoman;
    case ListStyle::UpperRoman:
        return QTextListFormat::ListUpperRoman;
    }
    return QTextListFormat::ListDisc;
}

ListStyle listStyle(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListCircle:
        return ListStyle::Circle;
    case QTextListFormat::ListSquare:
        return ListStyle::Square;
    case QTextListFormat::ListDecimal:
        return ListStyle::Decimal;
    case QTextListFormat::ListLowerAlpha:
        return ListStyle::LowerAlpha;
    case QTextListFormat::ListUpperAlpha:
        return ListStyle::UpperAlpha;
    case QTextListFormat::ListLowerRoman:
        return ListStyle::LowerRoman;
    case QTextListFormat::ListUpperRoman:
        return ListStyle::UpperRoman;
    default:
        return ListStyle::Disc;
    }
}

QTextCharFormat
qtFormat(const CharacterFormat &format, InstalledFonts &fonts, const StylesAndInfo &stylesAndInfo)
{
    QTextCharFormat result;
    setCharacterStyle(result, format, stylesAndInfo);
    result.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    result.setFontItalic(format.italic);
    result.setFontUnderline(false);
    result.setFontStrikeOut(format.strike);
    if (format.vertical != VerticalPosition::Normal)
        result.setVerticalAlignment(format.vertical == VerticalPosition::Superscript
                                        ? QTextCharFormat::AlignSuperScript
                                        : QTextCharFormat::AlignSubScript);
    if (!format.font.name.isEmpty())
        setFontName(result, format.font, fonts);
    result.setFontPointSize(format.pointSize);
    if (format.color)
        result.setForeground(QColor::fromRgb(*format.color));
    if (format.background)
        result.setBackground(QColor::fromRgb(*format.background));
    if (!format.link.isEmpty()) {
        result.setAnchor(true);
        result.setAnchorHref(format.link);
    }
    setCharacterProperties(result, format);
    return result;
}

QTextBlockFormat blockFormat(const Paragraph &paragraph, const StylesAndInfo &stylesAndInfo)
{
    QTextBlockFormat format;
    setParagraphStyle(format, paragraph, stylesAndInfo);
    const bool rightToLeft = paragraph.direction == ParagraphDirection::RightToLeft;
    format.setAlignment(qtAlignment(mirroredAlignment(paragraph.alignment, rightToLeft)));
    // A paragraph whose file states no direction is left to the control, which takes it from
    // the text.
    if (paragraph.direction != ParagraphDirection::FromText)
        format.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    if (paragraph.direction == ParagraphDirection::LeftToRight)
        format.setProperty(derivedDirectionProperty, true);
    setParagraphFormat(format, paragraph.format, rightToLeft, paragraph.list >= 0);
    return format;
}

// Equal pictures share one resource.
QUrl imageName(const Image &image)
{
    const QByteArray hash = QCryptographicHash::hash(image.data, QCryptographicHash::Sha1).toHex();
    return QUrl(QStringLiteral("ostrel-image:%1.%2")
                    .arg(QString::fromLatin1(hash), image.kind == ImageKind::Png ? "png" : "jpg"));
}

std::optional<ImageKind> imageKind(const QByteArray &data)
{
    if (data.startsWith("\x89PNG"))
        return ImageKind::Png;
    if (data.startsWith("\xFF\xD8"))
        return ImageKind::Jpeg;
    return std::nullopt;
}

// Builds the document at the cursor from a model that may come in parts: each build() puts in the
// model's text and runs, which follow what went in before, and may be replaced by the next part's;
// paragraphs, formats, lists, tables and pictures are the whole document's so far.
class DocumentBuilder
{
public:
    DocumentBuilder(QTextCursor &cursor, const RichText &model);

    // `last`: no more text follows.
    void build(bool last);
    // Runs meanwhile with the building's edit block closed, once anything is built; the building
    // then goes on in the same undo step.
    void showBuilt(const std::function<void()> &meanwhile);
    // Where the model's text starts in the whole document's.
    void setTextStart(qsizetype start) { m_textStart = start; }

private:
    struct OpenTable
    {
        QTextTable *table = nullptr;
        TableGrid grid;
        size_t cell = 0; // in text order
    };

    const Paragraph &paragraph(size_t index) const;
    QTextBlockFormat blockFormatOf(const Paragraph &paragraph);
    void formatParagraph(const Paragraph &paragraph);
    void takeNewFormats();
    bool canBuildInBulk() const;
    void startParagraph();
    void buildInBulk(bool last);
    void buildRunByRun();
    void insertText(qsizetype from, qsizetype to, const QTextCharFormat &format);
    void mark(QChar mark, qsizetype position, const TextRun &run);
    void startTable();
    void nextCell();
    void endTable();
    void applyParagraph();
    void insertImage(const TextRun &run);

    QTextCursor &m_cursor;
    const RichText &m_text;
    InstalledFonts m_fonts;
    std::vector<QTextCharFormat> m_formats;
    std::vector<QUrl> m_imageNames;
    std::vector<QTextList *> m_lists;
    std::vector<std::shared_ptr<const Section>> m_sections;
    std::vector<std::shared_ptr<const Note>> m_notes;
    std::vector<OpenTable> m_tables;
    size_t m_nextTable = 0;
    size_t m_paragraph = 0;
    qsizetype m_textStart = 0;
    bool m_started = false;
    // The text goes into an empty document, which takes its style sheet and properties.
    bool m_takesStylesAndInfo = false;
    // The paragraph at the cursor has its format and list.
    bool m_paragraphStarted = false;
};

DocumentBuilder::DocumentBuilder(QTextCursor &cursor, const RichText &model)
    : m_cursor(cursor)
    , m_text(model)
    , m_fonts(cursor.document()->defaultFont().family())
{}

const Paragraph &DocumentBuilder::paragraph(size_t index) const
{
    static const Paragraph plain;
    return index < m_text.paragraphs.size() ? m_text.paragraphs[index] : plain;
}

// A paragraph of a document that states sections holds its section.
QTextBlockFormat DocumentBuilder::blockFormatOf(const Paragraph &paragraph)
{
    QTextBlockFormat format = blockFormat(paragraph, m_text.stylesAndInfo);
    if (paragraph.section < 0 || size_t(paragraph.section) >= m_text.sections.size())
        return format;
    const auto section = size_t(paragraph.section);
    if (m_sections.size() <= section)
        m_sections.resize(section + 1);
    if (!m_sections[section])
        m_sections[section] = std::make_shared<const Section>(m_text.sections[section]);
    setParagraphSection(format, {paragraph.section, m_sections[section]});
    return format;
}

// Unless the paragraph at the cursor has the format already: a part may end inside a paragraph,
// and setting a long one's format again would have its layout start over.
void DocumentBuilder::formatParagraph(const Paragraph &paragraph)
{
    const QTextBlockFormat format = blockFormatOf(paragraph);
    QTextBlockFormat has = m_cursor.blockFormat();
    has.clearProperty(QTextFormat::ObjectIndex);
    if (!(has == format))
        m_cursor.setBlockFormat(format);
}

void DocumentBuilder::takeNewFormats()
{
    for (size_t note = m_notes.size(); note < m_text.notes.size(); ++note)
        m_notes.push_back(std::make_shared<const Note>(m_text.notes[note]));
    for (size_t format = m_formats.size(); format < m_text.formats.size(); ++format) {
        m_formats.push_back(qtFormat(m_text.formats[format], m_fonts, m_text.stylesAndInfo));
        const int note = m_text.formats[format].note;
        if (note >= 0 && size_t(note) < m_notes.size())
            setNote(m_formats.back(), m_notes[size_t(note)]);
    }
    QTextDocument &document = *m_cursor.document();
    for (size_t image = m_imageNames.size(); image < m_text.images.size(); ++image) {
        m_imageNames.push_back(imageName(m_text.images[image]));
        document.addResource(
            QTextDocument::ImageResource, m_imageNames.back(), m_text.images[image].data);
        document.addResource(
            originalPictureResource, m_imageNames.back(), m_text.images[image].data);
    }
    m_lists.resize(m_text.lists.size(), nullptr);
}

void DocumentBuilder::build(bool last)
{
    if (!last && m_text.text.isEmpty())
        return;
    // One edit block: without it every insertion lays out and signals on its own, a hundred
    // times slower.
    if (!m_started) {
        m_cursor.beginEditBlock();
        m_takesStylesAndInfo = m_cursor.document()->isEmpty();
        // Text that makes the whole document brings its page; set before there is text to lay
        // out again.
        if (m_cursor.document()->isEmpty())
            setPageSetup(*m_cursor.document(), m_text.page);
    }
    takeNewFormats();
    // Set while the document is still short, and again at the end should the file give more
    // after its text. A default font that is the one the document shows needs no keeping.
    if (m_takesStylesAndInfo && (!m_started || last)) {
        QTextDocument &document = *m_cursor.document();
        const bool shownFont = m_text.defaultFont == Font{document.defaultFont().family(), {}, {}};
        setStylesAndInfo(document, m_text.stylesAndInfo, shownFont ? Font() : m_text.defaultFont);
    }
    if (canBuildInBulk())
        buildInBulk(last);
    else
        buildRunByRun();
    m_started = true;
    if (last)
        m_cursor.endEditBlock();
}

void DocumentBuilder::showBuilt(const std::function<void()> &meanwhile)
{
    if (!m_started)
        return;
    m_cursor.endEditBlock();
    const auto rejoin = qScopeGuard([this] { m_cursor.joinPreviousEditBlock(); });
    meanwhile();
}

// Tables and pictures go in one by one, and so does text after a list's paragraph, whose new
// paragraphs would join its list.
bool DocumentBuilder::canBuildInBulk() const
{
    if (m_text.runs.empty() || !m_tables.empty()
        || (m_paragraphStarted && paragraph(m_paragraph).list >= 0))
        return false;
    return std::none_of(m_text.text.cbegin(), m_text.text.cend(), [](QChar c) {
        return c == QChar(cellStartMark) || c == QChar(tableEndMark) || c == QChar(imageMark);
    });
}

// The paragraph at the cursor takes its format and list, and the document's first paragraph the
// format of its first characters. One that the part before ended inside takes what the file has
// given it since.
void DocumentBuilder::startParagraph()
{
    if (m_paragraphStarted) {
        formatParagraph(paragraph(m_paragraph));
        QTextList *list = m_cursor.block().textList();
        if (list && paragraph(m_paragraph).list < 0)
            list->remove(m_cursor.block());
        else if (!list)
            applyParagraph();
        return;
    }
    formatParagraph(paragraph(m_paragraph));
    if (!m_started && !m_formats.empty() && !m_text.runs.empty())
        m_cursor.setBlockCharFormat(m_formats[size_t(m_text.runs.front().format)]);
    applyParagraph();
    m_paragraphStarted = true;
}

void DocumentBuilder::buildRunByRun()
{
    startParagraph();
    const QString &all = m_text.text;
    // Each insertText call costs about a microsecond whatever its length, so a run goes in as
    // one call, paragraph separators and all, as long as the paragraph format stays; the text is
    // not copied on the way. Table marks and pictures go in on their own.
    qsizetype position = 0;
    for (const TextRun &run : m_text.runs) {
        const QTextCharFormat &format = m_formats[size_t(run.format)];
        const qsizetype end = std::min(position + run.length, all.size());
        qsizetype start = position;
        for (; position < end; ++position) {
            const QChar c = all[position];
            if (c == QChar::ParagraphSeparator
                && paragraph(m_paragraph + 1) == paragraph(m_paragraph)) {
                ++m_paragraph;
                continue;
            }
            if (!isParagraphEnd(c) && c != QChar(imageMark))
                continue;
            insertText(start, position, format);
            mark(c, position, run);
            start = position + 1;
        }
        insertText(start, position, format);
    }
}

// Text without tables or pictures goes in as one insertion in the format most runs have; then only
// the runs in another format are formatted, and only the paragraphs unlike the first: a third of
// the piece-table edits of inserting run by run. The paragraph the text ends in gets its format
// and list from the text that follows.
void DocumentBuilder::buildInBulk(bool last)
{
    std::vector<int> runsPerFormat(m_formats.size(), 0);
    for (const TextRun &run : m_text.runs)
        ++runsPerFormat[size_t(run.format)];
    const auto common = size_t(std::max_element(runsPerFormat.begin(), runsPerFormat.end())
                               - runsPerFormat.begin());

    const int start = m_cursor.position();
    formatParagraph(paragraph(m_paragraph));
    if (!m_started)
        m_cursor.setBlockCharFormat(m_formats[size_t(m_text.runs.front().format)]);
    m_cursor.insertText(m_text.text, m_formats[common]);
    const int end = m_cursor.position();
    const QTextBlock ending = m_cursor.block();

    QTextCursor range(m_cursor.document());
    qsizetype position = 0;
    for (const TextRun &run : m_text.runs) {
        const qsizetype length = std::min(run.length, m_text.text.size() - position);
        if (size_t(run.format) != common && length > 0) {
            range.setPosition(start + int(position));
            range.setPosition(start + int(position + length), QTextCursor::KeepAnchor);
            range.setCharFormat(m_formats[size_t(run.format)]);
        }
        position += length;
    }

    const size_t first = m_paragraph;
    for (QTextBlock block = m_cursor.document()->findBlock(start);
         block.isValid() && block.position() <= end && (last || block != ending);
         ++m_paragraph, block = block.next()) {
        if (m_paragraph > first && !(paragraph(m_paragraph) == paragraph(first)))
            QTextCursor(block).setBlockFormat(blockFormatOf(paragraph(m_paragraph)));
        if (paragraph(m_paragraph).list >= 0) {
            m_cursor.setPosition(block.position());
            applyParagraph();
        }
    }
    m_cursor.setPosition(end);
    m_paragraphStarted = false;
}

void DocumentBuilder::insertText(qsizetype from, qsizetype to, const QTextCharFormat &format)
{
    if (to > from)
        m_cursor.insertText(QString::fromRawData(m_text.text.constData() + from, to - from),
                            format);
}

void DocumentBuilder::mark(QChar mark, qsizetype position, const TextRun &run)
{
    if (mark == QChar(imageMark)) {
        insertImage(run);
        return;
    }
    if (mark == QChar::ParagraphSeparator) {
        m_cursor.insertBlock(blockFormatOf(paragraph(++m_paragraph)),
                             m_formats[size_t(run.format)]);
    } else if (mark == QChar(tableEndMark)) {
        endTable();
        ++m_paragraph;
        m_cursor.setBlockFormat(blockFormatOf(paragraph(m_paragraph)));
    } else {
        if (m_nextTable < m_text.tables.size()
            && m_text.tables[m_nextTable].start == m_textStart + position)
            startTable();
        else
            nextCell();
        ++m_paragraph;
        m_cursor.setBlockFormat(blockFormatOf(paragraph(m_paragraph)));
    }
    applyParagraph();
}

void DocumentBuilder::startTable()
{
    const size_t index = m_nextTable++;
    const Table &model = m_text.tables[index];
    TableGrid grid = tableGrid(model);
    QTextTableFormat format;
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setBorderCollapse(true);
    if (!model.rows.empty())
        setTableRowFormat(format, model.rows.front());
    if (std::any_of(model.columnWidths.begin(), model.columnWidths.end(), [](int width) {
            return width > 0;
        })) {
        QList<QTextLength> widths;
        for (int column = 0; column < grid.columns; ++column) {
            const int twips = size_t(column) < model.columnWidths.size()
                                  ? model.columnWidths[size_t(column)]
                                  : 0;
            widths.append(twips > 0 ? QTextLength(QTextLength::FixedLength, twips / twipsPerPixel)
                                    : QTextLength());
        }
        format.setColumnWidthConstraints(widths);
    }
    QTextTable *table = m_cursor.insertTable(grid.rows, grid.columns, format);
    // Rows that all have the properties of the table's own format need none of their own.
    const bool rowsStated = std::any_of(model.rows.begin(), model.rows.end(), [&](const auto &row) {
        return !(row == model.rows.front()) || !(row == tableRowOf(format));
    });
    int rowWithFormat = -1;
    for (size_t i = 0; i < grid.cells.size(); ++i) {
        const TableGrid::Cell &cell = grid.cells[i];
        if (cell.rowSpan > 1 || cell.columnSpan > 1)
            table->mergeCells(cell.row, cell.column, cell.rowSpan, cell.columnSpan);
        const TableRow row
            = size_t(cell.row) < model.rows.size() ? model.rows[size_t(cell.row)] : TableRow();
        const bool holdsRow = rowsStated && cell.row != rowWithFormat;
        rowWithFormat = cell.row;
        // Most cells have no properties of their own: a format for each would be an edit each.
        TableCell plain;
        const TableCell &own = i < model.cells.size() ? model.cells[i] : plain;
        plain.columnSpan = own.columnSpan;
        plain.rowSpan = own.rowSpan;
        if (holdsRow || !(own == plain))
            table->cellAt(cell.row, cell.column).setFormat(qtCellFormat(own, row, holdsRow));
    }
    m_tables.push_back({table, std::move(grid)});
}

void DocumentBuilder::nextCell()
{
    if (m_tables.empty())
        return;
    OpenTable &open = m_tables.back();
    if (++open.cell >= open.grid.cells.size())
        return;
    const TableGrid::Cell &cell = open.grid.cells[open.cell];
    m_cursor.setPosition(open.table->cellAt(cell.row, cell.column).firstPosition());
}

void DocumentBuilder::endTable()
{
    if (m_tables.empty())
        return;
    m_cursor.setPosition(m_tables.back().table->lastPosition() + 1);
    m_tables.pop_back();
}

// Puts the cursor's paragraph into its list, making the list at its first paragraph.
void DocumentBuilder::applyParagraph()
{
    const int list = paragraph(m_paragraph).list;
    if (list < 0 || size_t(list) >= m_lists.size())
        return;
    QTextList *&qtList = m_lists[size_t(list)];
    if (qtList) {
        qtList->add(m_cursor.block());
        return;
    }
    QTextListFormat format;
    format.setStyle(qtListStyle(m_text.lists[size_t(list)].style));
    format.setIndent(m_text.lists[size_t(list)].level + 1);
    qtList = m_cursor.createList(format);
}

void DocumentBuilder::insertImage(const TextRun &run)
{
    const int index = m_text.formats[size_t(run.format)].image;
    if (index < 0 || size_t(index) >= m_text.images.size())
        return;
    const Image &image = m_text.images[size_t(index)];
    QTextImageFormat format;
    format.merge(m_formats[size_t(run.format)]);
    format.setName(m_imageNames[size_t(index)].toString());
    format.setWidth(image.widthTwips / twipsPerPixel);
    format.setHeight(image.heightTwips / twipsPerPixel);
    m_cursor.insertImage(format);
}

// The parts read on one thread and built on another. The reader waits while a few are queued,
// so that reading ahead holds little memory.
class PartQueue
{
public:
    struct Part
    {
        RichText text;
        bool last = false;
        // Of the data, read to give it.
        double share = 0;
    };

    // False when the builder gave up: the reader then stops.
    bool put(Part &&part)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_stopped || m_parts.size() < maxQueued; });
        if (m_stopped)
            return false;
        m_parts.push_back(std::move(part));
        m_changed.notify_all();
        return true;
    }

    void fail(std::exception_ptr failure)
    {
        const std::lock_guard lock(m_mutex);
        m_failure = std::move(failure);
        m_changed.notify_all();
    }

    // Throws what the reader failed with.
    Part take()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_failure || !m_parts.empty(); });
        if (m_parts.empty())
            std::rethrow_exception(m_failure);
        Part part = std::move(m_parts.front());
        m_parts.pop_front();
        m_changed.notify_all();
        return part;
    }

    void stop()
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_changed.notify_all();
    }

private:
    static constexpr size_t maxQueued = 8;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Part> m_parts;
    std::exception_ptr m_failure;
    bool m_stopped = false;
};

// The part's text and runs follow those built; the rest adds to the document's so far. The
// paragraph that the part before ended inside comes again as it now stands.
void takePart(RichText &model, RichText &&part)
{
    if (!model.text.isEmpty() && !isParagraphEnd(model.text.back()))
        model.paragraphs.pop_back();
    model.text = std::move(part.text);
    model.runs = std::move(part.runs);
    const auto append = [](auto &to, auto &from) {
        to.insert(
            to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    };
    append(model.paragraphs, part.paragraphs);
    append(model.formats, part.formats);
    append(model.lists, part.lists);
    append(model.tables, part.tables);
    append(model.images, part.images);
    append(model.notes, part.notes);
    model.defaultFont = std::move(part.defaultFont);
    model.stylesAndInfo = std::move(part.stylesAndInfo);
    // The sections so far, the last of which may yet change.
    model.page = part.page;
    model.sections = std::move(part.sections);
}

} // namespace

class DocumentReader
{
public:
    explicit DocumentReader(const QTextDocument &document)
        : m_document(document)
        // Fragments are read as views of it: QTextFragment::text() copies each one.
        , m_characters(document.toRawText())
        // Indexed by a fragment's or a block's format index: QTextFragment::charFormat() makes a
        // format each time.
        , m_qtFormats(document.allFormats())
        // The document's styles, to which those its paragraphs name and it lacks are added.
        , m_styles(m_result.stylesAndInfo = stylesAndInfoOf(document))
    {
        m_defaultFont = document.defaultFont();
        m_shownDefaultFont.name = m_defaultFont.family();
        // The file's default font is the document's, where it had one.
        m_result.defaultFont = keptDefaultFont(document).value_or(m_shownDefaultFont);
        m_result.text.reserve(m_characters.size());
        m_result.page = pageSetupOf(document);
        // A model starts with an empty paragraph; the document's own come in its place.
        m_result.paragraphs.clear();
    }

    // Reads on from where the last call stopped. Once something more is read, stop is asked
    // between two paragraphs, and every StopAskedEvery fragments inside one, with the share of the
    // characters read, whether to stop there. True once the whole document is read.
    bool readOn(const std::function<bool(double share)> &stop);
    // What was read, once readOn() has read it whole.
    RichText take();

private:
    CharacterFormat characterFormat(const QTextCharFormat &format);
    int formatIndex(const CharacterFormat &format);
    int formatIndex(int qtIndex);
    void append(QStringView text, int format);
    void separator(const QTextBlock &block, int blockPosition);
    Paragraph paragraphOf(const QTextBlock &block);
    void fragment(const QTextFragment &fragment, int position);
    int imageIndex(const QTextImageFormat &format);
    int sectionIndex(const QTextBlockFormat &format);
    int noteIndex(const QTextCharFormat &format);
    Subdocument withDefaultFont(const Subdocument &part) const;

    const QTextDocument &m_document;
    const QString m_characters;
    const QList<QTextFormat> m_qtFormats;
    QFont m_defaultFont;
    Font m_shownDefaultFont; // what text without a font of its own is shown in
    RichText m_result;
    StyleIndexes m_styles;
    QHash<int, int> m_byQtIndex;
    QHash<CharacterFormat, int> m_indexes;
    QHash<const QTextList *, int> m_lists;
    QHash<const QTextTable *, size_t> m_tables;
    QHash<QString, int> m_images;
    std::optional<ParagraphSection> m_section; // the last paragraph's that had one
    QHash<const Note *, int> m_notes;
    QHash<qint64, ParagraphFormat> m_paragraphFormats;
    bool m_breakAfterPrevious = false;
    // Where the reading goes on: the paragraph, whether its start is read, the fragment next in
    // it, and their positions, counted along (asking a block or a fragment for its own walks Qt's
    // tree).
    QTextBlock m_block = m_document.begin();
    bool m_inBlock = false;
    QTextBlock::iterator m_piece;
    int m_position = 0;
    int m_fragmentPosition = 0;
};

// Between two asks of a long paragraph: a few tenths of a millisecond of reading.
constexpr int StopAskedEvery = 256;

bool DocumentReader::readOn(const std::function<bool(double share)> &stop)
{
    const double characters = std::max<double>(1, double(m_characters.size()));
    bool readSome = false;
    int fragments = 0;
    while (m_block.isValid()) {
        if (!m_inBlock) {
            if (m_block != m_document.begin()) {
                if (readSome && stop(m_position / characters))
                    return false;
                separator(m_block, m_position);
            }
            m_result.paragraphs.push_back(paragraphOf(m_block));
            readSome = true;
            m_inBlock = true;
            m_piece = m_block.begin();
            m_fragmentPosition = m_position;
        }
        for (; !m_piece.atEnd(); ++m_piece) {
            if (++fragments % StopAskedEvery == 0 && stop(m_fragmentPosition / characters))
                return false;
            const QTextFragment piece = m_piece.fragment();
            fragment(piece, m_fragmentPosition);
            m_fragmentPosition += piece.length();
        }
        m_inBlock = false;
        m_position += m_block.length();
        m_block = m_block.next();
    }
    return true;
}

RichText DocumentReader::take()
{
    if (m_result.paragraphs.empty())
        m_result.paragraphs.emplace_back();
    return std::move(m_result);
}

// The character that ends the block before: a table mark where a table's cell starts or a table
// ends, else a paragraph separator, also for the marks of frames that are no tables.
void DocumentReader::separator(const QTextBlock &block, int blockPosition)
{
    const int position = blockPosition - 1;
    const int format = formatIndex(block.charFormatIndex());
    const QChar mark = m_characters.at(position);
    if (mark == QChar(cellStartMark)) {
        const auto *table = qobject_cast<const QTextTable *>(m_document.frameAt(blockPosition));
        if (table && table->cellAt(blockPosition).firstPosition() == blockPosition) {
            auto known = m_tables.constFind(table);
            if (known == m_tables.cend()) {
                Table model;
                model.start = m_result.text.size();
                const QList<QTextLength> widths = table->format().columnWidthConstraints();
                for (int column = 0; column < table->columns(); ++column) {
                    const bool fixed = column < widths.size()
                                       && widths[column].type() == QTextLength::FixedLength;
                    model.columnWidths.push_back(
                        fixed ? int(std::lround(widths[column].rawValue() * twipsPerPixel)) : 0);
                }
                model.rows.assign(size_t(table->rows()), tableRowOf(table->format()));
                known = m_tables.insert(table, m_result.tables.size());
                m_result.tables.push_back(std::move(model));
            }
            Table &model = m_result.tables[*known];
            const QTextTableCell cell = table->cellAt(blockPosition);
            std::vector<int> &rows = model.cellsPerRow;
            const size_t row = size_t(cell.row());
            if (rows.size() <= row)
                rows.resize(row + 1, 0);
            ++rows[row];
            model.cells.push_back(tableCellOf(cell));
            if (std::optional<TableRow> ownRow = tableRowOf(cell.format().toTableCellFormat());
                ownRow && row < model.rows.size())
                model.rows[row] = *ownRow;
            append(QStringView(&cellStartMark, 1), format);
            return;
        }
    } else if (mark == QChar(tableEndMark)) {
        const QTextFrame *frame = m_document.frameAt(position);
        if (qobject_cast<const QTextTable *>(frame) && frame->lastPosition() == position) {
            append(QStringView(&tableEndMark, 1), format);
            return;
        }
    }
    append(u"\u2029", format);
}

Paragraph DocumentReader::paragraphOf(const QTextBlock &block)
{
    Paragraph paragraph;
    const QTextBlockFormat properties = block.blockFormat();
    paragraph.style = m_styles.paragraphStyle(properties);
    paragraph.headingLevel = std::clamp(properties.headingLevel(), 0, maxHeadingLevel);
    switch (properties.layoutDirection()) {
    case Qt::RightToLeft:
        paragraph.direction = ParagraphDirection::RightToLeft;
        break;
    case Qt::LeftToRight:
        paragraph.direction = ParagraphDirection::LeftToRight;
        break;
    case Qt::LayoutDirectionAuto:
        break;
    }
    // Qt's left is the start of the line unless the alignment says it is absolute.
    const Qt::Alignment alignment = properties.alignment();
    paragraph.alignment = mirroredAlignment(paragraphAlignment(alignment),
                                            paragraph.direction == ParagraphDirection::RightToLeft
                                                && !(alignment & Qt::AlignAbsolute));
    paragraph.section = sectionIndex(properties);
    if (const QTextList *list = block.textList()) {
        auto known = m_lists.constFind(list);
        if (known == m_lists.cend()) {
            const QTextListFormat format = list->format();
            known = m_lists.insert(list, int(m_result.lists.size()));
            m_result.lists.push_back({listStyle(format.style()), std::max(0, format.indent() - 1)});
        }
        paragraph.list = *known;
    }
    // Paragraphs share a few block formats: each is read once.
    const bool rightToLeft = paragraph.direction == ParagraphDirection::RightToLeft;
    const qint64 key
        = qint64(block.blockFormatIndex()) << 2 | (paragraph.list >= 0) << 1 | rightToLeft;
    auto known = m_paragraphFormats.constFind(key);
    if (known == m_paragraphFormats.cend())
        known = m_paragraphFormats.insert(
            key,
            paragraphFormatOf(
                properties, rightToLeft, paragraph.list >= 0, m_document.indentWidth()));
    paragraph.format = *known;
    // Pasted markup may break the page after a paragraph, which RTF says before the next.
    paragraph.format.pageBreakBefore
        = paragraph.format.pageBreakBefore || std::exchange(m_breakAfterPrevious, false);
    m_breakAfterPrevious = properties.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter;
    return paragraph;
}

void DocumentReader::fragment(const QTextFragment &fragment, int position)
{
    const int qtIndex = fragment.charFormatIndex();
    if (!m_qtFormats.at(qtIndex).isImageFormat()) {
        append(QStringView(m_characters).sliced(position, fragment.length()), formatIndex(qtIndex));
        return;
    }
    const QTextCharFormat format = m_qtFormats.at(qtIndex).toCharFormat();
    CharacterFormat picture = characterFormat(format);
    picture.image = imageIndex(format.toImageFormat());
    // A picture whose image cannot be had is left out.
    if (picture.image < 0)
        return;
    const int index = formatIndex(picture);
    for (qsizetype i = 0; i < fragment.length(); ++i)
        append(QStringView(&imageMark, 1), index);
}

// A section starts where a paragraph's differs from the one before; a paragraph without one is
// in the section before it, or at the start, in the first one.
int DocumentReader::sectionIndex(const QTextBlockFormat &format)
{
    const std::optional<ParagraphSection> section = paragraphSectionOf(format);
    if (section && section != m_section) {
        m_result.sections.push_back(*section->section);
        for (HeaderFooter &part : m_result.sections.back().headersFooters)
            part.text = withDefaultFont(part.text);
        m_section = section;
    }
    return std::max(0, int(m_result.sections.size()) - 1);
}

int DocumentReader::noteIndex(const QTextCharFormat &format)
{
    const std::shared_ptr<const Note> note = noteOf(format);
    if (!note)
        return -1;
    auto known = m_notes.constFind(note.get());
    if (known == m_notes.cend()) {
        known = m_notes.insert(note.get(), int(m_result.notes.size()));
        m_result.notes.push_back({note->kind, withDefaultFont(note->text)});
    }
    return *known;
}

// A header's or a note's text in the document's default font names it, as the document's own
// text does.
Subdocument DocumentReader::withDefaultFont(const Subdocument &part) const
{
    Subdocument named = part;
    for (CharacterFormat &format : named.text().formats) {
        if (format.font.name.isEmpty())
            format.font = m_result.defaultFont;
    }
    return named;
}

int DocumentReader::imageIndex(const QTextImageFormat &format)
{
    const QString name = format.name();
    if (const auto known = m_images.constFind(name); known != m_images.cend())
        return *known;
    const QUrl url(name);
    QVariant resource = m_document.resource(originalPictureResource, url);
    if (resource.isNull())
        resource = m_document.resource(QTextDocument::ImageResource, url);
    // A PNG or JPEG kept as bytes goes back as it came, even where it cannot be decoded.
    Image image;
    QSize pixels;
    if (resource.userType() == QMetaType::QByteArray) {
        image.data = resource.toByteArray();
        QBuffer buffer(&image.data);
        buffer.open(QIODevice::ReadOnly);
        pixels = QImageReader(&buffer).size();
    }
    if (const std::optional<ImageKind> kind = imageKind(image.data)) {
        image.kind = *kind;
    } else {
        const QImage decoded
            = image.data.isEmpty() ? resource.value<QImage>() : QImage::fromData(image.data);
        if (decoded.isNull()) {
            m_images.insert(name, -1);
            return -1;
        }
        pixels = decoded.size();
        image.data.clear();
        QBuffer buffer(&image.data);
        buffer.open(QIODevice::WriteOnly);
        decoded.save(&buffer, "PNG");
        image.kind = ImageKind::Png;
    }
    const double width = format.width() > 0 ? format.width() : std::max(pixels.width(), 1);
    const double height = format.height() > 0 ? format.height() : std::max(pixels.height(), 1);
    image.widthTwips = int(std::lround(width * twipsPerPixel));
    image.heightTwips = int(std::lround(height * twipsPerPixel));
    const int index = int(m_result.images.size());
    m_result.images.push_back(std::move(image));
    m_images.insert(name, index);
    return index;
}

CharacterFormat DocumentReader::characterFormat(const QTextCharFormat &qt)
{
    CharacterFormat format;
    format.bold = qt.fontWeight() >= QFont::DemiBold;
    format.italic = qt.fontItalic();
    format.strike = qt.fontStrikeOut();
    switch (qt.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript:
        format.vertical = VerticalPosition::Superscript;
        break;
    case QTextCharFormat::AlignSubScript:
        format.vertical = VerticalPosition::Subscript;
        break;
    default:
        break;
    }
    format.font = fontOf(qt);
    if (format.font.name.isEmpty())
        format.font = m_shownDefaultFont;
    const double defaultSize = m_defaultFont.pointSizeF() > 0 ? m_defaultFont.pointSizeF() : 12;
    format.pointSize = qt.fontPointSize() > 0 ? qt.fontPointSize() : defaultSize;
    if (qt.foreground().style() != Qt::NoBrush)
        format.color = qt.foreground().color().rgb();
    if (qt.background().style() != Qt::NoBrush)
        format.background = qt.background().color().rgb();
    if (qt.isAnchor())
        format.link = qt.anchorHref();
    readCharacterProperties(qt, format);
    format.style = m_styles.characterStyle(qt);
    return format;
}

int DocumentReader::formatIndex(const CharacterFormat &format)
{
    auto it = m_indexes.constFind(format);
    if (it == m_indexes.cend()) {
        it = m_indexes.insert(format, int(m_result.formats.size()));
        m_result.formats.push_back(format);
    }
    return *it;
}

int DocumentReader::formatIndex(int qtIndex)
{
    if (const auto known = m_byQtIndex.constFind(qtIndex); known != m_byQtIndex.cend())
        return *known;
    const QTextCharFormat qt = m_qtFormats.at(qtIndex).toCharFormat();
    CharacterFormat format = characterFormat(qt);
    format.note = noteIndex(qt);
    const int index = formatIndex(format);
    m_byQtIndex.insert(qtIndex, index);
    return index;
}

void DocumentReader::append(QStringView text, int format)
{
    m_result.text.append(text);
    if (!m_result.runs.empty() && m_result.runs.back().format == format)
        m_result.runs.back().length += text.size();
    else
        m_result.runs.push_back({text.size(), format});
}

namespace {

// Reads on a thread of its own, building what is read as it comes.
bool insertReadInParts(QTextCursor &cursor,
                       QByteArrayView data,
                       qsizetype partCharacters,
                       const BetweenParts &betweenParts,
                       LiteralText literalText)
{
    RichText model;
    model.paragraphs.clear();
    DocumentBuilder builder(cursor, model);
    RtfPartReader reader(data, partCharacters, literalText);
    qsizetype textStart = 0;
    bool rightToLeft = false;
    const auto buildPart = [&](RichText &&text, bool last, double share) {
        takePart(model, std::move(text));
        rightToLeft = rightToLeft || mayHoldRightToLeft(model.text);
        builder.setTextStart(textStart);
        textStart += model.text.size();
        builder.build(last);
        if (!last && betweenParts)
            builder.showBuilt([&] { betweenParts(share); });
    };
    const auto readShare = [&] {
        return double(reader.bytesRead()) / double(data.size());
    };
    PartQueue parts;
    std::optional<std::jthread> reading;
    try {
        reading.emplace([&] {
            // Running out of memory while reading is raised again where the parts are built, so
            // that the command which opened the file ends there, as it would on one thread.
            try {
                reader.read([&](RichText &&part, bool last) {
                    return parts.put({std::move(part), last, readShare()});
                });
            } catch (...) {
                parts.fail(std::current_exception());
            }
        });
    } catch (const std::system_error &) {
        // No thread to be had (a limit on processes or on the address space): each part is
        // built here as soon as it is read.
        reader.read([&](RichText &&part, bool last) {
            buildPart(std::move(part), last, readShare());
            return true;
        });
        return rightToLeft;
    }
    // Should building fail, the reader must not wait for it forever.
    const auto stopReading = qScopeGuard([&] { parts.stop(); });
    for (bool last = false; !last;) {
        PartQueue::Part part = parts.take();
        last = part.last;
        buildPart(std::move(part.text), last, part.share);
    }
    return rightToLeft;
}

} // namespace

void insertRichText(QTextCursor &cursor, const RichText &text)
{
    DocumentBuilder(cursor, text).build(true);
}

bool insertRtf(QTextCursor &cursor,
               QByteArrayView data,
               qsizetype partCharacters,
               const BetweenParts &betweenParts,
               LiteralText literalText)
{
    const bool rightToLeft
        = insertReadInParts(cursor, data, partCharacters, betweenParts, literalText);
#ifdef __GLIBC__
    // What the reading thread freed stays in its own heap, which glibc keeps: twice the
    // document's text once a large file was read. Handing it back costs a few milliseconds.
    malloc_trim(0);
#endif
    return rightToLeft;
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

RichText richTextOf(const QTextDocument &document, const BetweenParts &betweenParts)
{
    DocumentReader reader(document);
    reader.readOn([&](double share) {
        if (betweenParts)
            betweenParts(share);
        return false;
    });
    return reader.take();
}

RichTextReading::RichTextReading(const QTextDocument &document)
    : m_reader(std::make_unique<DocumentReader>(document))
{}

RichTextReading::~RichTextReading() = default;

bool RichTextReading::readFor(std::chrono::milliseconds slice)
{
    const QDeadlineTimer deadline(slice);
    return m_reader->readOn([&](double) { return deadline.hasExpired(); });
}

RichText RichTextReading::take()
{
    return m_reader->take();
}

void setFontName(QTextCharFormat &format, const Font &font, InstalledFonts &fonts)
{
    const QString family = fonts.family(font);
    format.setFontFamilies({family});
    // Set too, so that merging this format replaces a single family an older format may hold.
    format.setProperty(QTextFormat::FontFamily, family);
    // Qt hashes a list property by its type alone but a string by its value, so formats that
    // differ only in their font still hash apart.
    format.setProperty(fontNameProperty, font.name);
    // Set even when empty, so that merging replaces what an older format held.
    format.setProperty(fontAlternativeProperty, font.alternative);
    format.setProperty(fontFamilyProperty, int(font.family));
}

Font fontOf(const QTextCharFormat &format)
{
    // Formats from elsewhere, such as pasted markup, name the font in their families.
    if (!format.hasProperty(fontNameProperty))
        return {format.fontFamilies().toStringList().value(0), QString(), FontFamily::Nil};
    return {
        format.stringProperty(fontNameProperty),
        format.stringProperty(fontAlternativeProperty),
        FontFamily(std::clamp(format.intProperty(fontFamilyProperty), 0, int(FontFamily::Bidi)))};
}

} // namespace rtf

#pragma once

#include <memory>
#include <optional>
#include <vector>

namespace rtf {

struct RichText;

// A text of its own inside a document, such as a header or a note, held by value: copies are
// deep, and two are equal when their texts are. Its paragraphs and runs take the document's
// styles: their indexes are into the document's style sheet.
class Subdocument
{
public:
    Subdocument();
    explicit Subdocument(RichText text);
    Subdocument(const Subdocument &other);
    Subdocument(Subdocument &&other) noexcept;
    Subdocument &operator=(const Subdocument &other);
    Subdocument &operator=(Subdocument &&other) noexcept;
    ~Subdocument();

    const RichText &text() const;
    RichText &text();

    bool operator==(const Subdocument &other) const;

private:
    std::unique_ptr<RichText> m_text; // null: empty, as after a move
};

// The pages as the document as a whole states them (\paperw \margl ...), in twips;
// std::nullopt where the file says nothing, so that a reader's own default holds.
struct PageSetup
{
    std::optional<int> paperWidth;
    std::optional<int> paperHeight;
    std::optional<int> marginLeft;
    std::optional<int> marginRight;
    std::optional<int> marginTop;
    std::optional<int> marginBottom;
    std::optional<int> gutter;
    bool landscape = false;
    bool facingPages = false; // \facingp: left and right pages have headers of their own

    bool operator==(const PageSetup &) const = default;
};

// Where a section starts (\sbkpage ...); a new page unless the file says otherwise.
enum class SectionStart { NewPage, Continuous, NewColumn, EvenPage, OddPage };

// Which pages a header or footer is for: all, left, right or the first (\header \headerl
// \headerr \headerf, the same for footers).
enum class HeaderFooterKind {
    Header,
    LeftHeader,
    RightHeader,
    FirstHeader,
    Footer,
    LeftFooter,
    RightFooter,
    FirstFooter
};

struct HeaderFooter
{
    HeaderFooterKind kind = HeaderFooterKind::Header;
    Subdocument text;

    bool operator==(const HeaderFooter &) const = default;
};

// A part of the document with pages of its own (\sectd ... \sect), lengths in twips;
// std::nullopt where the file says nothing.
struct Section
{
    SectionStart start = SectionStart::NewPage;
    std::optional<int> pageWidth; // \pgwsxn
    std::optional<int> pageHeight;
    std::optional<int> marginLeft; // \marglsxn
    std::optional<int> marginRight;
    std::optional<int> marginTop;
    std::optional<int> marginBottom;
    std::optional<int> gutter;
    std::optional<int> headerDistance; // \headery: from the page's top edge to the header
    std::optional<int> footerDistance;
    bool landscape = false; // \lndscpsxn
    int columns = 1;
    std::optional<int> columnSpace; // \colsx
    bool titlePage = false;         // \titlepg: the first page has a header of its own
    std::vector<HeaderFooter> headersFooters;

    bool operator==(const Section &) const = default;
};

enum class NoteKind { Footnote, Endnote };

// A footnote's or an endnote's text, which its mark in the document's text stands for.
struct Note
{
    NoteKind kind = NoteKind::Footnote;
    Subdocument text;

    bool operator==(const Note &) const = default;
};

} // namespace rtf

#include "rtf/rtf_reader_state.h"

#include "rtf/document_styles.h"

#include <algorithm>
#include <utility>

namespace rtf::reading {

namespace {

// Names and properties longer than this are cut: no word processor writes them, and a hostile
// file would otherwise fill memory with them.
constexpr qsizetype maxStyleName = 256;
constexpr qsizetype maxInfoText = 1 << 16;
// Word's styles list some forty words each; the words of a hostile one are read again at every
// paragraph that takes it, so no more are kept.
constexpr size_t maxStyleWords = 256;

QString DocumentInfo::*infoTextField(std::string_view name)
{
    static const std::pair<std::string_view, QString DocumentInfo::*> fields[] = {
        {"title", &DocumentInfo::title},
        {"subject", &DocumentInfo::subject},
        {"author", &DocumentInfo::author},
        {"manager", &DocumentInfo::manager},
        {"company", &DocumentInfo::company},
        {"operator", &DocumentInfo::operatorName},
        {"category", &DocumentInfo::category},
        {"keywords", &DocumentInfo::keywords},
        {"comment", &DocumentInfo::comment},
        {"doccomm", &DocumentInfo::documentComment},
        {"hlinkbase", &DocumentInfo::hyperlinkBase},
    };
    for (const auto &[fieldName, field] : fields) {
        if (fieldName == name)
            return field;
    }
    return nullptr;
}

DocumentTime DocumentInfo::*infoTimeField(std::string_view name)
{
    if (name == "creatim")
        return &DocumentInfo::created;
    if (name == "revtim")
        return &DocumentInfo::revised;
    if (name == "printim")
        return &DocumentInfo::printed;
    return &DocumentInfo::backedUp;
}

} // namespace

// One case a word, as the group lists them: long, but read as a table.
void Reader::stylesAndInfoWord(const ControlWord &word, const Token &token)
{
    const bool inStyle = m_state.destination == Destination::Style;
    const bool inInfo = m_state.destination == Destination::Info;
    DocumentInfo &info = m_result.stylesAndInfo.info;
    switch (word.action) {
    case ControlAction::ParagraphStyle:
    case ControlAction::CharacterStyle:
    case ControlAction::TableStyle: {
        const StyleKind kind = word.action == ControlAction::ParagraphStyle   ? StyleKind::Paragraph
                               : word.action == ControlAction::CharacterStyle ? StyleKind::Character
                                                                              : StyleKind::Table;
        if (inStyle) {
            m_style.kind = kind;
            m_style.number = token.parameter;
            break;
        }
        if (m_state.destination == Destination::StyleSheet || kind == StyleKind::Table)
            break;
        const QHash<int, ReadStyle> &styles
            = kind == StyleKind::Paragraph ? m_paragraphStyles : m_characterStyles;
        if (const auto style = styles.constFind(token.parameter); style != styles.cend())
            applyStyle(*style, kind == StyleKind::Paragraph);
        else if (kind == StyleKind::Paragraph)
            m_state.paragraph.style = -1;
        break;
    }
    case ControlAction::StyleBasedOn:
        if (!inStyle)
            break;
        m_style.basedOn = token.parameter;
        // A style that lists its properties before its base (as Word writes every property of
        // each style) is complete; one that names its base first adds to the base's.
        if (m_readStyle.words.empty()) {
            const QHash<int, ReadStyle> &styles
                = m_style.kind == StyleKind::Character ? m_characterStyles : m_paragraphStyles;
            if (const auto base = styles.constFind(token.parameter); base != styles.cend()) {
                for (const auto &[baseWord, baseToken] : base->words)
                    controlWord(*baseWord, baseToken);
            }
        }
        break;
    case ControlAction::StyleNext:
        if (inStyle)
            m_style.next = token.parameter;
        break;
    case ControlAction::StyleAdditive:
        if (inStyle)
            m_style.additive = true;
        break;
    case ControlAction::OutlineLevel:
        // Level 9 is Word's body text.
        m_state.paragraph.headingLevel
            = token.parameter >= 0 && token.parameter < maxHeadingLevel ? token.parameter + 1 : 0;
        if (m_state.destination == Destination::Document)
            m_paragraphFromGroup = false;
        break;
    case ControlAction::DefaultLanguage:
        m_result.stylesAndInfo.languages.language = token.parameter;
        break;
    case ControlAction::DefaultEastAsianLanguage:
        m_result.stylesAndInfo.languages.eastAsian = token.parameter;
        break;
    case ControlAction::DefaultRightToLeftLanguage:
        m_result.stylesAndInfo.languages.rightToLeft = token.parameter;
        break;
    case ControlAction::Version:
        if (inInfo)
            info.version = token.parameter;
        break;
    case ControlAction::EditingMinutes:
        if (inInfo)
            info.editingMinutes = token.parameter;
        break;
    case ControlAction::Year:
    case ControlAction::Month:
    case ControlAction::Day:
    case ControlAction::Hour:
    case ControlAction::Minute:
    case ControlAction::Second: {
        if (m_state.destination != Destination::InfoTime || !m_infoTime)
            break;
        DocumentTime &time = info.*m_infoTime;
        int &part = word.action == ControlAction::Year     ? time.year
                    : word.action == ControlAction::Month  ? time.month
                    : word.action == ControlAction::Day    ? time.day
                    : word.action == ControlAction::Hour   ? time.hour
                    : word.action == ControlAction::Minute ? time.minute
                                                           : time.second;
        part = token.parameter;
        break;
    }
    case ControlAction::StyleSheet:
        enterDestination(inText() ? std::optional(Destination::StyleSheet) : std::nullopt);
        break;
    case ControlAction::Info:
        enterDestination(inText() ? std::optional(Destination::Info) : std::nullopt);
        break;
    case ControlAction::InfoText:
        if (!inInfo) {
            enterDestination(std::nullopt);
            break;
        }
        m_infoText = infoTextField(word.name);
        if (m_infoText)
            (info.*m_infoText).clear();
        enterDestination(m_infoText ? std::optional(Destination::InfoText) : std::nullopt);
        break;
    case ControlAction::InfoTime:
        if (!inInfo) {
            enterDestination(std::nullopt);
            break;
        }
        m_infoTime = infoTimeField(word.name);
        info.*m_infoTime = DocumentTime();
        enterDestination(Destination::InfoTime);
        break;
    default:
        break;
    }
}

// Each group in the style sheet is a style's entry; one that names no style is \s0.
void Reader::startStyle()
{
    m_style = Style();
    m_readStyle = ReadStyle();
    m_styleRow = RowDefinition();
    m_state.destination = Destination::Style;
}

// The words that set the properties of characters or paragraphs, and the outline level.
void Reader::recordStyleWord(const ControlWord &word, const Token &token)
{
    const ControlGroup group = controlGroup(word.action);
    if ((group == ControlGroup::Character || group == ControlGroup::Paragraph
         || word.action == ControlAction::OutlineLevel)
        && word.action != ControlAction::Paragraph && word.action != ControlAction::SectionBreak
        && m_readStyle.words.size() < maxStyleWords)
        m_readStyle.words.emplace_back(&word, token);
}

void Reader::styleNameText(QStringView text)
{
    if (m_style.name.size() < maxStyleName)
        m_style.name.append(text.first(std::min(text.size(), maxStyleName)));
}

// The entry's group closes while its state is still the one its words made.
void Reader::finishStyle()
{
    m_style.name = m_style.name.section(u';', 0, 0).trimmed();
    if (m_style.kind != StyleKind::Character) {
        // Its list is found in the list tables, which mostly follow: a paragraph's list found
        // now would be none, and would stay none for the paragraphs of the same list.
        m_readStyle.listOverride = std::exchange(m_state.paragraph.listOverride, 0);
        m_readStyle.listLevel = m_state.paragraph.listLevel;
        m_style.paragraph = currentParagraph();
        m_style.paragraph.style = -1;
    }
    m_style.character = characterFormat(false);
    m_style.character.style = -1;
    if (m_style.kind == StyleKind::Table) {
        m_style.row = m_styleRow.row;
        takePadding(m_styleRow.next);
        m_style.cell = m_styleRow.next.cell;
    }
    QHash<int, ReadStyle> &styles = m_style.kind == StyleKind::Character ? m_characterStyles
                                    : m_style.kind == StyleKind::Table   ? m_tableStyles
                                                                         : m_paragraphStyles;
    std::vector<Style> &model = m_result.stylesAndInfo.styles;
    // A number given twice keeps its first style.
    if (styles.contains(m_style.number) || model.size() >= size_t(maxTableIndex))
        return;
    m_readStyle.headingLevel = headingLevel(m_style);
    // A name given twice names the first style: a document finds its styles by name, so after a
    // Save the second could not be told from it. Where it is named, its own words still apply.
    const std::pair<int, QString> name{int(m_style.kind), m_style.name};
    if (const auto first = m_styleNames.constFind(name); first != m_styleNames.cend()) {
        m_readStyle.index = *first;
        styles.insert(m_style.number, std::move(m_readStyle));
        return;
    }
    m_readStyle.index = int(model.size());
    m_styleNames.insert(name, m_readStyle.index);
    model.push_back(std::move(m_style));
    giveStyleItsList(m_readStyle);
    styles.insert(model.back().number, std::move(m_readStyle));
}

// A paragraph or run takes the style's properties, then its own words follow. A paragraph or
// run whose own words came first (as Word and LibreOffice state them all, and as we write them)
// keeps them: the style only names its style.
void Reader::applyStyle(const ReadStyle &style, bool paragraphStyle)
{
    const int index = style.index;
    const bool named = paragraphStyle ? m_state.paragraph.ownWords : m_state.characterWords;
    if (paragraphStyle && !named)
        m_state.paragraph.headingLevel = style.headingLevel;
    // The words change no style, so the style stays where it is while they are read.
    for (const auto &[word, token] : style.words) {
        if (named)
            break;
        if (paragraphStyle || controlGroup(word->action) == ControlGroup::Character)
            controlWord(*word, token);
    }
    if (paragraphStyle) {
        m_state.paragraph.style = index;
        if (m_state.destination == Destination::Document)
            m_paragraphFromGroup = false;
    } else {
        m_state.characterStyle = index;
        formatChanged();
    }
}

void Reader::infoText(QStringView text)
{
    QString &field = m_result.stylesAndInfo.info.*m_infoText;
    if (field.size() < maxInfoText)
        field.append(text.first(std::min(text.size(), maxInfoText)));
}

} // namespace rtf::reading

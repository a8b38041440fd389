/*
 * Lets the user pick a font family and a size, with a sample of the choice. A new family refills
 * the style list and refreshes the sample. The size list only writes into the size box; the box's
 * change signal then leads to sizeTyped, which marks the matching row and refreshes the sample, so
 * the box is the one source of the size. The constructor connects these signals before it sets the
 * first family and size, so opening the dialog runs the same path as user input.
 */
#include "platform/dialogs/font_dialog.h"

#include "platform/dialogs/font_families.h"
#include "platform/dialogs/ok_cancel_buttons.h"

#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace platform {

namespace {

// The validator and the range label take these limits from here, but the size box's accessible
// description spells them out and has to change with them.
constexpr double MinimumPointSize = 1;
constexpr double MaximumPointSize = 1638;
constexpr int SampleHeight = 80;

// A list reads no name from the label beside it, so it is given one for screen readers.
QListWidget *newList(const char *objectName,
                     const QString &accessibleName,
                     const QString &description,
                     QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(objectName);
    list->setAccessibleName(accessibleName);
    list->setAccessibleDescription(description);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// The whole text must match, but not its case: "arial" finds "Arial".
void selectText(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> items = list->findItems(text, Qt::MatchFixedString);
    if (items.isEmpty()) {
        list->clearSelection();
        // The constructor tests currentItem() to learn whether the text was found, so clearing the
        // highlight alone would not do. The signal this sends carries an empty text.
        list->setCurrentItem(nullptr);
        return;
    }
    list->setCurrentItem(items.first());
    list->scrollToItem(items.first());
}

// The size box takes one decimal.
QString sizeText(double points)
{
    // 11.26 becomes "11.3", while 12 becomes "12" and not "12.0", which lets it match a row of the
    // size list.
    return QLocale::c().toString(std::round(points * 10) / 10, 'g', 6);
}

} // namespace

FontDialog::FontDialog(const QString &family, float pointSize, QWidget *parent)
    : QDialog(parent)
{
    setObjectName("fontDialog");
    setWindowTitle("Font");

    m_families = newList("fontFamilies", "Font", "The installed fonts", this);
    QStringList families = QFontDatabase::families();
    families.removeIf([](const QString &name) { return QFontDatabase::isPrivateFamily(name); });
    m_families->addItems(userFontFamilies(families));
    m_styles = newList("fontStyles", "Font style", "The styles of the chosen font", this);
    m_sizes = newList("fontSizes", "Size", "Common sizes in points", this);
    for (int size : QFontDatabase::standardSizes())
        m_sizes->addItem(QString::number(size));
    m_size = new QLineEdit(this);
    m_size->setObjectName("fontSize");
    m_size->setAccessibleDescription("The size in points, from 1 to 1638");
    auto *validator = new QDoubleValidator(MinimumPointSize, MaximumPointSize, 1, m_size);
    // The validator, sizeText and pointSize share the C locale, so the decimal sign is a point in
    // all three. With the user's locale here, a size could pass the check and then fail to
    // convert.
    validator->setLocale(QLocale::c());
    // Keeps out exponents such as "1e2".
    validator->setNotation(QDoubleValidator::StandardNotation);
    m_size->setValidator(validator);

    m_sample = new QLabel("AaBbYyZz", this);
    m_sample->setObjectName("fontSample");
    m_sample->setAlignment(Qt::AlignCenter);
    // A large size shows as much of the sample as fits: the lists above keep their room.
    m_sample->setMinimumWidth(220);
    m_sample->setFixedHeight(SampleHeight);
    m_sample->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *sampleBox = new QGroupBox("Sample", this);
    (new QVBoxLayout(sampleBox))->addWidget(m_sample);

    QDialogButtonBox *buttons = okCancelButtons(this);
    // Has to be set before the first signal arrives, since updateSample uses it without a check.
    m_ok = buttons->button(QDialogButtonBox::Ok);

    auto *grid = new QGridLayout;
    grid->addWidget(caption("&Font:", m_families), 0, 0);
    grid->addWidget(m_families, 1, 0, 2, 1);
    grid->addWidget(caption("Font st&yle:", m_styles), 0, 1);
    grid->addWidget(m_styles, 1, 1, 2, 1);
    grid->addWidget(caption("&Size:", m_size), 0, 2);
    // OK stays grey for a size outside the range; the range says why.
    auto *range = new QLabel(QString("%1 to %2").arg(MinimumPointSize).arg(MaximumPointSize), this);
    range->setObjectName("fontSizeRange");
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_size, 1);
    sizeRow->addWidget(range);
    grid->addLayout(sizeRow, 1, 2);
    grid->addWidget(m_sizes, 2, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(sampleBox);
    layout->addWidget(buttons);

    connect(m_families, &QListWidget::currentTextChanged, this, [this](const QString &name) {
        showStylesOf(name);
        updateSample();
    });
    // An empty text means that no row matches the typed size, and must not wipe the box. When
    // typing "14" selects row 14, the texts are equal and the box is left alone, so the cursor
    // stays in place.
    connect(m_sizes, &QListWidget::currentTextChanged, this, [this](const QString &text) {
        if (!text.isEmpty() && text != m_size->text())
            m_size->setText(text);
    });
    connect(m_size, &QLineEdit::textChanged, this, &FontDialog::sizeTyped);

    // A font that is not installed (one named in a document from elsewhere) opens on the one that
    // fontconfig puts in its place.
    selectText(m_families, family);
    // The substitute is looked up only when the list lacks the family asked for.
    if (!m_families->currentItem())
        selectText(m_families, QFontInfo(QFont(family)).family());
    // The box was empty until now, so this sends textChanged, and updateSample settles whether OK
    // is enabled. A size of 0 leaves it grey.
    m_size->setText(sizeText(pointSize));
    m_families->setFocus();
}

QLabel *FontDialog::caption(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, this);
    label->setBuddy(buddy);
    return label;
}

void FontDialog::showStylesOf(const QString &family)
{
    // Opens on the upright style nearest to regular weight.
    m_styles->clear();
    const QStringList styles = QFontDatabase::styles(family);
    m_styles->addItems(styles);
    // Oblique is as far from upright as italic; among the upright styles of normal weight (a
    // condensed one among them) the one fontconfig gives for the family alone.
    const QString plain = QFontInfo(QFont(family)).styleName();
    // Tuples compare from left to right, and false sorts before true: Regular (false, 0) comes
    // before Bold (false, 300), and Bold before Italic (true, 0). The 12 is just a size to ask
    // with.
    const auto distanceFromRegular = [&family, &plain](const QString &style) {
        return std::tuple(QFontDatabase::font(family, style, 12).style() != QFont::StyleNormal,
                          std::abs(QFontDatabase::weight(family, style) - QFont::Normal),
                          style != plain);
    };
    const auto regular = std::min_element(styles.begin(), styles.end(), [&](auto &a, auto &b) {
        return distanceFromRegular(a) < distanceFromRegular(b);
    });
    // Rows stand in the order of the styles, so the position is the row; a family without styles
    // selects none.
    m_styles->setCurrentRow(regular == styles.end() ? -1 : int(regular - styles.begin()));
}

// Runs for typed text and for text set by the program. "12" marks its row, while "12.0" marks
// none, though both are the same size.
void FontDialog::sizeTyped(const QString &text)
{
    selectText(m_sizes, text);
    updateSample();
}

void FontDialog::updateSample()
{
    // An empty box, "0" or "1639" turns OK off, and the sample keeps the last complete font.
    const bool complete = m_size->hasAcceptableInput() && !family().isEmpty();
    m_ok->setEnabled(complete);
    if (!complete)
        return;
    QFont font(family());
    font.setPointSizeF(pointSize());
    m_sample->setFont(font);
}

// Gives the name as listed, with the maker in brackets where the list shows one, and an empty
// string when no row is current.
QString FontDialog::family() const
{
    const QListWidgetItem *item = m_families->currentItem();
    return item ? item->text() : QString();
}

// Text that is no number gives 0, so the value counts only while the box's input is acceptable.
float FontDialog::pointSize() const
{
    return QLocale::c().toFloat(m_size->text());
}

} // namespace platform

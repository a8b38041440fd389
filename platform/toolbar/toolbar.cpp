/*
 * Keeps two views of its buttons: m_keyedButtons has every keyed button for good, while m_placed
 * has those now shown, in order, with the separators. addButton() extends both and records the
 * built-in arrangement. Later changes go through setArrangement(), which turns keys into buttons,
 * lets place() rebuild the layout and then settles the button groups; RestoreToolbar() cleans the
 * saved keys before taking the same path. Keyed buttons left out are hidden, not deleted, so they
 * keep their state and can come back, whereas separators are made anew each time.
 */
#include "platform/toolbar/toolbar.h"

#include "platform/toolbar/flow_layout.h"
#include "platform/toolbar/image_list.h"
#include "platform/toolbar/toolbar_customize_dialog.h"
#include "platform/toolbar/user_settings.h"
#include "platform/control/twips.h"

#include <QMouseEvent>
#include <QSettings>

#include <algorithm>

namespace platform {

namespace {

constexpr int RowHeightTwips = 630;
constexpr int EdgeMargin = 4;

} // namespace

Toolbar::Toolbar(QWidget *parent)
    : QWidget(parent)
    , m_layout(new FlowLayout(this))
{
    m_layout->setContentsMargins(EdgeMargin, 0, EdgeMargin, 0);
    m_layout->setSpacing(1);
    // A twip is 1/1440 inch, so 630 twips are 42 pixels at 96 dots per inch.
    m_layout->setRowHeight(twipsToPixels(RowHeightTwips, logicalDpiY()));
}

ToolbarButton *Toolbar::createButton(const QString &key, ButtonStyle style)
{
    auto *button
        = new ToolbarButton(style == ButtonStyle::Separator ? QString() : key, style, this);
    if (m_images)
        button->setIconSize(m_images->imageSize());
    // Raising the neighbours emits toggled(false) on them, which this handler ignores, so the
    // calls do not go round in circles. Qt emits toggled before clicked, so the group is settled
    // by the time ButtonClick goes out.
    connect(button, &QAbstractButton::toggled, this, [this, button](bool pressed) {
        if (pressed && button->Style() == ButtonStyle::ButtonGroup)
            raiseRestOfGroup(button);
    });
    connect(
        button, &QAbstractButton::clicked, this, [this, button] { Q_EMIT ButtonClick(button); });
    button->installEventFilter(this);
    return button;
}

ToolbarButton *Toolbar::addButton(const QString &key, ButtonStyle style, const QString &imageKey)
{
    ToolbarButton *button = createButton(key, style);
    if (style != ButtonStyle::Separator) {
        // Must come before the button joins m_keyedButtons, or the lookup would find the button
        // itself. Buttons() returns the first match, so a second button with the same key could
        // not be reached. Release builds usually leave the check out.
        Q_ASSERT(!key.isEmpty() && !Buttons(key));
        m_keyedButtons.push_back(button);
        if (m_images)
            button->setIcon(m_images->picture(imageKey));
    }
    m_builtIn.append(button->Key());
    m_layout->addWidget(button);
    m_placed.append(button);
    Q_EMIT Change();
    return button;
}

ToolbarButton *Toolbar::Buttons(const QString &key) const
{
    const auto found
        = std::find_if(m_keyedButtons.begin(),
                       m_keyedButtons.end(),
                       [&key](const ToolbarButton *button) { return button->Key() == key; });
    return found == m_keyedButtons.end() ? nullptr : *found;
}

QStringList Toolbar::arrangement() const
{
    QStringList keys;
    for (const ToolbarButton *button : m_placed)
        keys << button->Key();
    return keys;
}

void Toolbar::setArrangement(const QStringList &arrangement)
{
    QList<ToolbarButton *> buttons;
    for (const QString &key : arrangement) {
        if (key.isEmpty()) {
            // New separators are needed because place() deletes the ones placed so far.
            buttons.append(createButton({}, ButtonStyle::Separator));
        } else if (ToolbarButton *button = Buttons(key); button && !buttons.contains(button)) {
            buttons.append(button);
        }
    }
    place(buttons);
    // Moving buttons can join two runs of group buttons, each with one pressed: the first stays.
    for (ToolbarButton *button : buttons) {
        // The state is read afresh for each button: if the first and third of a joined run are
        // pressed, the first raises the third, which is then passed over when its turn comes.
        if (button->Style() == ButtonStyle::ButtonGroup && button->Value() == ButtonValue::Pressed)
            raiseRestOfGroup(button);
    }
}

void Toolbar::place(const QList<ToolbarButton *> &buttons)
{
    // Deletes only the layout's items; the buttons remain children of the toolbar.
    while (QLayoutItem *item = m_layout->takeAt(0))
        delete item;
    // The new separators are not in m_placed yet, so only old ones go. From here until m_placed is
    // replaced below, it holds pointers to deleted separators, and nothing in between may follow
    // them.
    for (ToolbarButton *button : std::as_const(m_placed)) {
        if (button->Style() == ButtonStyle::Separator)
            delete button;
    }
    for (ToolbarButton *button : m_keyedButtons) {
        if (!buttons.contains(button))
            button->hide();
    }
    for (ToolbarButton *button : buttons) {
        m_layout->addWidget(button);
        // Brings back a button hidden by an earlier arrangement, and shows new separators, since a
        // child created after its parent became visible stays hidden until told otherwise.
        button->show();
    }
    m_placed = buttons;
    updateGeometry();
    // Sent after m_placed is replaced, so that a listener calling arrangement() gets the new one.
    Q_EMIT Change();
}

void Toolbar::raiseRestOfGroup(const ToolbarButton *pressed)
{
    // A keyed button that is not placed can be pressed too, but it stands in no run and has no
    // neighbours to raise.
    const qsizetype at = m_placed.indexOf(pressed);
    if (at < 0)
        return;
    const auto isGroup = [this](qsizetype index) {
        return index >= 0 && index < m_placed.size()
               && m_placed.at(index)->Style() == ButtonStyle::ButtonGroup;
    };
    // Walks outwards both ways until a button of another style, a separator or the end. With group
    // buttons A and B, a separator and group button C, pressing A raises B and leaves C alone.
    for (qsizetype index = at - 1; isGroup(index); --index)
        m_placed.at(index)->setValue(ButtonValue::Unpressed);
    for (qsizetype index = at + 1; isGroup(index); ++index)
        m_placed.at(index)->setValue(ButtonValue::Unpressed);
}

void Toolbar::Customize()
{
    ToolbarCustomizeDialog dialog(*this, this);
    dialog.exec();
}

void Toolbar::SaveToolbar(const QString &key, const QString &subkey, const QString &value) const
{
    // Without a settings store nothing is saved and the caller is not told. The three parts form
    // one path, such as key/subkey/value.
    if (const std::unique_ptr<QSettings> settings = openUserSettings())
        settings->setValue(QStringList{key, subkey, value}.join(u'/'), arrangement());
}

void Toolbar::RestoreToolbar(const QString &key, const QString &subkey, const QString &value)
{
    const std::unique_ptr<QSettings> settings = openUserSettings();
    if (!settings)
        return;
    // An entry that was never saved gives an invalid QVariant, which the type checks below turn
    // away.
    const QVariant saved = settings->value(QStringList{key, subkey, value}.join(u'/'));
    QStringList entries;
    // The settings file may give a list of one entry back as a bare string.
    if (saved.typeId() == QMetaType::QStringList)
        entries = saved.toStringList();
    else if (saved.typeId() == QMetaType::QString)
        entries = QStringList{saved.toString()};
    else
        return;
    // Four times the built-in arrangement is more than any arrangement of these buttons with
    // separators between them can hold: what is longer is damaged, and building it would take
    // minutes.
    if (entries.size() > 4 * m_builtIn.size())
        return;
    // Keys of another version are skipped; separators side by side show as one.
    QStringList known;
    for (const QString &entry : std::as_const(entries)) {
        // Compares with the last entry kept, not the last one read, so separators that meet
        // because an unknown key between them was dropped also become one: a, separator, unknown,
        // separator, b gives a, separator, b.
        if (entry.isEmpty() ? !known.isEmpty() && known.last().isEmpty() : !Buttons(entry))
            continue;
        known.append(entry);
    }
    // all_of is also true for an empty list, so this covers both no known key and separators
    // alone; either would leave a toolbar without a usable button.
    if (std::all_of(
            known.begin(), known.end(), [](const QString &entry) { return entry.isEmpty(); }))
        return;
    setArrangement(known);
}

void Toolbar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_allowCustomize && event->button() == Qt::LeftButton)
        Customize();
    else
        QWidget::mouseDoubleClickEvent(event);
}

} // namespace platform

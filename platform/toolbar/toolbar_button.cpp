/*
 * Turns QToolButton into one button of a toolbar, with the style given at construction deciding
 * whether it can be checked and whether it is enabled. A user's click goes through nextCheckState,
 * which keeps a pressed group button down, while setValue sets the checked state directly. The
 * mixed flag is separate from both and affects painting alone: paintEvent chooses between a
 * separator line, paintMixed and the stock tool button.
 */
#include "platform/toolbar/toolbar_button.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace platform {

namespace {

constexpr int Padding = 6;
constexpr int SeparatorWidth = 8;

} // namespace

ToolbarButton::ToolbarButton(const QString &key, ButtonStyle style, QWidget *parent)
    : QToolButton(parent)
    , m_key(key)
    , m_style(style)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // QAbstractButton ignores setChecked on a button that is not checkable, which is what keeps a
    // push button's Value at Unpressed.
    setCheckable(style == ButtonStyle::Check || style == ButtonStyle::ButtonGroup);
    setEnabled(style != ButtonStyle::Separator);
    if (style == ButtonStyle::Separator) {
        setAccessibleName("Separator");
        setAccessibleDescription("Separates groups of toolbar buttons");
    }
}

void ToolbarButton::setToolTipText(const QString &text)
{
    setToolTip(text);
    setAccessibleName(text);
}

void ToolbarButton::setDescription(const QString &description)
{
    m_description = description;
    setAccessibleDescription(description);
}

ButtonValue ToolbarButton::Value() const
{
    return isChecked() ? ButtonValue::Pressed : ButtonValue::Unpressed;
}

void ToolbarButton::setValue(ButtonValue value)
{
    setChecked(value == ButtonValue::Pressed);
}

void ToolbarButton::setMixedState(bool mixed)
{
    if (m_mixedState == mixed)
        return;
    m_mixedState = mixed;
    update();
}

QSize ToolbarButton::sizeHint() const
{
    // With 16 by 16 icons a button comes to 28 by 28 and a separator to 8 by 28, so both have the
    // same height.
    const int side = iconSize().height() + 2 * Padding;
    if (m_style == ButtonStyle::Separator)
        return {SeparatorWidth, side};
    return {iconSize().width() + 2 * Padding, side};
}

void ToolbarButton::nextCheckState()
{
    // A click on the pressed button of a group leaves it pressed.
    if (m_style == ButtonStyle::ButtonGroup)
        setChecked(true);
    else
        QToolButton::nextCheckState();
}

void ToolbarButton::paintEvent(QPaintEvent *event)
{
    if (m_style == ButtonStyle::Separator) {
        QStylePainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        // Tells the style that the toolbar runs horizontally, so the separator is drawn as an
        // upright line.
        option.state |= QStyle::State_Horizontal;
        painter.drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, option);
    } else if (m_mixedState) {
        paintMixed();
    } else {
        QToolButton::paintEvent(event);
    }
}

void ToolbarButton::paintMixed()
{
    // The indeterminate look: a raised frame over a dithered face, the picture greyed out.
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Changes only this copy of the state; the button itself stays checked.
    option.state &= ~(QStyle::State_On | QStyle::State_Sunken);
    option.state |= QStyle::State_Raised;
    // The style would draw the picture under the dither, so it is left out here and painted last.
    option.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    painter.fillRect(rect().adjusted(2, 2, -2, -2),
                     QBrush(palette().color(QPalette::Dark), Qt::Dense5Pattern));
    const QPixmap picture = icon().pixmap(iconSize(), devicePixelRatio(), QIcon::Disabled);
    // At a pixel ratio of 2 a picture of 32 pixels covers 16 units of the widget, and centring
    // needs the 16.
    const QSize size = picture.deviceIndependentSize().toSize();
    painter.drawPixmap((width() - size.width()) / 2, (height() - size.height()) / 2, picture);
}

} // namespace platform

#pragma once

#include <QToolButton>

namespace platform {

// Button kinds, numbered as the toolbar's style codes.
enum class ButtonStyle {
    Default = 0,     // push button: pressed only while held
    Check = 1,       // toggle button: each click presses or raises it
    ButtonGroup = 2, // at most one of a run of adjacent group buttons is pressed
    Separator = 3,   // a gap with a line, not clickable
};

enum class ButtonValue { Unpressed = 0, Pressed = 1 };

// One button of a Toolbar. Keyed buttons live as long as their toolbar, placed or not; a separator
// has no key and lives while it is placed.
class ToolbarButton : public QToolButton
{
    Q_OBJECT

public:
    ToolbarButton(const QString &key, ButtonStyle style, QWidget *parent = nullptr);

    QString Key() const { return m_key; }
    ButtonStyle Style() const { return m_style; }

    // A push button is always unpressed; setting its value changes nothing.
    ButtonValue Value() const;
    void setValue(ButtonValue value);

    // Drawn in the indeterminate look: the selection is only partly in the button's state. The
    // pressed state is kept underneath.
    bool MixedState() const { return m_mixedState; }
    void setMixedState(bool mixed);

    // The tool tip is also the name a screen reader gives the button.
    QString ToolTipText() const { return toolTip(); }
    void setToolTipText(const QString &text);

    // What the customize dialog lists the button by, and its accessible description.
    QString Description() const { return m_description; }
    void setDescription(const QString &description);

    QSize sizeHint() const override;

protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void paintMixed();

    QString m_key;
    ButtonStyle m_style = ButtonStyle::Default;
    bool m_mixedState = false;
    QString m_description;
};

} // namespace platform

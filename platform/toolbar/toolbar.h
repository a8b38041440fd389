#pragma once

#include "platform/toolbar/image_list.h"
#include "platform/toolbar/toolbar_button.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

namespace platform {

class FlowLayout;

// A row of keyed buttons that wraps onto further rows when it is too narrow, each row 630 twips
// high. Tool tips are shown. The user may rearrange the buttons in the customize dialog.
//
// An arrangement is the ordered list of the placed buttons' keys, an empty string standing for a
// separator. It is what the customize dialog edits and what SaveToolbar keeps.
class Toolbar : public QWidget
{
    Q_OBJECT

public:
    explicit Toolbar(QWidget *parent = nullptr);

    // The picture source of buttons added from now on. The toolbar keeps its own copy (the
    // pictures are shared, not copied): the window's list dies before its child toolbar does.
    void setImageList(const ImageList &images) { m_images = images; }
    // nullptr until a list is set.
    const ImageList *imageList() const { return m_images ? &*m_images : nullptr; }

    // Appends a button to the arrangement; the built-in arrangement is the order of these calls.
    // Every button but a separator needs a key of its own; a separator's key is ignored.
    ToolbarButton *addButton(const QString &key, ButtonStyle style, const QString &imageKey = {});

    // The keyed button, placed or not; nullptr for a key no button has.
    ToolbarButton *Buttons(const QString &key) const;
    // Every keyed button, in the order they were added.
    const std::vector<ToolbarButton *> &keyedButtons() const { return m_keyedButtons; }
    // The placed buttons from the left, separators included.
    const QList<ToolbarButton *> &placedButtons() const { return m_placed; }

    QStringList arrangement() const;
    QStringList builtInArrangement() const { return m_builtIn; }
    // Places the buttons named; keys no button has and repeats of a key are skipped.
    void setArrangement(const QStringList &arrangement);

    // Whether double-clicking the toolbar opens the customize dialog. Off by default.
    bool AllowCustomize() const { return m_allowCustomize; }
    void setAllowCustomize(bool allow) { m_allowCustomize = allow; }

    // Gives the keyboard to the first placed button, so that the toolbar needs no mouse: Left and
    // Right (Home, End) move along the placed buttons, Space or Return presses one, and Escape or
    // Ctrl+Tab gives the keyboard back to the widget that had it.
    void focusFromKeyboard();

    // Shows the modal customize dialog and returns when the user closes it.
    void Customize();

    // Keep and bring back the arrangement in the user's settings store, at key/subkey/value. A
    // restore with nothing usable saved there (nothing at all, a value of another type, no key of
    // this toolbar's buttons, or a damaged list longer than four times the built-in arrangement)
    // leaves the toolbar as it is; separators side by side are restored as one. A settings file
    // that is no regular file is neither read nor written.
    void SaveToolbar(const QString &key, const QString &subkey, const QString &value) const;
    void RestoreToolbar(const QString &key, const QString &subkey, const QString &value);

Q_SIGNALS:
    // A click on a button, after the toolbar has pressed or raised it.
    void ButtonClick(platform::ToolbarButton *button);
    // The arrangement changed, and with it perhaps the number of rows.
    void Change();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ToolbarButton *createButton(const QString &key, ButtonStyle style);
    // Raises the other group buttons of the run that pressed stands in.
    void raiseRestOfGroup(const ToolbarButton *pressed);
    void place(const QList<ToolbarButton *> &buttons);
    // Handles a key pressed on a placed button; false for keys the button handles itself.
    bool navigate(ToolbarButton *button, const QKeyEvent &key);

    std::optional<ImageList> m_images;
    FlowLayout *m_layout = nullptr;
    std::vector<ToolbarButton *> m_keyedButtons;
    QList<ToolbarButton *> m_placed;
    QStringList m_builtIn;
    bool m_allowCustomize = false;
    QPointer<QWidget> m_focusBeforeKeyboard;
};

} // namespace platform

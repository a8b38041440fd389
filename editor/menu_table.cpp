/*
 * Describes the whole menu bar as a flat list of rows and turns such a list into Qt menus and
 * actions. The order of the rows is the order on screen, and a title has to come before the items
 * that name it as parent. The window builds the table once, hands it to buildMenuBar, and also
 * collects its shortcuts so that they win over the text control's own keys. The returned actions
 * are keyed by row name, which is how ClipSlots finds its paste items.
 */
#include "editor/menu_table.h"

#include "editor/clip_slots.h"
#include "editor/editor_window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <map>

namespace editor {

namespace {

using Command = std::function<void(EditorWindow &)>;

MenuRow title(const char *name, const char *caption)
{
    return {MenuRowKind::Title, {}, name, caption, {}, {}};
}

MenuRow item(const QString &parent,
             const QString &name,
             const QString &caption,
             const QKeySequence &shortcut = {},
             Command command = {})
{
    return {MenuRowKind::Item, parent, name, caption, shortcut, std::move(command)};
}

} // namespace

std::vector<MenuRow> menuTable()
{
    using W = EditorWindow;
    // clang-format off
    std::vector<MenuRow> rows = {
        title("mnufile", "&File"),
        item("mnufile", "mnuNew", "New Document", {}, &W::mnuNew),
        item("mnufile", "mnusave", "&Save As...", Qt::CTRL | Qt::Key_S, &W::mnusave),
        item("mnufile", "mnuopen", "&Open", Qt::CTRL | Qt::Key_O, &W::mnuopen),
        item("mnufile", "mnuprint", "&Print", Qt::CTRL | Qt::Key_P, &W::mnuprint),
        item("mnufile", "mnublank1", ""),
    };
    for (int slot = 1; slot <= ClipSlots::Count; ++slot) {
        const QString n = QString::number(slot);
        // Relies on Qt numbering the function keys consecutively: slot 1 gives F1, slot 9 gives F1
        // + 8 = F9.
        const Qt::Key key = Qt::Key(Qt::Key_F1 + slot - 1);
        // The slot number is captured by value because the loop is over when the action fires.
        // clipSlots() is called only then, since the window creates its ClipSlots from the
        // finished menu bar and the pointer is still null here.
        rows.push_back(item("mnufile", "mnucopy" + n, "Copy" + n, Qt::CTRL | key,
                            [slot](W &window) { window.clipSlots()->copy(slot); }));
    }
    rows.push_back(item("mnufile", "mnublank2", ""));
    for (int slot = 1; slot <= ClipSlots::Count; ++slot) {
        const QString n = QString::number(slot);
        const Qt::Key key = Qt::Key(Qt::Key_F1 + slot - 1);
        rows.push_back(item("mnufile", "mnupaste" + n, "Paste" + n, Qt::SHIFT | key,
                            [slot](W &window) { window.clipSlots()->paste(slot); }));
    }
    const std::vector<MenuRow> rest = {
        title("mnufind", "F&ind/Replace"),
        item("mnufind", "mnufindit", "Find", {}, &W::mnufindit),
        item("mnufind", "mnureplace", "Replace", {}, &W::mnureplace),
        title("mnuFormat", "Fo&rmat"),
        item("mnuFormat", "mnutc", "Text Color", {}, &W::ChooseColor),
        item("mnuFormat", "mnustyle", "Font", {}, &W::ChooseFont),
        item("mnuFormat", "mnubold", "Bold", Qt::CTRL | Qt::Key_B, &W::mnubold),
        item("mnuFormat", "mnuItalic", "Italic", Qt::CTRL | Qt::Key_I, &W::mnuItalic),
        item("mnuFormat", "mnuUnderline", "Underline", Qt::CTRL | Qt::Key_U, &W::mnuUnderline),
        item("mnuFormat", "mnuLeft", "Left", Qt::CTRL | Qt::Key_L, &W::mnuLeft),
        item("mnuFormat", "mnuCenter", "Center", Qt::CTRL | Qt::Key_C, &W::mnuCenter),
        item("mnuFormat", "mnuRight", "Right", Qt::CTRL | Qt::Key_R, &W::mnuRight),
        item({}, "mnuspell", "&Spell Check", {}, &W::mnuspell),
    };
    // clang-format on
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
}

MenuActions buildMenuBar(QMenuBar *menuBar, EditorWindow &window, const std::vector<MenuRow> &rows)
{
    std::map<QString, QMenu *> menus;
    MenuActions actions;
    for (const MenuRow &row : rows) {
        if (row.kind == MenuRowKind::Title) {
            QMenu *menu = menuBar->addMenu(row.caption);
            menu->setObjectName(row.name);
            menus[row.name] = menu;
            continue;
        }
        // Owned by the menu bar, as a QMenu does not take ownership of an action added to it.
        auto *action = new QAction(row.caption, menuBar);
        actions[row.name] = action;
        action->setObjectName(row.name);
        action->setShortcut(row.shortcut);
        // A row without a command still gets its action, but triggering it runs nothing.
        if (row.command) {
            QObject::connect(action,
                             &QAction::triggered,
                             &window,
                             [&window, command = row.command] { command(window); });
        }
        // An item with no parent, such as mnuspell, sits directly on the bar. For the others, at()
        // throws if no earlier title row has that name.
        if (row.parent.isEmpty())
            menuBar->addAction(action);
        else
            menus.at(row.parent)->addAction(action);
    }
    return actions;
}

} // namespace editor

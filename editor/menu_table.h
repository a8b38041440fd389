#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class QAction;
class QMenuBar;

namespace editor {

class EditorWindow;

enum class MenuRowKind {
    Title, // a menu on the menu bar
    Item,  // a command: in the menu named by parent, or on the menu bar when parent is empty
};

struct MenuRow
{
    MenuRowKind kind = MenuRowKind::Item;
    QString parent;
    QString name;
    QString caption;
    QKeySequence shortcut;
    std::function<void(EditorWindow &)> command; // empty: choosing the item does nothing
};

// The whole menu tree in display order.
std::vector<MenuRow> menuTable();

// The items' actions by the names of their rows.
using MenuActions = std::map<QString, QAction *>;

// Builds the menus and their actions, named after their rows, into menuBar.
MenuActions buildMenuBar(QMenuBar *menuBar, EditorWindow &window, const std::vector<MenuRow> &rows);

} // namespace editor

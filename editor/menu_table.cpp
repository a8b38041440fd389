#include "editor/menu_table.h"

#include "editor/clip_slots.h"
#include "editor/editor_window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <map>

namespace editor {

std::vector<MenuRow> menuTable()
{
    using K = MenuRowKind;
    std::vector<MenuRow> rows = {
        {K::Title, {}, "mnufile", "&File", {}, {}},
        {K::Item, "mnufile", "mnuNew", "New Document", {}, &EditorWindow::mnuNew},
        {K::Item,
         "mnufile",
         "mnusave",
         "&Save As...",
         QKeySequence(Qt::CTRL | Qt::Key_S),
         &EditorWindow::mnusave},
        {K::Item,
         "mnufile",
         "mnuopen",
         "&Open",
         QKeySequence(Qt::CTRL | Qt::Key_O),
         &EditorWindow::mnuopen},
        {K::Item,
         "mnufile",
         "mnuprint",
         "&Print",
         QKeySequence(Qt::CTRL | Qt::Key_P),
         &EditorWindow::mnuprint},
        {K::Item, "mnufile", "mnublank1", "", {}, {}},
    };
    for (int slot = 1; slot <= ClipSlots::Count; ++slot) {
        rows.push_back({K::Item,
                        "mnufile",
                        QString("mnucopy%1").arg(slot),
                        QString("Copy%1").arg(slot),
                        QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_F1 + slot - 1)),
                        [slot](EditorWindow &window) {
                            window.clipSlots()->copy(slot);
                        }});
    }
    rows.push_back({K::Item, "mnufile", "mnublank2", "", {}, {}});
    for (int slot = 1; slot <= ClipSlots::Count; ++slot) {
        rows.push_back({K::Item,
                        "mnufile",
                        QString("mnupaste%1").arg(slot),
                        QString("Paste%1").arg(slot),
                        QKeySequence(Qt::SHIFT | Qt::Key(Qt::Key_F1 + slot - 1)),
                        [slot](EditorWindow &window) {
                            window.clipSlots()->paste(slot);
                        }});
    }
    const std::vector<MenuRow> rest = {
        {K::Title, {}, "mnufind", "F&ind/Replace", {}, {}},
        {K::Item, "mnufind", "mnufindit", "Find", {}, &EditorWindow::mnufindit},
        {K::Item, "mnufind", "mnureplace", "Replace", {}, &EditorWindow::mnureplace},
        {K::Title, {}, "mnuFormat", "Fo&rmat", {}, {}},
        {K::Item, "mnuFormat", "mnutc", "Text Color", {}, &EditorWindow::ChooseColor},
        {K::Item, "mnuFormat", "mnustyle", "Font", {}, &EditorWindow::ChooseFont},
        {K::Item,
         "mnuFormat",
         "mnubold",
         "Bold",
         QKeySequence(Qt::CTRL | Qt::Key_B),
         &EditorWindow::mnubold},
        {K::Item,
         "mnuFormat",
         "mnuItalic",
         "Italic",
         QKeySequence(Qt::CTRL | Qt::Key_I),
         &EditorWindow::mnuItalic},
        {K::Item,
         "mnuFormat",
         "mnuUnderline",
         "Underline",
         QKeySequence(Qt::CTRL | Qt::Key_U),
         &EditorWindow::mnuUnderline},
        {K::Item,
         "mnuFormat",
         "mnuLeft",
         "Left",
         QKeySequence(Qt::CTRL | Qt::Key_L),
         &EditorWindow::mnuLeft},
        {K::Item,
         "mnuFormat",
         "mnuCenter",
         "Center",
         QKeySequence(Qt::CTRL | Qt::Key_C),
         &EditorWindow::mnuCenter},
        {K::Item,
         "mnuFormat",
         "mnuRight",
         "Right",
         QKeySequence(Qt::CTRL | Qt::Key_R),
         &EditorWindow::mnuRight},
        {K::Item, {}, "mnuspell", "&Spell Check", {}, &EditorWindow::mnuspell},
    };
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
}

void buildMenuBar(QMenuBar *menuBar, EditorWindow &window, const std::vector<MenuRow> &rows)
{
    std::map<QString, QMenu *> menus;
    for (const MenuRow &row : rows) {
        if (row.kind == MenuRowKind::Title) {
            QMenu *menu = menuBar->addMenu(row.caption);
            menu->setObjectName(row.name);
            menus[row.name] = menu;
            continue;
        }
        auto *action = new QAction(row.caption, menuBar);
        action->setObjectName(row.name);
        action->setShortcut(row.shortcut);
        if (row.command) {
            QObject::connect(action,
                             &QAction::triggered,
                             &window,
                             [&window, command = row.command] { command(window); });
        }
        if (row.parent.isEmpty())
            menuBar->addAction(action);
        else
            menus.at(row.parent)->addAction(action);
    }
}

} // namespace editor

/*
 * Edits a toolbar through two lists, one of the buttons that can be added and one of those placed.
 * Each edit copies the toolbar's arrangement, a list of keys whose entry n is taken to be row n of
 * the current list, changes the copy and hands it to apply. That sets it on the toolbar and has
 * refill rebuild both lists from what the toolbar then holds. Selections are carried across as row
 * numbers, because the items are destroyed in the rebuild.
 */
#include "platform/toolbar/toolbar_customize_dialog.h"

#include "platform/toolbar/image_list.h"
#include "platform/toolbar/toolbar.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

namespace {

// Where an item keeps its button's key, which addSelected puts into the arrangement; the separator
// entry keeps a null string.
constexpr int KeyRole = Qt::UserRole;

// A list reads no name from its label, so it is given one for screen readers.
QListWidget *newList(const QString &name,
                     const QString &accessibleName,
                     const QString &description,
                     const Toolbar &toolbar,
                     QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setAccessibleName(accessibleName);
    list->setAccessibleDescription(description);
    // A toolbar may have no image list, and the view then keeps its default icon size.
    if (const ImageList *images = toolbar.imageList())
        list->setIconSize(images->imageSize());
    list->setMinimumSize(220, 260);
    return list;
}

QPushButton *
newButton(const QString &name, const QString &caption, const QString &description, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAccessibleDescription(description);
    // A push button in a dialog is auto-default unless told otherwise, and would become the
    // default on taking the focus. Turning that off leaves Close as the one default button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

ToolbarCustomizeDialog::ToolbarCustomizeDialog(Toolbar &toolbar, QWidget *parent)
    : QDialog(parent)
    , m_toolbar(toolbar)
{
    setObjectName("ToolbarCustomizeDialog");
    setWindowTitle("Customize Toolbar");
    setModal(true);

    m_available = newList("availableButtons",
                          "Available toolbar buttons",
                          "Buttons that can be added to the toolbar",
                          toolbar,
                          this);
    m_current = newList("currentButtons",
                        "Current toolbar buttons",
                        "The toolbar's buttons from the left",
                        toolbar,
                        this);
    m_add = newButton("add", "&Add ->", "Add the chosen button to the toolbar", this);
    m_remove = newButton("remove", "<- &Remove", "Take the chosen button off the toolbar", this);
    m_moveUp = newButton("moveUp", "Move &Up", "Move the chosen button to the left", this);
    m_moveDown = newButton("moveDown", "Move &Down", "Move the chosen button to the right", this);
    QPushButton *resetButton
        = newButton("reset", "R&eset", "Put back the toolbar's own buttons", this);
    QPushButton *closeButton
        = newButton("close", "&Close", "Close the dialog, keeping the toolbar as it is", this);
    closeButton->setDefault(true);

    auto *availableLabel = new QLabel("A&vailable toolbar buttons:", this);
    // A list has no mnemonic of its own; through the buddy, Alt+V on the label moves the focus to
    // it.
    availableLabel->setBuddy(m_available);
    auto *currentLabel = new QLabel("Current toolbar b&uttons:", this);
    currentLabel->setBuddy(m_current);

    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(m_add);
    middle->addWidget(m_remove);
    middle->addStretch();
    auto *side = new QVBoxLayout;
    side->addWidget(closeButton);
    side->addWidget(resetButton);
    side->addStretch();
    side->addWidget(m_moveUp);
    side->addWidget(m_moveDown);

    auto *grid = new QGridLayout(this);
    grid->addWidget(availableLabel, 0, 0);
    grid->addWidget(currentLabel, 0, 2);
    grid->addWidget(m_available, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(m_current, 1, 2);
    grid->addLayout(side, 1, 3);

    connect(m_add, &QPushButton::clicked, this, &ToolbarCustomizeDialog::addSelected);
    connect(m_remove, &QPushButton::clicked, this, &ToolbarCustomizeDialog::removeSelected);
    connect(m_moveUp, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(m_moveDown, &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(resetButton, &QPushButton::clicked, this, &ToolbarCustomizeDialog::reset);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(
        m_available, &QListWidget::itemDoubleClicked, this, &ToolbarCustomizeDialog::addSelected);
    connect(
        m_current, &QListWidget::itemDoubleClicked, this, &ToolbarCustomizeDialog::removeSelected);
    // Rebuilding a list changes its current row too, so updateButtons can run in the middle of
    // refill. It only reads rows and counts and sets enabled flags, so refill's own call at the
    // end settles the result.
    connect(
        m_available, &QListWidget::currentRowChanged, this, &ToolbarCustomizeDialog::updateButtons);
    connect(
        m_current, &QListWidget::currentRowChanged, this, &ToolbarCustomizeDialog::updateButtons);

    refill(0, 0);
}

void ToolbarCustomizeDialog::addSelected()
{
    const QListWidgetItem *item = m_available->currentItem();
    if (!item)
        return;
    QStringList arrangement = m_toolbar.arrangement();
    // After the current button, so that several additions line up in the order they were made.
    const int at
        = m_current->currentRow() < 0 ? int(arrangement.size()) : m_current->currentRow() + 1;
    // With row 1 current, the new key goes in at 2 and is selected, so the next addition goes in
    // at 3; with no current row it goes to the end. The key is copied out here, before apply
    // clears the list that owns the item.
    arrangement.insert(at, item->data(KeyRole).toString());
    apply(arrangement, at);
}

void ToolbarCustomizeDialog::removeSelected()
{
    const int row = m_current->currentRow();
    if (row < 0)
        return;
    QStringList arrangement = m_toolbar.arrangement();
    arrangement.removeAt(row);
    // The same row now holds the button that followed the removed one, so repeated removals work
    // along the toolbar. After removing row 2 of three, refill lowers the selection to row 1.
    apply(arrangement, row);
}

void ToolbarCustomizeDialog::moveSelected(int step)
{
    const int row = m_current->currentRow();
    QStringList arrangement = m_toolbar.arrangement();
    // swapItemsAt needs both positions inside the list. Row 0 with a step of -1 gives -1, and row
    // 2 of three with a step of 1 gives 3; both leave the toolbar untouched.
    if (row < 0 || row + step < 0 || row + step >= arrangement.size())
        return;
    arrangement.swapItemsAt(row, row + step);
    apply(arrangement, row + step);
}

void ToolbarCustomizeDialog::reset()
{
    apply(m_toolbar.builtInArrangement(), 0);
}

void ToolbarCustomizeDialog::apply(const QStringList &arrangement, int currentRow)
{
    // Read before refill clears the list. When the button at row 2 is added to the toolbar, the
    // entry after it moves up to row 2 and is selected next.
    const int availableRow = m_available->currentRow();
    m_toolbar.setArrangement(arrangement);
    refill(availableRow, currentRow);
}

void ToolbarCustomizeDialog::refill(int availableRow, int currentRow)
{
    // A blank picture keeps the separator's text in line with the descriptions.
    QPixmap blank(m_current->iconSize());
    // A new pixmap's content is undefined until it is filled.
    blank.fill(Qt::transparent);
    const auto addEntry = [&blank](QListWidget *list, const ToolbarButton *button) {
        // An item constructed with a list adds itself to that list, which owns it from then on and
        // deletes it in clear.
        auto *item = button ? new QListWidgetItem(button->icon(), button->Description(), list)
                            : new QListWidgetItem(QIcon(blank), "Separator", list);
        item->setData(KeyRole, button ? button->Key() : QString());
    };

    m_available->clear();
    // This entry is there whatever the toolbar holds, so the list is never empty and the clamp
    // below gets an upper bound of at least 0, as std::clamp requires.
    addEntry(m_available, nullptr);
    for (const ToolbarButton *button : m_toolbar.keyedButtons()) {
        if (!m_toolbar.placedButtons().contains(button))
            addEntry(m_available, button);
    }
    m_current->clear();
    // A placed separator is a button as well; passing null gives it the blank picture and the
    // fixed text. Each placed button gets one entry, which keeps the rows in step with the
    // arrangement.
    for (const ToolbarButton *button : m_toolbar.placedButtons())
        addEntry(m_current, button->Style() == ButtonStyle::Separator ? nullptr : button);

    m_available->setCurrentRow(std::clamp(availableRow, 0, m_available->count() - 1));
    // On an empty toolbar the count is 0, and row -1 means no selection.
    m_current->setCurrentRow(std::min(currentRow, m_current->count() - 1));
    // Called directly because a row that stays at -1 sends no signal.
    updateButtons();
}

void ToolbarCustomizeDialog::updateButtons()
{
    const int row = m_current->currentRow();
    m_add->setEnabled(m_available->currentRow() >= 0);
    m_remove->setEnabled(row >= 0);
    // Of three entries, row 0 can only move down, row 1 both ways and row 2 only up; at row -1
    // both buttons are off.
    m_moveUp->setEnabled(row > 0);
    m_moveDown->setEnabled(row >= 0 && row < m_current->count() - 1);
}

} // namespace platform

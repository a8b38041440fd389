/*
 * Builds a grid of checkable swatches from Qt's standard colours and keeps the chosen one as a
 * colour reference. A click changes m_color at once, not on OK, so a caller has to look at the
 * dialog's result before it takes the colour.
 */
#include "platform/dialogs/color_dialog.h"

#include "platform/dialogs/ok_cancel_buttons.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform {

namespace {

constexpr int Rows = 6;
constexpr QSize CellSize(22, 18);

quint32 toColorReference(QColor color)
{
    // Red 255, green 128 and blue 0 give 0x0080ff.
    return quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16;
}

QIcon swatch(QColor color)
{
    QPixmap pixmap(CellSize);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    // An outline one pixel wide is drawn a pixel beyond the rectangle's width and height, so it is
    // shrunk to keep the right and bottom edges inside the pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

} // namespace

// The top byte is masked off, since the swatches' references have none and would otherwise not
// match.
ColorDialog::ColorDialog(quint32 colorReference, QWidget *parent)
    : QDialog(parent)
    , m_color(colorReference & 0xffffff)
{
    setObjectName("colorDialog");
    setWindowTitle("Color");

    // Qt's own basic palette, laid out as QColorDialog lays it out: column by column.
    auto *grid = new QGridLayout;
    grid->setSpacing(4);
    m_cells = new QButtonGroup(this);
    for (int index = 0; index < BasicColorCount; ++index) {
        const QColor color = QColorDialog::standardColor(index);
        auto *cell = new QToolButton(this);
        cell->setObjectName(QString("basicColor%1").arg(index));
        cell->setCheckable(true);
        cell->setAutoRaise(true);
        cell->setIcon(swatch(color));
        cell->setIconSize(CellSize);
        cell->setToolTip(color.name());
        cell->setAccessibleName(color.name());
        cell->setChecked(toColorReference(color) == m_color);
        m_cells->addButton(cell, index);
        // Six cells fill a column before the next begins: index 7 lands in row 1, column 1.
        grid->addWidget(cell, index % Rows, index / Rows);
    }
    m_cells->setExclusive(true);
    // Checking a cell from code does not emit idClicked, so marking the current colour leaves
    // m_color alone.
    connect(m_cells, &QButtonGroup::idClicked, this, [this](int index) {
        m_color = toColorReference(QColorDialog::standardColor(index));
    });

    QDialogButtonBox *buttons = okCancelButtons(this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // There is no checked cell when the current colour is not a basic one.
    if (QAbstractButton *current = m_cells->checkedButton())
        current->setFocus();
}

} // namespace platform

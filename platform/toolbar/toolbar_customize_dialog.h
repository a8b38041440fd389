#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace platform {

class Toolbar;

// The customize dialog of a Toolbar: the buttons not on the toolbar and the ones on it, each
// listed by its description with its picture. Every change shows on the toolbar at once, so Close
// is the only way out. The separator entry of the available list can be added any number of times.
class ToolbarCustomizeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ToolbarCustomizeDialog(Toolbar &toolbar, QWidget *parent = nullptr);

private:
    void addSelected();
    void removeSelected();
    void moveSelected(int step);
    void reset();
    // Applies arrangement to the toolbar and refills both lists, currentRow selected.
    void apply(const QStringList &arrangement, int currentRow);
    // Lists what the toolbar holds now; rows past the end select the last entry.
    void refill(int availableRow, int currentRow);
    void updateButtons();

    Toolbar &m_toolbar;
    QListWidget *m_available = nullptr;
    QListWidget *m_current = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_moveUp = nullptr;
    QPushButton *m_moveDown = nullptr;
};

} // namespace platform

#pragma once

#include <QLayout>
#include <QList>

namespace platform {

// Lays its items out left to right in rows of one height, starting a new row where the next item
// would pass the right edge; each item is centred in its row. Rows are the row height given, or as
// high as the tallest item where that is more. Its height for a width is the number of rows times
// the row height, never less than one row.
class FlowLayout : public QLayout
{
    Q_OBJECT

public:
    explicit FlowLayout(QWidget *parent = nullptr);
    ~FlowLayout() override;

    void setRowHeight(int pixels);

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    int effectiveRowHeight() const;
    // Places the items in rect (only measures when apply is false) and returns the height used.
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_rowHeight = 0;
};

} // namespace platform

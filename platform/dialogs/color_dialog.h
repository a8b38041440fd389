#pragma once

#include <QDialog>

class QButtonGroup;

namespace platform {

// The colour dialog: the 48 basic colours as a grid with the current one marked, OK and Cancel.
// No custom-colour part, which QColorDialog cannot hide.
class ColorDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int BasicColorCount = 48;

    // colorReference: red in the lowest byte. A colour that is not a basic one is kept until
    // another is picked.
    explicit ColorDialog(quint32 colorReference, QWidget *parent = nullptr);

    quint32 colorReference() const { return m_color; }

private:
    quint32 m_color = 0;
    QButtonGroup *m_cells = nullptr;
};

} // namespace platform

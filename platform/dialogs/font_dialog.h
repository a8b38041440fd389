#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform {

// The font dialog: the fonts fontconfig offers, their styles, a size list and box, a sample, OK and
// Cancel. No effects section (colour, underline, strikeout), which QFontDialog cannot hide. The
// style list is there to be seen; only the name and the size are read from the dialog.
class FontDialog : public QDialog
{
    Q_OBJECT

public:
    FontDialog(const QString &family, float pointSize, QWidget *parent = nullptr);

    QString family() const;
    float pointSize() const;

private:
    QLabel *caption(const QString &text, QWidget *buddy);
    void showStylesOf(const QString &family);
    void sizeTyped(const QString &text);
    // Also enables OK only for a family and a valid size.
    void updateSample();

    QListWidget *m_families = nullptr;
    QListWidget *m_styles = nullptr;
    QListWidget *m_sizes = nullptr;
    QLineEdit *m_size = nullptr;
    QLabel *m_sample = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace platform

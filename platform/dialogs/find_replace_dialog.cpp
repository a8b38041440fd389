/*
 * Builds the whole Find or Replace form in the constructor, from a record that gives the texts,
 * the check marks and which options are disabled or hidden. Controls that a caller may want to
 * read or hook are entered by addItem in one map under their numeric identifiers, and GetDlgItem
 * finds them there. The record is only read while the form is built: what the user changes stays
 * in the controls.
 */
#include "platform/dialogs/find_replace_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <vector>

namespace platform {

namespace {

// The "&" in the text marks a shortcut letter that moves the focus to the buddy: Alt+N reaches the
// Find what box.
QLabel *buddyLabel(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(buddy);
    return label;
}

} // namespace

FindReplaceDialog::FindReplaceDialog(Kind kind, const FindReplaceRecord &record, QWidget *owner)
    : QDialog(owner)
    , m_kind(kind)
{
    const bool replace = kind == Kind::Replace;
    setObjectName(replace ? "ReplaceDialog" : "FindDialog");
    setWindowTitle(replace ? "Replace" : "Find");
    setModal(false);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Controls and layouts are made without a parent. Installing the outermost layout on the
    // dialog, near the end, hands them all to it, so each must end up in a layout.
    auto *findWhat = new QLineEdit;
    findWhat->setMaxLength(MaxTextLength);
    // A longer text in the record is cut to its first 49 characters.
    findWhat->setText(record.findWhat);
    addItem(edt1, findWhat, "edt1", "The text to search for");

    auto *fields = new QGridLayout;
    fields->addWidget(buddyLabel("Fi&nd what:", findWhat), 0, 0);
    fields->addWidget(findWhat, 0, 1);
    if (replace) {
        auto *replaceWith = new QLineEdit;
        replaceWith->setMaxLength(MaxTextLength);
        replaceWith->setText(record.replaceWith);
        addItem(edt2, replaceWith, "edt2", "The text that takes the place of each match");
        fields->addWidget(buddyLabel("Re&place with:", replaceWith), 1, 0);
        fields->addWidget(replaceWith, 1, 1);
    }

    // State and availability come from separate bits and combine freely: 0x1002 (WholeWord and
    // NoWholeWord) gives a box that is checked but grey.
    const FindReplaceFlags flags = record.flags;
    auto *wholeWord = new QCheckBox("Match &whole word only");
    wholeWord->setChecked(flags.testFlag(FindReplaceFlag::WholeWord));
    wholeWord->setEnabled(!flags.testFlag(FindReplaceFlag::NoWholeWord));
    wholeWord->setHidden(flags.testFlag(FindReplaceFlag::HideWholeWord));
    addItem(chx1, wholeWord, "chx1", "Match only whole words, not parts of longer ones");
    auto *matchCase = new QCheckBox("Match &case");
    matchCase->setChecked(flags.testFlag(FindReplaceFlag::MatchCase));
    matchCase->setEnabled(!flags.testFlag(FindReplaceFlag::NoMatchCase));
    matchCase->setHidden(flags.testFlag(FindReplaceFlag::HideMatchCase));
    addItem(chx2, matchCase, "chx2", "Match capital and small letters exactly");

    auto *options = new QVBoxLayout;
    options->addWidget(wholeWord);
    options->addWidget(matchCase);
    options->addStretch();
    auto *lower = new QHBoxLayout;
    lower->addLayout(options);
    // Only Find has a direction. Up is what a record without the Down flag opens on.
    if (!replace) {
        auto *direction = new QGroupBox("Direction");
        auto *up = new QRadioButton("&Up");
        auto *down = new QRadioButton("&Down");
        (flags.testFlag(FindReplaceFlag::Down) ? down : up)->setChecked(true);
        // Sharing the group box as parent is what makes the two radio buttons exclude each other.
        auto *directionLayout = new QHBoxLayout(direction);
        directionLayout->addWidget(up);
        directionLayout->addWidget(down);
        // Disabling the group disables both radio buttons in it; GetDlgItem still returns them.
        direction->setEnabled(!flags.testFlag(FindReplaceFlag::NoUpDown));
        direction->setHidden(flags.testFlag(FindReplaceFlag::HideUpDown));
        addItem(rad1, up, "rad1", "Search towards the start of the document");
        addItem(rad2, down, "rad2", "Search towards the end of the document");
        lower->addWidget(direction);
    }

    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(lower);

    auto *buttons = new QVBoxLayout;
    // The buttons stand in the column in the order of these calls.
    const auto addButton =
        [&](int id, const QString &caption, const QString &objectName, const QString &description) {
            auto *button = new QPushButton(caption);
            addItem(id, button, objectName, description);
            buttons->addWidget(button);
            return button;
        };
    QPushButton *findNext
        = addButton(IDOK, "&Find Next", "IDOK", "Find the next match after the selection");
    // Enter in an edit box presses Find Next.
    findNext->setDefault(true);
    // Replace and Replace All join this list in the Replace dialog; Cancel stays out, so it works
    // with an empty box too.
    std::vector<QPushButton *> needFindText = {findNext};
    if (replace) {
        needFindText.push_back(
            addButton(psh1, "&Replace", "psh1", "Replace the selected match and find the next"));
        needFindText.push_back(
            addButton(psh2, "Replace &All", "psh2", "Replace every match after the selection"));
    }
    QPushButton *cancel = addButton(IDCANCEL, "Cancel", "IDCANCEL", "Close the dialog");
    buttons->addStretch();
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // As in the standard dialogs, there is nothing to search for while Find what is empty.
    const auto enableButtons = [needFindText](const QString &text) {
        for (QPushButton *button : needFindText)
            button->setEnabled(!text.isEmpty());
    };
    // The text was set before the connection exists, so the first state is applied by hand. The
    // lambda holds its own copy of the button list, because it is called long after the
    // constructor's locals are gone.
    enableButtons(findWhat->text());
    connect(findWhat, &QLineEdit::textChanged, this, enableButtons);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    // The dialog keeps to its layout's size and cannot be resized, so the minimum width set next
    // decides how wide the edit boxes are.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    findWhat->setMinimumWidth(fontMetrics().averageCharWidth() * 30);
    findWhat->setFocus();
}

// The result depends on the kind: edt2 is null in a Find dialog, rad1 in a Replace dialog. The
// dialog owns the control, so the pointer must not outlive it.
QWidget *FindReplaceDialog::GetDlgItem(int id) const
{
    const auto it = m_items.find(id);
    return it == m_items.end() ? nullptr : it->second;
}

// The map holds plain pointers and owns nothing. An identifier used twice would keep only the
// later control.
void FindReplaceDialog::addItem(int id,
                                QWidget *item,
                                const QString &objectName,
                                const QString &description)
{
    item->setObjectName(objectName);
    item->setAccessibleDescription(description);
    m_items[id] = item;
}

} // namespace platform

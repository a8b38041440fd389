#pragma once

#include <QDialog>
#include <QFlags>
#include <QString>

#include <map>

namespace platform {

// Identifiers of the dialogs' controls, as the standard Find and Replace dialogs number them.
constexpr int IDOK = 1;     // Find Next
constexpr int IDCANCEL = 2; // Cancel
constexpr int psh1 = 1024;  // Replace
constexpr int psh2 = 1025;  // Replace All
constexpr int chx1 = 1040;  // Match whole word only
constexpr int chx2 = 1041;  // Match case
constexpr int rad1 = 1056;  // Up
constexpr int rad2 = 1057;  // Down
constexpr int edt1 = 1152;  // Find what
constexpr int edt2 = 1153;  // Replace with

// The initial state flags of the standard dialogs that this one honours.
enum class FindReplaceFlag : unsigned {
    Down = 0x1,
    WholeWord = 0x2,
    MatchCase = 0x4,
    NoUpDown = 0x400,
    NoMatchCase = 0x800,
    NoWholeWord = 0x1000,
    HideUpDown = 0x4000,
    HideMatchCase = 0x8000,
    HideWholeWord = 0x10000,
};
Q_DECLARE_FLAGS(FindReplaceFlags, FindReplaceFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(FindReplaceFlags)

// What a dialog is opened with.
struct FindReplaceRecord
{
    QString findWhat;
    QString replaceWith;
    FindReplaceFlags flags;
};

// The Find or the Replace dialog: a modeless input form laid out as users know the standard ones.
// Its buttons do nothing by themselves but Cancel, which closes it; whoever opens it hooks the
// others. Both edit boxes take at most 49 characters.
class FindReplaceDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Kind { Find, Replace };

    static constexpr int MaxTextLength = 49;

    FindReplaceDialog(Kind kind, const FindReplaceRecord &record, QWidget *owner);

    Kind kind() const { return m_kind; }

    // The control with that identifier, or nullptr when this dialog has none.
    QWidget *GetDlgItem(int id) const;

private:
    // The description is what a screen reader says of the item beside its name.
    void addItem(int id, QWidget *item, const QString &objectName, const QString &description);

    Kind m_kind = Kind::Find;
    std::map<int, QWidget *> m_items;
};

} // namespace platform

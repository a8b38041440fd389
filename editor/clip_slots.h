#pragma once

#include "editor/menu_table.h"

#include <QObject>
#include <QString>

#include <array>

class QAction;

namespace platform {
class RichTextBox;
}

namespace editor {

// The nine numbered clip slots of the File menu: Copy N keeps the selected text in slot N and
// shows it in the caption of Paste N; Paste N appends it to the end of the document. Independent
// of the system clipboard; lost when the program ends.
class ClipSlots : public QObject
{
    Q_OBJECT

public:
    static constexpr int Count = 9;

    // The paste items are found in menuActions by their names, mnupaste1 ... mnupaste9.
    ClipSlots(platform::RichTextBox *text1, const MenuActions &menuActions, QObject *parent);

    // slot counts from 1.
    void copy(int slot);
    void paste(int slot);
    QString text(int slot) const;

    // What a menu caption can show of a slot's text: its start, with "&", line breaks and tabs
    // drawn as themselves.
    static QString caption(const QString &slotText);

private:
    platform::RichTextBox *m_text1 = nullptr;
    // Text2 ... Text10: the slots' texts.
    std::array<QString, Count> m_stores{};
    std::array<QAction *, Count> m_pasteItems{};
};

} // namespace editor

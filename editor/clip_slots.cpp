#include "editor/clip_slots.h"

#include "platform/control/rich_text_box.h"

#include <QAction>
#include <QMenu>

namespace editor {

namespace {

// A caption holding a copied page whole would make the menu wider than the screen.
constexpr int CaptionCharacters = 60;
constexpr int ToolTipCharacters = 1000;

// At most count UTF-16 units of text, never splitting a surrogate pair, with "…" when cut.
QString shortened(const QString &text, int count)
{
    if (text.size() <= count)
        return text;
    if (text.at(count - 1).isHighSurrogate())
        --count;
    return text.left(count) + QChar(0x2026);
}

} // namespace

ClipSlots::ClipSlots(platform::RichTextBox *text1, const MenuActions &menuActions, QObject *parent)
    : QObject(parent)
    , m_text1(text1)
{
    for (int index = 0; index < Count; ++index) {
        m_pasteItems[index] = menuActions.at(QString("mnupaste%1").arg(index + 1));
        for (QObject *menu : m_pasteItems[index]->associatedObjects()) {
            if (auto *fileMenu = qobject_cast<QMenu *>(menu))
                fileMenu->setToolTipsVisible(true);
        }
    }
}

QString ClipSlots::text(int slot) const
{
    return m_stores.at(slot - 1);
}

QString ClipSlots::caption(const QString &slotText)
{
    QString shown = shortened(slotText, CaptionCharacters);
    shown.replace(u'&', QStringLiteral("&&"));
    shown.replace(u'\n', QChar(0x23CE));
    shown.replace(u'\t', QChar(0x2192));
    return QStringLiteral("Past - ") + shown;
}

void ClipSlots::copy(int slot)
{
    const QString selected = m_text1->SelText();
    m_stores.at(slot - 1) = selected;
    QAction *pasteItem = m_pasteItems.at(slot - 1);
    pasteItem->setText(caption(selected));
    // The tool tip shows the slot as typed: plain text, never markup.
    pasteItem->setToolTip(
        selected.isEmpty()
            ? QString()
            : Qt::convertFromPlainText(shortened(selected, ToolTipCharacters), Qt::WhiteSpacePre));
}

void ClipSlots::paste(int slot)
{
    m_text1->appendPlainText(text(slot));
}

} // namespace editor

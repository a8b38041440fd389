/*
 * Converts between a text box and a one-line drawing of its text and selection, so tests can write
 * and compare both in a single string.
 */
#include "support/drawn_document.h"

#include "platform/control/rich_text_box.h"

namespace testsupport {

void setDrawnDocument(platform::RichTextBox &box, const QString &drawn)
{
    QString text = drawn;
    int start = 0;
    int length = 0;
    if (const qsizetype caret = text.indexOf(u'|'); caret >= 0) {
        text.remove(caret, 1);
        start = int(caret);
    } else if (const qsizetype open = text.indexOf(u'['); open >= 0) {
        text.remove(open, 1);
        // The opening mark is already gone, so close is the selection's end in the final text:
        // "the [cat] sat" gives open 4, close 7 and length 3.
        const qsizetype close = text.indexOf(u']', open);
        text.remove(close, 1);
        start = int(open);
        length = int(close - open);
    }
    // The text goes in first because the selection offsets refer to it.
    box.setText(text);
    box.setSelStart(start);
    box.setSelLength(length);
}

QString drawnDocument(const platform::RichTextBox &box)
{
    QString text = box.Text();
    const int start = box.SelStart();
    const int length = box.SelLength();
    if (length == 0)
        return text.insert(start, u'|');
    // The closing mark is inserted first, since inserting at start would shift the end by one.
    return text.insert(start + length, u']').insert(start, u'[');
}

} // namespace testsupport

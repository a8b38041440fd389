#include "platform/control/document_in_parts.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>

namespace platform {

namespace {

bool inTable(const QTextBlock &block)
{
    return QTextCursor(block).currentTable() != nullptr;
}

// Where the part from `from` ends: the start of the first paragraph at or after `from` and some
// characters that neither it nor the one before stands in a table, and that is no list item, else
// the end. Qt's copy of a part that starts with a list item starts it with an empty item of its
// own, where the paragraph it copies into is none.
int partEnd(const QTextDocument &staging, int from)
{
    const int end = staging.characterCount() - 1;
    for (QTextBlock block = staging.findBlock(from + int(rtf::PartCharacters));
         block.isValid() && block.position() < end;
         block = block.next()) {
        if (block.position() > from && !block.textList() && !inTable(block)
            && !inTable(block.previous()))
            return block.position();
    }
    return end;
}

// Each part's copy gives the lists it holds new list objects: the paragraphs that one list of
// staging held go into the first list made of it, as a single copy puts them. Staging's first
// paragraph joins the one at first, and each after it makes a paragraph of its own.
void joinSplitLists(const QTextDocument &staging, QTextBlock inserted)
{
    QHash<const QTextList *, QTextList *> joined;
    for (QTextBlock block = staging.begin(); block.isValid() && inserted.isValid();
         block = block.next(), inserted = inserted.next()) {
        const QTextList *list = block.textList();
        QTextList *made = inserted.textList();
        if (!list || !made)
            continue;
        QTextList *&first = joined[list];
        if (!first)
            first = made;
        else if (made != first)
            first->add(inserted);
    }
}

} // namespace

void insertDocumentInParts(QTextCursor &cursor,
                           const QTextDocument &staging,
                           const rtf::BetweenParts &betweenParts)
{
    const int end = staging.characterCount() - 1;
    const int firstNumber = cursor.blockNumber();
    QTextCursor part(const_cast<QTextDocument *>(&staging));
    int parts = 0;
    for (int from = 0; from < end || parts == 0; ++parts) {
        if (parts > 0 && betweenParts)
            betweenParts(double(from) / double(end));
        const int to = partEnd(staging, from);
        part.setPosition(from);
        part.setPosition(to, QTextCursor::KeepAnchor);
        cursor.insertFragment(QTextDocumentFragment(part));
        from = to;
    }
    if (parts > 1)
        joinSplitLists(staging, cursor.document()->findBlockByNumber(firstNumber));
}

} // namespace platform

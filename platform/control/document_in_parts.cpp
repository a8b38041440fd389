#include "platform/control/document_in_parts.h"

#include <QHash>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>

#include <functional>
#include <utility>
#include <vector>

namespace platform {

namespace {

bool inTable(const QTextBlock &block)
{
    return QTextCursor(block).currentTable() != nullptr;
}

// Where the part from `from` ends: at the start of the first paragraph at or after `from` and some
// characters that neither it nor the one before stands in a table, else the end. Before a list
// item the part ends before the paragraph break that starts it, so that the next part starts with
// that break: Qt's copy of a part that starts with the item itself starts it with an empty item of
// its own, where the paragraph it copies into is none.
int partEnd(const QTextDocument &staging, int from)
{
    const int end = staging.characterCount() - 1;
    for (QTextBlock block = staging.findBlock(from + int(rtf::PartCharacters));
         block.isValid() && block.position() < end;
         block = block.next()) {
        if (inTable(block) || inTable(block.previous()))
            continue;
        const int at = block.textList() ? block.position() - 1 : block.position();
        if (at > from)
            return at;
    }
    return end;
}

// Each part's copy gives the lists it holds new list objects: the paragraphs that one list of
// staging held go into the first list made of it, as a single copy puts them. Staging's first
// paragraph may have joined the one the insertion began in, which then keeps its own list.
class ListJoin
{
public:
    ListJoin(const QTextDocument &staging, const QTextCursor &cursor)
        : m_staging(staging)
        , m_startNumber(cursor.blockNumber())
        , m_listJoined(cursor.currentList())
    {}

    // After the part [from, to) went in at cursor, whose paragraph then holds the part's last.
    // Qt marks every paragraph of a list changed as each joins it, so joining a long list takes
    // time in the square of its length (13 s for 20,000 items; Qt's own paste of it takes 24 s):
    // betweenJoins runs after every JoinsBetween joins.
    void
    joinPart(int from, int to, const QTextCursor &cursor, const std::function<void()> &betweenJoins)
    {
        QTextBlock last = m_staging.findBlock(to);
        QTextBlock inserted = cursor.block();
        if (to < m_staging.characterCount() - 1 && last.position() == to) {
            last = last.previous();
            inserted = inserted.previous();
        }
        std::vector<std::pair<QTextBlock, QTextBlock>> pairs;
        const QTextBlock first = m_staging.findBlock(from);
        for (QTextBlock block = last; block.isValid() && inserted.isValid();
             block = block.previous(), inserted = inserted.previous()) {
            pairs.emplace_back(block, inserted);
            if (block == first)
                break;
        }
        for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
            const QTextList *list = it->first.textList();
            QTextList *made = it->second.textList();
            if (!list || !made || keepsItsList(it->first, it->second))
                continue;
            QTextList *&joined = m_joined[list];
            if (!joined) {
                joined = made;
            } else if (made != joined) {
                joined->add(it->second);
                if (++m_joins % JoinsBetween == 0 && betweenJoins)
                    betweenJoins();
            }
        }
    }

private:
    // At most some 50 ms at the end of a list of 20,000 items.
    static constexpr int JoinsBetween = 64;

    bool keepsItsList(const QTextBlock &block, const QTextBlock &inserted) const
    {
        return block == m_staging.begin() && inserted.blockNumber() == m_startNumber
               && inserted.textList() == m_listJoined;
    }

    const QTextDocument &m_staging;
    const int m_startNumber;
    const QPointer<QTextList> m_listJoined;
    QHash<const QTextList *, QTextList *> m_joined;
    int m_joins = 0;
};

} // namespace

void insertDocumentInParts(QTextCursor &cursor,
                           const QTextDocument &staging,
                           const rtf::BetweenParts &betweenParts)
{
    const int end = staging.characterCount() - 1;
    ListJoin lists(staging, cursor);
    QTextCursor part(const_cast<QTextDocument *>(&staging));
    for (int from = 0, parts = 0; from < end || parts == 0; ++parts) {
        const double share = double(from) / double(end);
        if (parts > 0 && betweenParts)
            betweenParts(share);
        const int to = partEnd(staging, from);
        part.setPosition(from);
        part.setPosition(to, QTextCursor::KeepAnchor);
        cursor.insertFragment(QTextDocumentFragment(part));
        lists.joinPart(from, to, cursor, [&] {
            if (betweenParts)
                betweenParts(share);
        });
        from = to;
    }
}

} // namespace platform

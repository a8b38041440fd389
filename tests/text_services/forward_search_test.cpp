/*
 * Compares ForwardSearch with a plain reference search on random texts that reach it in pieces of
 * a fixed size. Each data row seeds its own generator and builds 300 pairs of text and find text.
 * For each pair one ForwardSearch is asked from many positions in random order, and the answers of
 * find and matchesAt must equal those of the reference.
 */
#include "support/reference_search.h"
#include "support/test_support.h"
#include "text_services/forward_search.h"
#include "text_services/text_source.h"

#include <QRandomGenerator>
#include <QTest>

using testsupport::ReferenceQuery;
using text_services::ForwardSearch;
using text_services::SearchPattern;

namespace {

// The text handed out a few units at a time, so that pieces end inside surrogate pairs, between a
// word and its boundary and in the middle of matches.
class ChoppedText : public text_services::TextSource
{
public:
    ChoppedText(QString text, int pieceSize)
        : m_text(std::move(text))
        , m_pieceSize(pieceSize)
    {}

    // QString::mid shortens the piece near the end and gives an empty one at the end: "abcde" in
    // pieces of 2 yields "e" at 4 and "" at 5.
    QString piece(int position) const override { return m_text.mid(position, m_pieceSize); }

private:
    QString m_text;
    int m_pieceSize = 1;
};

} // namespace

class ForwardSearchTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void agreesWithLiteralSearchHoweverThePiecesFall_data()
    {
        QTest::addColumn<int>("pieceSize");
        QTest::addColumn<bool>("wholeWord");

        for (const int size : {1, 2, 5, 1000}) {
            for (const bool wholeWord : {false, true}) {
                const QString name
                    = QString("%1-unit pieces%2").arg(size).arg(wholeWord ? ", whole word" : "");
                QTest::newRow(qPrintable(name)) << size << wholeWord;
            }
        }
    }

    void agreesWithLiteralSearchHoweverThePiecesFall()
    {
        QFETCH(int, pieceSize);
        QFETCH(bool, wholeWord);

        // The seed differs from row to row, 2 and 3 for size 1, 10 and 11 for size 5, and is
        // fixed, so a failure comes back on the next run.
        QRandomGenerator random(quint32(pieceSize * 2 + int(wholeWord)));
        for (int round = 0; round < 300; ++round) {
            const QStringList pieces
                = testsupport::randomPieces(random, testsupport::searchAlphabet(), 30);
            const QString text = pieces.join(QString());
            const int n = int(text.size());
            QString findText = testsupport::randomPieces(random, testsupport::searchAlphabet(), 3)
                                   .join(QString());
            // About half the find texts are 1 to 3 neighbouring pieces of the text itself, so that
            // matches occur often enough; mid stops at the end of the list.
            if (!pieces.isEmpty() && random.bounded(2) == 0)
                findText = pieces.mid(random.bounded(int(pieces.size())), 1 + random.bounded(3))
                               .join(QString());
            const ReferenceQuery query{findText, wholeWord, random.bounded(2) == 0};
            const QString context = QString("\"%1\" in \"%2\"").arg(findText, text);

            const ChoppedText source(text, pieceSize);
            ForwardSearch search(source, SearchPattern(query.findText, wholeWord, query.matchCase));
            // One search asked in random order: it must reuse what it holds and read afresh
            // when asked behind it.
            for (int ask = 0; ask < 2 * n + 2; ++ask) {
                // The range 0 to n includes the end of the text, and an empty text is still asked
                // twice at 0.
                const int from = random.bounded(n + 1);
                QVERIFY2(search.find(from) == testsupport::referenceFind(text, from, query),
                         qPrintable(context + QString(" from %1").arg(from)));
                const int length = random.bounded(5);
                // Lengths 0 to 4 are cut to what is left of the text: with n = 6 and from = 5, a 4
                // becomes 1.
                QVERIFY2(search.matchesAt(from, std::min(length, n - from))
                             == testsupport::referenceIsMatch(
                                 text, from, std::min(length, n - from), query),
                         qPrintable(context + QString(" at %1").arg(from)));
            }
        }
    }
};

// No widget is used here, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(ForwardSearchTest)
#include "forward_search_test.moc"

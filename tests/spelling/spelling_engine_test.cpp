/*
 * Checks the word scanner against marked-up texts, and the Enchant engine against short word lists
 * and the user's language. A scanner row carries its own answer: the brackets in its name are
 * stripped to give both the text and the words that must be found. The engine factories hand back
 * either an engine or an error, so each test checks the result before using it. Qt Test runs
 * initTestCase first, which isolates the environment before an engine is made.
 */
#include "spelling/enchant_spelling_engine.h"
#include "spelling/word_scanner.h"
#include "support/spelling_test_support.h"
#include "support/test_support.h"

#include <QTest>

using spelling::EnchantSpellingEngine;
using spelling::WordScanner;
using spelling::WordSpan;

class SpellingEngineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void scannerFindsWordsOnly_data();
    void scannerFindsWordsOnly();
    void wordListChecksAndSuggests_data();
    void wordListChecksAndSuggests();
    void addedWordsPersistAndIgnoredOnesDoNot();
    void missingWordListIsReported();
    void userLanguageFallsBackToAmericanEnglish();
};

void SpellingEngineTest::initTestCase()
{
    testsupport::isolateTestEnvironment();
    testsupport::isolateEnchant();
}

void SpellingEngineTest::scannerFindsWordsOnly_data()
{
    // The row name is the text, with the words to check in brackets.
    QTest::addColumn<int>("from");
    QTest::newRow("[Teh] [cat] [sat].") << 0;
    // An apostrophe or hyphen between letters joins them into one word, while the next row shows
    // the same marks at a word's edge, or doubled as in a--b, left out.
    QTest::newRow("[don't] [don’t] [well-known] [rock’n’roll] [e‑mail]") << 0;
    QTest::newRow("'[quoted]' -[dash]- [end]- [a]--[b] [x]'") << 0;
    // A run of letters that also holds digits is passed over whole, so abc123 does not yield
    // "abc".
    QTest::newRow("3rd 42 abc123 1,000 4x4 [word] 12:30") << 0;
    QTest::newRow("www.exampel.com (http://exampel.org/pathh) joe@exampel.com, [then] [mail]@")
        << 0;
    QTest::newRow("<mailto:jo@exampel.com> ftp://hostt [and] www.x [more]") << 0;
    QTest::newRow("[café] [naïve] [Ελληνικά] [日本語]") << 0;
    // The scan starts at offset 2 of "word after", in the middle of a word, and must give the rest
    // of it, "rd", and then "after".
    QTest::newRow("wo[rd] [after]") << 2;
    QTest::newRow("… — 42 – 3.14 !?") << 0;
}

void SpellingEngineTest::scannerFindsWordsOnly()
{
    QFETCH(int, from);
    const QString marked = QString::fromUtf8(QTest::currentDataTag());
    QString text;
    std::vector<WordSpan> expected;
    // A bracket adds nothing to text, so text.size() is the offset of the next real character. In
    // "[Teh] [cat]" the first word opens at 0 and closes at 3, giving length 3, and the second
    // opens at 4.
    for (const QChar ch : marked) {
        if (ch == u'[')
            expected.push_back({int(text.size()), 0});
        else if (ch == u']')
            expected.back().length = int(text.size()) - expected.back().start;
        else
            text.append(ch);
    }

    WordScanner scanner(text, from);
    QStringList found;
    while (const std::optional<WordSpan> span = scanner.next())
        found.append(text.mid(span->start, span->length));
    QStringList wanted;
    for (const WordSpan &span : expected)
        wanted.append(text.mid(span.start, span.length));
    QCOMPARE(found, wanted);
}

void SpellingEngineTest::wordListChecksAndSuggests_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("firstSuggestion");
    QTest::newRow("world") << "world" << true << "world";
    QTest::newRow("World, capitalised at a sentence start") << "World" << true << "World";
    QTest::newRow("wrold") << "wrold" << false << "world";
    QTest::newRow("don’t, typographic apostrophe") << "don’t" << true << "don’t";
    QTest::newRow("dont’t, suggested with the same apostrophe") << "dont’t" << false << "don’t";
    QTest::newRow("xyzzy, nothing close") << "xyzzy" << false << "";
}

void SpellingEngineTest::wordListChecksAndSuggests()
{
    QFETCH(QString, word);
    QFETCH(bool, known);
    QFETCH(QString, firstSuggestion);
    const testsupport::FixedWordList words({"hello", "world", "don't"});
    const auto engine = EnchantSpellingEngine::forWordList(words.path());
    QVERIFY2(engine, qPrintable(engine.error()));
    QCOMPARE((*engine)->check(word), known);
    // value(0) gives an empty string when there are no suggestions, which is what the "xyzzy" row
    // expects. A known word must come back as its own first suggestion.
    QCOMPARE((*engine)->suggest(word).value(0), firstSuggestion);
}

void SpellingEngineTest::addedWordsPersistAndIgnoredOnesDoNot()
{
    // The inner block destroys the first engine before the file is read and a second engine opens
    // it. The added word must therefore reach the file, and the ignored one must be unknown again.
    const testsupport::FixedWordList words({"hello"});
    {
        const auto engine = EnchantSpellingEngine::forWordList(words.path());
        QVERIFY(engine);
        (*engine)->addToPersonalDictionary("Ostrel");
        (*engine)->ignoreForSession("Qwzx");
        QVERIFY((*engine)->check("Ostrel"));
        QVERIFY((*engine)->check("Qwzx"));
    }
    QCOMPARE(words.wordsOnFile(), QStringList({"hello", "Ostrel"}));
    const auto next = EnchantSpellingEngine::forWordList(words.path());
    QVERIFY(next);
    QVERIFY((*next)->check("Ostrel"));
    QVERIFY(!(*next)->check("Qwzx"));
}

void SpellingEngineTest::missingWordListIsReported()
{
    const auto engine = EnchantSpellingEngine::forWordList("/nonexistent/folder/words.pwl");
    QVERIFY(!engine);
    QVERIFY2(engine.error().contains("/nonexistent/folder/words.pwl"), qPrintable(engine.error()));
}

void SpellingEngineTest::userLanguageFallsBackToAmericanEnglish()
{
    // The tests run in the C locale, which names no language.
    const auto engine = EnchantSpellingEngine::forUserLanguage();
    QVERIFY2(engine, qPrintable(engine.error()));
    // This pair of spellings tells American from British English, so a fallback to the wrong
    // variant fails here.
    QVERIFY((*engine)->check("color"));
    QVERIFY(!(*engine)->check("colour"));
    QVERIFY((*engine)->suggest("wrold").contains("world"));
}

QTEST_MAIN(SpellingEngineTest)
#include "spelling_engine_test.moc"

// The control words' look-up against a plain search of the table: every word is found as itself,
// and names near one (a letter more or less, another last letter) only where the table has them.
#include "rtf/rtf_control_words.h"

#include <QTest>

#include <algorithm>
#include <string>

namespace {

// Takes the words of the control word table one by one, changes each as a Variant says, and looks
// the result up twice: with findControlWord and with a plain search. The two must return the same
// pointer, null included, so a wrong hit fails like a missed one.
enum class Variant { Itself, LetterMore, LetterLess, LastLetterChanged };

// Points into the table itself, so controlWords() has to return a view of lasting storage, not a
// container.
const rtf::ControlWord *searched(std::string_view name)
{
    const auto words = rtf::controlWords();
    const auto found = std::find_if(
        words.begin(), words.end(), [name](const auto &word) { return word.name == name; });
    return found != words.end() ? &*found : nullptr;
}

std::string variant(std::string_view name, Variant kind)
{
    std::string result(name);
    switch (kind) {
    case Variant::Itself:
        break;
    case Variant::LetterMore:
        result += 'a';
        break;
    case Variant::LetterLess:
        // A word of one letter leaves an empty name, which is looked up too.
        result.pop_back();
        break;
    case Variant::LastLetterChanged:
        // "par" becomes "pas"; z steps back to y, because the character after it is no letter.
        result.back() = result.back() == 'z' ? 'y' : char(result.back() + 1);
        break;
    }
    return result;
}

} // namespace

class ControlWordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lookUp_data()
    {
        QTest::addColumn<Variant>("kind");
        QTest::newRow("each word itself") << Variant::Itself;
        QTest::newRow("each word with a letter more") << Variant::LetterMore;
        QTest::newRow("each word without its last letter") << Variant::LetterLess;
        QTest::newRow("each word with its last letter changed") << Variant::LastLetterChanged;
    }

    void lookUp()
    {
        QFETCH(Variant, kind);
        for (const rtf::ControlWord &word : rtf::controlWords()) {
            const std::string name = variant(word.name, kind);
            // The view does not own its characters; name has to outlive the call.
            const rtf::ControlWord *found
                = rtf::findControlWord(QByteArrayView(name.data(), qsizetype(name.size())));
            if (found != searched(name))
                QFAIL(qPrintable(QStringLiteral("\"%1\" is looked up as \"%2\"")
                                     .arg(QString::fromStdString(name),
                                          found ? QString::fromStdString(std::string(found->name))
                                                : QStringLiteral("no word"))));
        }
    }
};

QTEST_GUILESS_MAIN(ControlWordsTest)
#include "control_words_test.moc"

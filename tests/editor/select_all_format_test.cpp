// Select All and Bold or Italic over documents other programs wrote, with the keys: every
// character takes the attribute and keeps each other property it had (hidden text stays hidden,
// a paragraph keeps its direction), and one Undo gives every character its format back.
#include "editor/editor_window.h"
#include "platform/control/rich_text_box.h"
#include "support/scripted_editor.h"
#include "support/test_support.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
#include <vector>

using testsupport::ScriptedEditor;

namespace {

// The character format of every position of the document but the last paragraph's end, a
// paragraph's end (its separator) as the paragraph after it reports it, and the paragraphs'
// formats, which hold their directions.
struct Formats
{
    std::vector<QTextCharFormat> characters;
    std::vector<QTextBlockFormat> paragraphs;
};

Formats formatsOf(const QTextDocument &document)
{
    Formats formats;
    formats.characters.resize(size_t(document.characterCount() - 1));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        formats.paragraphs.push_back(block.blockFormat());
        if (block.position() > 0)
            formats.characters[size_t(block.position() - 1)] = block.charFormat();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            for (int at = fragment.position(); at < fragment.position() + fragment.length(); ++at)
                formats.characters[size_t(at)] = fragment.charFormat();
        }
    }
    return formats;
}

// The first position whose format is not the one expected, with the properties that differ as
// "property: expected / found".
QString firstDifference(const std::vector<QTextCharFormat> &expected,
                        const std::vector<QTextCharFormat> &found)
{
    if (expected.size() != found.size())
        return QString("%1 characters, %2 expected").arg(found.size()).arg(expected.size());
    for (size_t at = 0; at < expected.size(); ++at) {
        if (expected[at] == found[at])
            continue;
        QStringList differences;
        const QMap<int, QVariant> want = expected[at].properties();
        const QMap<int, QVariant> have = found[at].properties();
        QList<int> keys = want.keys() + have.keys();
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        for (const int key : keys) {
            if (want.value(key) != have.value(key))
                differences += QString("0x%1: %2 / %3")
                                   .arg(key, 0, 16)
                                   .arg(want.value(key).toString(), have.value(key).toString());
        }
        return QString("at %1, %2").arg(at).arg(differences.join(", "));
    }
    return {};
}

} // namespace

class SelectAllFormatTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void everyCharacterTakesTheAttributeAndUndoGivesItsFormatBack_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("key");
        QTest::addColumn<QTextCharFormat>("attribute");
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        QTextCharFormat italic;
        italic.setFontItalic(true);
        // Hidden text, underline kinds, capitals, spacing and languages; Arabic in a paragraph
        // right to left, tables nested and notes; a table, lists, a link and a picture.
        for (const char *file : {"libreoffice/characters.rtf",
                                 "hand-written/structure-notes-and-arabic.rtf",
                                 "libreoffice/rich-structure.rtf"}) {
            QTest::addRow("Ctrl+B over %s", file) << file << int(Qt::Key_B) << bold;
            QTest::addRow("Ctrl+I over %s", file) << file << int(Qt::Key_I) << italic;
        }
    }

    void everyCharacterTakesTheAttributeAndUndoGivesItsFormatBack()
    {
        QFETCH(QString, file);
        QFETCH(int, key);
        QFETCH(QTextCharFormat, attribute);
        ScriptedEditor editor;
        platform::RichTextBox &text1 = editor.text1();
        editor.window->makeVisible();
        QVERIFY(QTest::qWaitForWindowActive(editor.window.get()));
        QVERIFY(text1.LoadFile(QStringLiteral(OSTREL_TEST_FIXTURES "/rtf/") + file,
                               platform::FileFormat::RichText));
        const QTextDocument &document = *text1.document();
        const Formats before = formatsOf(document);
        const QTextCharFormat firstParagraphs = document.begin().charFormat();
        const QString text = text1.Text();

        QTest::keyClick(&text1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&text1, Qt::Key(key), Qt::ControlModifier);
        std::vector<QTextCharFormat> expected = before.characters;
        for (QTextCharFormat &format : expected)
            format.merge(attribute);
        const Formats formatted = formatsOf(document);
        QCOMPARE(firstDifference(expected, formatted.characters), QString());
        QCOMPARE(formatted.paragraphs, before.paragraphs);
        QCOMPARE(document.begin().charFormat(), firstParagraphs);
        QCOMPARE(text1.Text(), text);

        QTest::keyClick(&text1, Qt::Key_Z, Qt::ControlModifier);
        const Formats undone = formatsOf(document);
        QCOMPARE(firstDifference(before.characters, undone.characters), QString());
        QCOMPARE(undone.paragraphs, before.paragraphs);
        QVERIFY(!document.isUndoAvailable());
    }
};

QTEST_MAIN(SelectAllFormatTest)
#include "select_all_format_test.moc"

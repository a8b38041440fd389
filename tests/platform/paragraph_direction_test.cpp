// A paragraph whose direction no file set follows its first strong character as the user types,
// pastes and deletes, as part of the edit: undo and redo take the direction back and forth with
// the text, and no step of its own is added. Each case is a document, the caret, and keys.
#include "platform/control/rich_text_box.h"
#include "support/test_support.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

using platform::RichTextBox;

namespace {

// In a script of keys, the text is typed as it stands; these stand for keys.
constexpr QChar enter = u'\n';
constexpr QChar backspace = u'\b';
constexpr QChar deleteKey = u'\x7f';
constexpr QChar selectAll = u'\x01'; // Ctrl+A
constexpr QChar paste = u'\x16';     // Ctrl+V

const QString hebrew = QString::fromUtf8("שלום");
const QString arabic = QString::fromUtf8("مرحبا");

void press(QWidget &target, QChar key)
{
    switch (key.unicode()) {
    case enter.unicode():
        QTest::keyClick(&target, Qt::Key_Return);
        break;
    case backspace.unicode():
        QTest::keyClick(&target, Qt::Key_Backspace);
        break;
    case deleteKey.unicode():
        QTest::keyClick(&target, Qt::Key_Delete);
        break;
    case selectAll.unicode():
        QTest::keyClick(&target, Qt::Key_A, Qt::ControlModifier);
        break;
    case paste.unicode():
        QTest::keyClick(&target, Qt::Key_V, Qt::ControlModifier);
        break;
    default:
        // A key of a Hebrew or Arabic keyboard: no Qt key code, only its text.
        QTest::sendKeyEvent(QTest::Click, &target, Qt::Key_unknown, QString(key), Qt::NoModifier);
        break;
    }
}

// "rtl" or "ltr" for each paragraph, as the layout lays it out.
QString directions(QTextDocument &document)
{
    QStringList result;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        document.documentLayout()->blockBoundingRect(block);
        result << (block.layout()->textOption().textDirection() == Qt::RightToLeft ? "rtl" : "ltr");
    }
    return result.join(' ');
}

} // namespace

class ParagraphDirectionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }

    void editsDeriveTheDirection_data()
    {
        QTest::addColumn<QByteArray>("rtf"); // the file opened first; empty: a new document
        QTest::addColumn<int>("caret");      // -1: the end
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("opened"); // the directions before the keys, and after undo
        QTest::addColumn<QString>("typed");

        const QByteArray hebrewRtf = "{\\rtf1 \\u1513?\\u1500?\\u1493?\\u1501? abc}";
        QTest::newRow("Hebrew typed into a new document")
            << QByteArray() << -1 << QString() << hebrew << "ltr"
            << "rtl";
        QTest::newRow("Arabic typed into a new paragraph after Latin")
            << QByteArray("{\\rtf1 Latin}") << -1 << QString() << enter + arabic << "ltr"
            << "ltr rtl";
        QTest::newRow("digits, then Arabic, typed into a new document")
            << QByteArray() << -1 << QString() << "2024 " + arabic << "ltr"
            << "rtl";
        QTest::newRow("a Latin letter typed before the Hebrew")
            << hebrewRtf << 0 << QString() << "a"
            << "rtl"
            << "ltr";
        QTest::newRow("punctuation typed before the Hebrew") << hebrewRtf << 0 << QString() << "(\""
                                                             << "rtl"
                                                             << "rtl";
        QTest::newRow("the Hebrew deleted up to the Latin")
            << hebrewRtf << 0 << QString() << QString(5, deleteKey) << "rtl"
            << "ltr";
        QTest::newRow("all text deleted: the empty paragraph keeps its direction")
            << hebrewRtf << -1 << QString() << QString(selectAll) + backspace << "rtl"
            << "rtl";
        QTest::newRow("Enter after Hebrew, then Latin typed")
            << hebrewRtf << -1 << QString() << enter + QString("Latin") << "rtl"
            << "rtl ltr";
        QTest::newRow("Hebrew, Latin and Arabic lines pasted")
            << QByteArray() << -1 << hebrew + "\nLatin\n" + arabic << QString(paste) << "ltr"
            << "rtl ltr rtl";
        QTest::newRow("Latin pasted over the Hebrew")
            << hebrewRtf << -1 << QString("Latin") << QString(selectAll) + paste << "rtl"
            << "ltr";
        // Other word processors state \ltrpar on every paragraph: one whose text agrees follows
        // its text as if the file had stated nothing.
        QTest::newRow("\\ltrpar Latin paragraph from the file, Enter at its end, Hebrew typed "
                      "turns right to left")
            << QByteArray("{\\rtf1\\ltrpar abc}") << -1 << QString() << enter + hebrew << "ltr"
            << "ltr rtl";
        QTest::newRow("\\ltrpar Latin paragraph in a file holding Hebrew, Hebrew typed before "
                      "the Latin turns right to left")
            << QByteArray("{\\rtf1\\ltrpar abc\\par \\u1513?\\u1500?}") << 0 << QString() << hebrew
            << "ltr ltr"
            << "rtl ltr";
        QTest::newRow("\\rtlpar Hebrew paragraph from the file, text replaced by Latin turns "
                      "left to right")
            << QByteArray("{\\rtf1\\rtlpar \\u1513?}") << -1 << QString()
            << QString(selectAll) + "Latin"
            << "rtl"
            << "ltr";
        // A direction the file states against the text stays, in the paragraph Enter splits off
        // too.
        QTest::newRow("\\ltrpar from the file stays left to right under Arabic")
            << QByteArray("{\\rtf1\\ltrpar \\u1605?\\u1585?}") << -1 << QString()
            << QString(selectAll) + arabic << "ltr"
            << "ltr";
        QTest::newRow("\\ltrpar on Arabic from the file, Enter at its end, Arabic typed stays "
                      "left to right")
            << QByteArray("{\\rtf1\\ltrpar \\u1605?\\u1585?}") << -1 << QString() << enter + arabic
            << "ltr"
            << "ltr ltr";
        QTest::newRow("\\rtlpar from the file stays right to left under Latin")
            << QByteArray("{\\rtf1\\rtlpar abc}") << -1 << QString() << QString(selectAll) + "Latin"
            << "rtl"
            << "rtl";
        QTest::newRow("\\rtlpar on digits alone from the file stays right to left under Latin")
            << QByteArray("{\\rtf1\\rtlpar 2024}") << -1 << QString() << QString("Latin") << "rtl"
            << "rtl";
        QTest::newRow("Hebrew typed beside a table, laid out by Qt's layout")
            << QByteArray("{\\rtf1 \\trowd\\cellx2000\\intbl cell\\cell\\row\\pard after}") << -1
            << QString() << enter + hebrew << "ltr ltr ltr"
            << "ltr ltr ltr rtl";
    }

    void editsDeriveTheDirection()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(int, caret);
        QFETCH(QString, clipboard);
        QFETCH(QString, keys);
        QFETCH(QString, opened);
        QFETCH(QString, typed);

        RichTextBox box;
        box.resize(400, 300);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        if (!rtf.isEmpty()) {
            testsupport::TemporaryWorkingDirectory directory;
            QFile file(directory.filePath("opened.rtf"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(rtf);
            file.close();
            QVERIFY(box.LoadFile(file.fileName(), platform::FileFormat::RichText));
        }
        QTextDocument &document = *box.document();
        box.setSelStart(caret < 0 ? int(box.Text().size()) : caret);
        QGuiApplication::clipboard()->setText(clipboard);
        QCOMPARE(directions(document), opened);
        const QString before = box.Text();
        const int undoSteps = document.availableUndoSteps();

        for (const QChar key : keys)
            press(box, key);
        QCOMPARE(directions(document), typed);
        const QString after = box.Text();

        // The keys are undone, direction and all; every step undoes text, none is the
        // direction's own.
        while (document.availableUndoSteps() > undoSteps) {
            const QString undoing = box.Text();
            QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
            QVERIFY(box.Text() != undoing);
        }
        QCOMPARE(box.Text(), before);
        QCOMPARE(directions(document), opened);
        QVERIFY(!document.isModified());
        // And redone: the undo left the redo history alone.
        while (document.isRedoAvailable())
            QTest::keyClick(&box, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(box.Text(), after);
        QCOMPARE(directions(document), typed);
    }

    // A digit typed over the Hebrew letter in overwrite mode leaves Latin first, and undo brings
    // the letter back.
    void overwritingTurnsDirection()
    {
        RichTextBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setText(hebrew.left(1) + " abc");
        box.setSelStart(0);
        box.setOverwriteMode(true);
        QTextDocument &document = *box.document();
        QCOMPARE(directions(document), "rtl");
        const int undoSteps = document.availableUndoSteps();
        press(box, u'1');
        QCOMPARE(box.Text(), "1 abc");
        QCOMPARE(directions(document), "ltr");
        while (document.availableUndoSteps() > undoSteps) {
            const QString undoing = box.Text();
            QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
            QVERIFY(box.Text() != undoing);
        }
        QCOMPARE(box.Text(), hebrew.left(1) + " abc");
        QCOMPARE(directions(document), "rtl");
    }

    // What an input method commits turns the paragraph as typing does, in the commit's undo step.
    void inputMethodCommitTurnsDirection()
    {
        RichTextBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setText("abc");
        box.setSelStart(0);
        QTextDocument &document = *box.document();
        QInputMethodEvent commit;
        commit.setCommitString(arabic + " ");
        QApplication::sendEvent(&box, &commit);
        QCOMPARE(box.Text(), arabic + " abc");
        QCOMPARE(directions(document), "rtl");
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box.Text(), "abc");
        QCOMPARE(directions(document), "ltr");
    }

    // Replace All's edit of many paragraphs at once turns those it gives another first strong
    // character, and its one undo step turns them back.
    void replacingTurnsDirections()
    {
        RichTextBox box;
        box.setText(hebrew + "\n" + hebrew + " abc\nabc " + hebrew + "\nabc");
        QTextDocument &document = *box.document();
        QCOMPARE(directions(document), "rtl rtl ltr ltr");
        const int starts[] = {0, 5};
        QVERIFY(box.replaceRanges(starts, 4, "Hi"));
        QCOMPARE(box.Text(), "Hi\nHi abc\nabc " + hebrew + "\nabc");
        QCOMPARE(directions(document), "ltr ltr ltr ltr");
        const int latin[] = {10, 19};
        QVERIFY(box.replaceRanges(latin, 3, arabic));
        QCOMPARE(directions(document), "ltr ltr rtl rtl");
        box.undo();
        box.undo();
        QCOMPARE(directions(document), "rtl rtl ltr ltr");
    }
};

QTEST_MAIN(ParagraphDirectionTest)
#include "paragraph_direction_test.moc"

// A long save in the shown editor window, as RTF and as plain text: it paints the window while it
// runs, shows its share done in the progress line and hides it after, and lets nothing change the
// document meanwhile.
#include "editor/editor_window.h"
#include "editor/progress_line.h"
#include "platform/control/rich_text_box.h"
#include "rtf/rtf_reader.h"
#include "support/progress_record.h"
#include "support/scripted_editor.h"
#include "support/test_support.h"

#include <QTest>
#include <QTimer>

#include <vector>

using platform::FileFormat;
using platform::RichTextBox;

namespace {

// Paragraphs of 1,600 characters, a few hundred of them, in bold and plain.
QByteArray paragraphsRtf()
{
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 "
           + QByteArray("plain and {\\b bold} text ").repeated(64).append("\\par\n").repeated(300)
           + "}";
}

} // namespace

Q_DECLARE_METATYPE(FileFormat)

class LongSaveTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TemporaryWorkingDirectory> m_folder;

    // The editor shown, holding the paragraphs.
    std::unique_ptr<testsupport::ScriptedEditor> shownEditor()
    {
        auto editor = std::make_unique<testsupport::ScriptedEditor>();
        editor->window->resize(800, 600);
        editor->window->show();
        if (!QTest::qWaitForWindowExposed(editor->window.get()))
            return nullptr;
        editor->text1().setTextRTF(QString::fromLatin1(paragraphsRtf()));
        return editor;
    }

private Q_SLOTS:
    void initTestCase() { testsupport::isolateTestEnvironment(); }
    void init() { m_folder = std::make_unique<testsupport::TemporaryWorkingDirectory>(); }
    void cleanup() { m_folder.reset(); }

    void paintsAndShowsRisingShareWhileItRuns_data()
    {
        QTest::addColumn<FileFormat>("format");
        QTest::newRow("as RTF") << FileFormat::RichText;
        QTest::newRow("as plain text") << FileFormat::PlainText;
    }
    void paintsAndShowsRisingShareWhileItRuns()
    {
        QFETCH(FileFormat, format);
        const testsupport::NoLongWorkDelays immediate;
        const auto editor = shownEditor();
        QVERIFY(editor);
        RichTextBox &text1 = editor->text1();
        testsupport::ProgressRecord record(
            *editor->text1().viewport(), *editor->window->progressLine(), "Saving");
        QVERIFY(text1.SaveFile(m_folder->filePath("saved"), format));

        QVERIFY(record.wellFormed);
        QCOMPARE_GE(record.percents.size(), 3u);
        QVERIFY(std::is_sorted(record.percents.begin(), record.percents.end()));
        QCOMPARE_LT(record.percents.front(), 50);
        QCOMPARE(record.percents.back(), 100);
        QCOMPARE_GE(record.textAreaPaintsWithProgress, int(record.percents.size()));
        QVERIFY(!editor->window->progressLine()->isVisible());
    }

    // A key and a timer that arrive while the save runs wait for its end, so the file holds the
    // document as it was when Save As was chosen.
    void nothingChangesTheDocumentMeanwhile()
    {
        const testsupport::NoLongWorkDelays immediate;
        const auto editor = shownEditor();
        QVERIFY(editor);
        RichTextBox &text1 = editor->text1();
        const QString before = text1.Text();
        bool saving = false;
        bool timerRanInside = false;
        bool timerRan = false;
        testsupport::ProgressRecord record(
            *editor->text1().viewport(), *editor->window->progressLine(), "Saving");
        record.atFirstPaint = [&] {
            QTimer::singleShot(0, [&] {
                timerRan = true;
                timerRanInside = saving;
            });
            QCoreApplication::postEvent(
                &text1, new QKeyEvent(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z"));
        };
        const QString path = m_folder->filePath("saved.rtf");
        saving = true;
        QVERIFY(text1.SaveFile(path, FileFormat::RichText));
        saving = false;
        QVERIFY(!record.percents.empty());
        QCOMPARE(rtf::plainText(rtf::readRtf(testsupport::fileContents(path))), before);
        QTRY_VERIFY(timerRan);
        QVERIFY(!timerRanInside);
        QTRY_COMPARE(text1.Text(), "z" + before);
    }
};

QTEST_MAIN(LongSaveTest)
#include "long_save_test.moc"

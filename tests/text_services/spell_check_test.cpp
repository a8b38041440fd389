/*
 * Runs the spelling round trip against a recording object registered under "Word.Basic", so that a
 * test can choose what Selection answers, make one step fail, and read back the calls made. Some
 * tests call the round trip directly and look at what it returns; the others go through
 * editor::mnuspell and look at the control's text, the messages and the undo step. Where a test
 * has a Recording, it is declared before the registration, because the factory and the objects it
 * makes write to it through a reference.
 */
#include "platform/automation/automation_error.h"
#include "platform/automation/dispatch.h"
#include "platform/control/rich_text_box.h"
#include "support/spelling_test_support.h"
#include "support/test_support.h"
#include "text_services/spell_check.h"
#include "editor/spell_command.h"

#include <QTest>
#include <QTextDocument>

using platform::automation::Argument;
using platform::automation::AutomationErrorKind;
using platform::automation::automationFailure;
using platform::automation::Dispatch;

namespace {

// The markup expected back, without the closing character that the round trip takes off. Tests
// that end in a control compare against a second control loaded with this text, not against the
// string itself.
const QString Corrected
    = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 The \\b cat\\b0  sat.\\par}";

// What a recording "Word.Basic" saw, and how it is told to behave.
struct Recording
{
    QString failAt;                        // a member, or "release"; empty: nothing fails
    QString selection = Corrected + u'\r'; // what Selection answers
    QStringList calls;
    int releases = 0;
    // Counted apart from releases, so a test can tell an object that was released from one that
    // was also destroyed.
    int destroyed = 0;
};

// Records each call as Member(arguments), a by-reference argument with a leading "&".
class RecordingWordBasic : public Dispatch
{
public:
    explicit RecordingWordBasic(Recording &recording)
        : m_recording(recording)
    {}
    ~RecordingWordBasic() override { ++m_recording.destroyed; }

    // The call is recorded before the failure is looked up, so a failing step is in the list too:
    // with failAt "FileNew", calls holds AppShow() and FileNew().
    base::Result<QVariant> invoke(const QString &member, std::span<Argument> arguments) override
    {
        QStringList passed;
        for (const Argument &argument : arguments)
            passed.append((argument.isByReference() ? "&" : "") + argument.value().toString());
        m_recording.calls.append(QString("%1(%2)").arg(member, passed.join(", ")));
        if (member == m_recording.failAt)
            return automationFailure(AutomationErrorKind::CallFailed, member + " went wrong.");
        return member == "Selection" ? QVariant(m_recording.selection) : QVariant();
    }

    base::Result<void> release() override
    {
        // Counted before the failure is returned, so a release that fails still counts as one.
        ++m_recording.releases;
        if (m_recording.failAt == "release")
            return automationFailure(AutomationErrorKind::CallFailed, "release went wrong.");
        return {};
    }

private:
    Recording &m_recording;
};

// Each creation makes a new object, but all of them write to the one Recording, which must
// therefore outlive the factory and its objects.
platform::automation::ClassFactory recordingInto(Recording &recording)
{
    return [&recording] {
        return std::make_unique<RecordingWordBasic>(recording);
    };
}

// A complete round trip for the document "text". The "&" in the Insert entry also pins down that
// the text is passed by reference, while FileClose gets its argument by value.
const QStringList AllCalls = {"AppShow()",
                              "FileNew()",
                              "Insert(&text)",
                              "ToolsSpelling()",
                              "EditSelectAll()",
                              "Selection()",
                              "FileClose(2)"};

} // namespace

class SpellCheckTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void roundTripCallsTheWordProcessorInOrder();
    void onlyTheClosingCharacterIsRemoved_data();
    void onlyTheClosingCharacterIsRemoved();
    void aFailingStepEndsTheRoundTrip_data();
    void aFailingStepEndsTheRoundTrip();
    void noWordProcessorShowsNoMessageFromTheRoundTrip();
    void theWholeDocumentIsCheckedWhateverIsSelected();
    void theReplacementIsOneUndoStep();
};

void SpellCheckTest::initTestCase()
{
    testsupport::isolateTestEnvironment();
    testsupport::isolateEnchant();
}

void SpellCheckTest::roundTripCallsTheWordProcessorInOrder()
{
    Recording recording;
    const testsupport::ScopedClassRegistration word("Word.Basic", recordingInto(recording));
    const base::Result<QString> corrected = text_services::Module1::spellCheckRoundTrip("text");
    // Checked before the result is dereferenced below: on failure the macro leaves the test and
    // prints the error.
    QVERIFY2(corrected, qPrintable(corrected.error()));
    QCOMPARE(*corrected, Corrected);
    QCOMPARE(recording.calls, AllCalls);
    QCOMPARE(recording.releases, 1);
    QCOMPARE(recording.destroyed, 1);
}

// Just one character goes from the end, whatever it is: "a\r\r" keeps its first paragraph mark,
// and "ab" loses its letter.
void SpellCheckTest::onlyTheClosingCharacterIsRemoved_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("result");
    QTest::newRow("text and paragraph mark") << "a b\r"
                                             << "a b";
    QTest::newRow("markup, line feed and paragraph mark") << "{\\rtf1 x}\n\r"
                                                          << "{\\rtf1 x}\n";
    QTest::newRow("two paragraph marks") << "a\r\r"
                                         << "a\r";
    QTest::newRow("paragraph mark alone") << "\r"
                                          << "";
    QTest::newRow("no paragraph mark: a letter goes") << "ab"
                                                      << "a";
}

void SpellCheckTest::onlyTheClosingCharacterIsRemoved()
{
    QFETCH(QString, selection);
    QFETCH(QString, result);
    Recording recording;
    recording.selection = selection;
    const testsupport::ScopedClassRegistration word("Word.Basic", recordingInto(recording));
    // Plain text such as "a b" comes back from here without complaint; the demand for markup shows
    // only in the test that goes through mnuspell.
    QCOMPARE(text_services::Module1::CheckSpelling("text"), result);
}

// The number in a row's name is the step of the round trip, and callsMade includes the failing
// call. Creating the object is step 2 and records nothing, so for steps 3 to 8 the count is the
// step less two: Insert is step 5 and gives 3. A failure in step 10 or 11 comes after the
// corrected text was fetched, so the document is still replaced.
void SpellCheckTest::aFailingStepEndsTheRoundTrip_data()
{
    QTest::addColumn<QString>("failAt");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<int>("callsMade");
    QTest::addColumn<bool>("corrected");

    QTest::newRow("2: the object cannot be created") << "create" << QString() << 0 << false;
    QTest::newRow("3: AppShow fails") << "AppShow" << QString() << 1 << false;
    QTest::newRow("4: FileNew fails") << "FileNew" << QString() << 2 << false;
    QTest::newRow("5: Insert fails") << "Insert" << QString() << 3 << false;
    QTest::newRow("6: ToolsSpelling fails, as on Cancel")
        << "ToolsSpelling" << QString() << 4 << false;
    QTest::newRow("7: EditSelectAll fails") << "EditSelectAll" << QString() << 5 << false;
    QTest::newRow("8: Selection fails") << "Selection" << QString() << 6 << false;
    QTest::newRow("9: Selection gives back nothing") << QString() << QString() << 6 << false;
    // Unlike the empty answer above, this one is refused only after FileClose has been called,
    // hence seven calls and an unchanged document.
    QTest::newRow("9: Selection gives back no markup") << QString() << "plain\r" << 7 << false;
    QTest::newRow("10: FileClose fails") << "FileClose" << Corrected + "\r" << 7 << true;
    QTest::newRow("11: release fails") << "release" << Corrected + "\r" << 7 << true;
}

void SpellCheckTest::aFailingStepEndsTheRoundTrip()
{
    QFETCH(QString, failAt);
    QFETCH(QString, selection);
    QFETCH(int, callsMade);
    QFETCH(bool, corrected);

    Recording recording;
    recording.failAt = failAt;
    recording.selection = selection;
    // An empty factory makes the creation itself fail, so no object exists to be released or
    // destroyed.
    const testsupport::ScopedClassRegistration word(
        "Word.Basic",
        failAt == "create" ? platform::automation::ClassFactory() : recordingInto(recording));
    platform::RichTextBox text1;
    text1.setText("Teh cat");
    // A caret away from the start, so that a failed check that moved it to 0 would be noticed.
    text1.setSelStart(4);
    const QString before = text1.TextRTF();
    recording.calls.clear();

    const testsupport::MessageBoxRecorder messages;
    editor::mnuspell(text1);

    QCOMPARE(recording.calls.size(), callsMade);
    // Whatever step fails, an object that was created is released once and destroyed once.
    QCOMPARE(recording.releases, failAt == "create" ? 0 : 1);
    QCOMPARE(recording.destroyed, recording.releases);
    if (corrected) {
        platform::RichTextBox oracle;
        oracle.setTextRTF(Corrected);
        QCOMPARE(text1.TextRTF(), oracle.TextRTF());
        QCOMPARE(messages.calls().size(), size_t(0));
        return;
    }
    QCOMPARE(text1.TextRTF(), before);
    QCOMPARE(text1.SelStart(), 4);
    QCOMPARE(messages.calls().size(), size_t(1));
    const platform::MessageBoxCall &message = messages.calls().front();
    QCOMPARE(message.title, "Ostrel Edit");
    QVERIFY2(message.text.startsWith("The spelling check could not run."),
             qPrintable(message.text));
    // Only a member that failed leaves its own text in the message: "Insert" must give "Insert
    // went wrong." The rows with an empty failAt or "create" never reach the recording's failure,
    // so they are left out.
    if (!failAt.isEmpty() && failAt != "create")
        QVERIFY2(message.text.contains(failAt + " went wrong."), qPrintable(message.text));
}

void SpellCheckTest::noWordProcessorShowsNoMessageFromTheRoundTrip()
{
    const testsupport::ScopedClassRegistration word("Word.Basic", {});
    const testsupport::MessageBoxRecorder messages;
    // Both entry points stay silent without the class: this one gives an empty string, the other
    // an error that names the class. The message box is left to the caller, mnuspell.
    QCOMPARE(text_services::Module1::CheckSpelling("text"), "");
    const base::Result<QString> corrected = text_services::Module1::spellCheckRoundTrip("text");
    QVERIFY(!corrected);
    QVERIFY2(corrected.error().contains("Word.Basic"), qPrintable(corrected.error()));
    QVERIFY(messages.calls().empty());
}

void SpellCheckTest::theWholeDocumentIsCheckedWhateverIsSelected()
{
    Recording recording;
    const testsupport::ScopedClassRegistration word("Word.Basic", recordingInto(recording));
    platform::RichTextBox text1;
    text1.setText("Teh cat sat\non teh mat");
    // Selects "cat", three characters from offset 4, which must not narrow what is sent.
    text1.setSelStart(4);
    text1.setSelLength(3);
    const QString whole = text1.TextRTF();

    editor::mnuspell(text1);

    // Insert is the third call, so index 2. value() gives an empty string when fewer calls were
    // made, which fails the comparison instead of reading past the list.
    QCOMPARE(recording.calls.value(2), "Insert(&" + whole + ")");
    platform::RichTextBox oracle;
    oracle.setTextRTF(Corrected);
    QCOMPARE(text1.TextRTF(), oracle.TextRTF());
}

void SpellCheckTest::theReplacementIsOneUndoStep()
{
    Recording recording;
    const testsupport::ScopedClassRegistration word("Word.Basic", recordingInto(recording));
    platform::RichTextBox text1;
    text1.setText("Teh cat");
    // Appends " sat" as an edit of its own before the check. One undo afterwards must bring back
    // exactly "Teh cat sat": a replacement made in several steps would be only partly undone.
    text1.setSelStart(7);
    text1.setSelText(" sat");
    const QString before = text1.TextRTF();

    editor::mnuspell(text1);
    // Without a visible change here, the comparison after the undo would prove nothing.
    QVERIFY(text1.TextRTF() != before);
    text1.document()->undo();
    QCOMPARE(text1.TextRTF(), before);
}

QTEST_MAIN(SpellCheckTest)
#include "spell_check_test.moc"

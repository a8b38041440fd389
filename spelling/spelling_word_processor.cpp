/*
 * Runs a small word processor for automation callers: a table turns each member name into a
 * checked call of one private method, and the methods share one document held in memory. FileNew
 * has to come before Insert, ToolsSpelling, EditSelectAll, Selection and FileClose, which
 * otherwise answer a failure. Text enters through Insert, is changed by the dialog that
 * ToolsSpelling opens, and leaves through EditSelectAll followed by Selection. The window and the
 * cursor both refer to the document, so they are always moved to a new one, or let go, before the
 * old one is destroyed.
 */
#include "spelling/spelling_word_processor.h"

#include "base/program_name.h"
#include "platform/automation/automation_error.h"
#include "platform/dialogs/message_box.h"
#include "rtf/rich_text_document.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"
#include "spelling/enchant_spelling_engine.h"
#include "spelling/spelling_dialog.h"
#include "spelling/spelling_placement.h"
#include "spelling/spelling_session.h"
#include "spelling/spelling_window.h"

#include <QApplication>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>

namespace spelling {

namespace {

using platform::automation::Argument;
using platform::automation::AutomationErrorKind;

// The mark a word processor ends its last paragraph with; Selection hands it back after the text.
constexpr QChar FinalParagraphMark = u'\r';
// The one option FileClose accepts, since the document is never written to a file.
constexpr int CloseWithoutSaving = 2;

// Refusals made in this class go through here, except an unknown member name, which has a kind of
// its own.
base::Failure callFailed(const QString &description)
{
    return platform::automation::automationFailure(AutomationErrorKind::CallFailed, description);
}

base::Result<QString> stringArgument(const QString &member, const Argument &argument)
{
    // The type has to be exactly a string: a number is refused, not turned into its digits.
    if (argument.value().typeId() != QMetaType::QString)
        return callFailed(QString("The argument of %1 must be a text.").arg(member));
    return argument.value().toString();
}

base::Result<int> integerArgument(const QString &member, const Argument &argument)
{
    bool isNumber = false;
    // A failed conversion also gives 0, so only the flag tells it from a real 0. A text that reads
    // as a number converts: "2" passes as 2.
    const int value = argument.value().toInt(&isNumber);
    if (!isNumber)
        return callFailed(QString("The argument of %1 must be a whole number.").arg(member));
    return value;
}

// A member that answers nothing, as a call answers it: an empty value or the failure.
base::Result<QVariant> answered(const base::Result<void> &done)
{
    if (!done)
        return done.failure();
    return QVariant();
}

// The method is a template argument, so each use is a plain function that fits the table's Run
// pointer. The span goes unread because invoke has already checked that it is empty.
template<base::Result<void> (SpellingWordProcessor::*Method)()>
base::Result<QVariant> withoutArguments(SpellingWordProcessor &self, std::span<Argument>)
{
    return answered((self.*Method)());
}

} // namespace

SpellingWordProcessor::SpellingWordProcessor()
    : SpellingWordProcessor([]() -> base::Result<std::unique_ptr<SpellingEngine>> {
        // Runs at each spelling check, not at construction, so the object can be created and shown
        // even where no dictionary can be opened.
        return EnchantSpellingEngine::forUserLanguage();
    })
{}

SpellingWordProcessor::SpellingWordProcessor(SpellingEngineFactory engineFactory)
    : m_engineFactory(std::move(engineFactory))
    , m_window(std::make_unique<SpellingWindow>())
{}

SpellingWordProcessor::~SpellingWordProcessor()
{
    // Members are destroyed in reverse order of declaration, the document before the window, so
    // the window is told to show nothing while the document still exists.
    m_window->showNothing();
}

// Matches the name without regard to case, then the number of arguments, then runs the entry,
// which checks the argument's type. The table sits inside this method so that it may name the
// private methods.
base::Result<QVariant> SpellingWordProcessor::invoke(const QString &member,
                                                     std::span<Argument> arguments)
{
    using Run = base::Result<QVariant> (*)(SpellingWordProcessor &, std::span<Argument>);
    struct Member
    {
        const char *name;
        // Compared before run is called, so an entry may read given[0] without a check of its own
        // when this is 1.
        int argumentCount;
        Run run;
    };
    static const Member members[] = {
        {"AppShow", 0, withoutArguments<&SpellingWordProcessor::AppShow>},
        {"FileNew", 0, withoutArguments<&SpellingWordProcessor::FileNew>},
        {"Insert",
         1,
         [](SpellingWordProcessor &self, std::span<Argument> given) {
             const base::Result<QString> text = stringArgument("Insert", given[0]);
             return text ? answered(self.Insert(*text)) : text.failure();
         }},
        {"ToolsSpelling", 0, withoutArguments<&SpellingWordProcessor::ToolsSpelling>},
        {"EditSelectAll", 0, withoutArguments<&SpellingWordProcessor::EditSelectAll>},
        {"Selection",
         0,
         [](SpellingWordProcessor &self, std::span<Argument>) -> base::Result<QVariant> {
             const base::Result<QString> selection = self.Selection();
             // The text is wrapped in a result by hand so that both branches of the conditional
             // have one type to become.
             return selection ? base::Result<QVariant>(QVariant(*selection)) : selection.failure();
         }},
        {"FileClose",
         1,
         [](SpellingWordProcessor &self, std::span<Argument> given) {
             const base::Result<int> option = integerArgument("FileClose", given[0]);
             return option ? answered(self.FileClose(*option)) : option.failure();
         }},
    };

    for (const Member &candidate : members) {
        if (member.compare(QLatin1String(candidate.name), Qt::CaseInsensitive) != 0)
            continue;
        // A known name with the wrong count fails as a bad call, not as a missing member: AppShow
        // with one argument gives "AppShow takes 0 argument(s), not 1."
        if (int(arguments.size()) != candidate.argumentCount) {
            return callFailed(QString("%1 takes %2 argument(s), not %3.")
                                  .arg(candidate.name)
                                  .arg(candidate.argumentCount)
                                  .arg(arguments.size()));
        }
        return candidate.run(*this, arguments);
    }
    return platform::automation::automationFailure(
        AutomationErrorKind::MemberNotFound,
        QString("The spelling word processor has no member \"%1\".").arg(member));
}

// Guards the members that need a document; the name passed in serves the message only. The pointer
// is borrowed and lasts until the next FileNew or FileClose.
base::Result<QTextDocument *> SpellingWordProcessor::document(const QString &member) const
{
    if (!m_document)
        return callFailed(QString("%1 needs an open document, and none is open.").arg(member));
    return m_document.get();
}

SpellingPlacement SpellingWordProcessor::placement() const
{
    // The screen under the middle of the caller's window is used, or the primary one when that
    // point lies on none.
    const QScreen *screen = QGuiApplication::screenAt(m_over.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : m_over;
    // Before any caller's window is known, m_over is invalid and the whole available area takes
    // its place. AppShow uses the window part of the answer and ToolsSpelling the dialog part.
    return placeSpellingWindows(m_over.isValid() ? m_over : available,
                                available,
                                SpellingWindow::InitialSize,
                                SpellingDialog::InitialSize);
}

base::Result<void> SpellingWordProcessor::AppShow()
{
    // The word processor opens over the window the user asked from, and wears its icon.
    if (const QWidget *caller = QApplication::activeWindow(); caller && caller != m_window.get()) {
        // Kept because ToolsSpelling works out the dialog's place from it later. When no other
        // window is active, the frame from an earlier AppShow stays in force.
        m_over = caller->frameGeometry();
        m_window->setWindowIcon(caller->windowIcon());
    }
    const QRect window = placement().window;
    m_window->resize(window.size());
    m_window->move(window.topLeft());
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return {};
}

base::Result<void> SpellingWordProcessor::FileNew()
{
    // One document at a time: a new one takes the place of any other, which is never saved.
    auto document = std::make_unique<QTextDocument>();
    // The window and the cursor turn to the new document while the old one is still alive; the
    // move into m_document below destroys the old one, so it has to come after both.
    m_window->showDocument(document.get(), "Document1");
    m_selection = std::make_unique<QTextCursor>(document.get());
    m_wholeDocumentSelected = false;
    m_document = std::move(document);
    m_asInserted.reset();
    return {};
}

base::Result<void> SpellingWordProcessor::Insert(const QString &text)
{
    const base::Result<QTextDocument *> open = document("Insert");
    if (!open)
        return open.failure();
    QTextDocument &inserted = **open;
    // Asked before anything is removed or inserted. An Insert that replaces a selected, non-empty
    // document therefore does not count as whole, and Selection will write that document out as
    // RTF.
    const bool whole = inserted.isEmpty();
    // After EditSelectAll this clears the document, so the new text replaces the old; otherwise
    // nothing is selected and the text goes in at the cursor.
    m_selection->removeSelectedText();
    m_wholeDocumentSelected = false;
    const QByteArray bytes = text.toUtf8();
    // Markup is read into the document, so the check meets only its words, never control words
    // or escapes, and a change lands inside its formatting run.
    if (rtf::isRtf(bytes))
        rtf::insertRichText(*m_selection, rtf::readRtf(bytes, rtf::LiteralText::Utf8));
    else
        m_selection->insertText(text);
    m_asInserted.reset();
    if (!whole)
        return {};
    // A document the check leaves alone goes back exactly as it came, not as written again.
    m_asInserted = text;
    // Connected after the insertion, so that only later changes clear the kept text. The document
    // is both sender and context, so the connection ends with it.
    QObject::connect(
        &inserted, &QTextDocument::contentsChanged, &inserted, [this] { m_asInserted.reset(); });
    return {};
}

base::Result<void> SpellingWordProcessor::ToolsSpelling()
{
    const base::Result<QTextDocument *> open = document("ToolsSpelling");
    if (!open)
        return open.failure();
    QTextDocument &checked = **open;
    // Opened anew for each check, so a missing dictionary fails this call alone and a later call
    // tries again.
    base::Result<std::unique_ptr<SpellingEngine>> opened = m_engineFactory();
    if (!opened)
        return callFailed(opened.error());
    // Declared before the session and the dialog, so it is destroyed after both.
    const std::unique_ptr<SpellingEngine> engine = std::move(opened).value();

    SpellingSession session(checked, *engine);
    // The dialog opens only if there is a word to ask about; otherwise the completion message
    // comes at once.
    if (session.findNext()) {
        SpellingDialog dialog(session, m_window.get());
        dialog.move(placement().dialog);
        QObject::connect(
            &dialog, &SpellingDialog::wordShown, m_window.get(), &SpellingWindow::showWord);
        // The session reached its first word before the signal was connected, so that word is
        // shown by hand; the following ones arrive through wordShown.
        m_window->showWord(session.current().position, int(session.current().word.size()));
        // Cancel ends the check early; what was changed until then stays.
        if (dialog.exec() != QDialog::Accepted)
            return {};
    }
    platform::MsgBox("The spelling check is complete.",
                     base::ProgramName,
                     platform::MessageIcon::Information,
                     m_window.get());
    return {};
}

base::Result<void> SpellingWordProcessor::EditSelectAll()
{
    if (const base::Result<QTextDocument *> open = document("EditSelectAll"); !open)
        return open.failure();
    // This selection matters to the next Insert, which replaces it. Selection itself reads only
    // the flag set below.
    m_selection->select(QTextCursor::Document);
    // An empty document selected has no selected text, and is still the whole document.
    m_wholeDocumentSelected = true;
    return {};
}

base::Result<QString> SpellingWordProcessor::Selection() const
{
    const base::Result<QTextDocument *> selected = document("Selection");
    if (!selected)
        return selected.failure();
    // Only EditSelectAll selects, so a selection is always the whole document.
    if (!m_wholeDocumentSelected)
        return QString();
    // With "abc" as the only Insert and no change since, the answer is "abc" and the paragraph
    // mark, four characters, even though the document could also be written as RTF.
    if (m_asInserted)
        return *m_asInserted + FinalParagraphMark;
    // Latin-1 turns each byte of the markup into the one character with the same value, so no byte
    // is lost or joined with another.
    return QString::fromLatin1(rtf::writeRtf(rtf::richTextOf(**selected))) + FinalParagraphMark;
}

base::Result<void> SpellingWordProcessor::FileClose(int option)
{
    if (const base::Result<QTextDocument *> open = document("FileClose"); !open)
        return open.failure();
    // Any other option is refused before anything is touched, so the document stays open and can
    // still be read.
    if (option != CloseWithoutSaving) {
        return callFailed(
            "The spelling word processor keeps no files: FileClose takes 2, close without saving.");
    }
    // The window and then the cursor let go before the document is destroyed. The selection flag
    // and the kept text may stay as they are: Selection fails without a document, and FileNew
    // resets both.
    m_window->showNothing();
    m_window->close();
    m_selection.reset();
    m_document.reset();
    return {};
}

} // namespace spelling

#pragma once

#include "base/result.h"
#include "platform/automation/dispatch.h"

#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTextCursor;
class QTextDocument;

namespace spelling {

class SpellingEngine;
class SpellingWindow;
struct SpellingPlacement;

// Opens the dictionary for one check; fails when there is none.
using SpellingEngineFactory = std::function<base::Result<std::unique_ptr<SpellingEngine>>()>;

// Our spelling word processor, reached as the automation object "Word.Basic". It holds at most
// one document at a time, read from RTF markup or plain text, and checks its words only: the
// markup never reaches the dictionary, and Selection gives the document back as RTF with its
// formatting, followed by the final paragraph mark.
//
// Members: AppShow, FileNew, Insert(text), ToolsSpelling, EditSelectAll, Selection -> text,
// FileClose(2).
class SpellingWordProcessor : public platform::automation::Dispatch
{
public:
    // Checks with the dictionary of the user's language.
    SpellingWordProcessor();
    explicit SpellingWordProcessor(SpellingEngineFactory engineFactory);
    ~SpellingWordProcessor() override;

    base::Result<QVariant> invoke(const QString &member,
                                  std::span<platform::automation::Argument> arguments) override;

private:
    base::Result<void> AppShow();
    base::Result<void> FileNew();
    base::Result<void> Insert(const QString &text);
    base::Result<void> ToolsSpelling();
    base::Result<void> EditSelectAll();
    base::Result<QString> Selection() const;
    base::Result<void> FileClose(int option);

    // The open document, or the failure of a member that needs one.
    base::Result<QTextDocument *> document(const QString &member) const;
    SpellingPlacement placement() const;

    SpellingEngineFactory m_engineFactory;
    std::unique_ptr<SpellingWindow> m_window;
    std::unique_ptr<QTextDocument> m_document;
    // The insertion point, or the selection after EditSelectAll.
    std::unique_ptr<QTextCursor> m_selection;
    // The text the document was made of by one Insert, while nothing has changed it since.
    std::optional<QString> m_asInserted;
    bool m_wholeDocumentSelected = false;
    // The frame of the window the check was asked from; invalid: the screen.
    QRect m_over;
};

} // namespace spelling

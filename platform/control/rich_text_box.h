#pragma once

#include "base/result.h"
#include "platform/control/long_work.h"
#include "platform/control/sliced_load.h"
#include "rtf/document_file.h"

#include <QBasicTimer>
#include <QTextCursor>
#include <QTextEdit>

#include <functional>
#include <limits>
#include <optional>
#include <span>

namespace platform {

class DocumentLayout;

// Paragraph alignment as the control reports and accepts it: left, right or centre. A justified
// paragraph, or a selection whose paragraphs differ, answers none of them (std::nullopt).
using Alignment = rtf::ParagraphAlignment;

using FileFormat = rtf::FileFormat;

// The document and its selection. Offsets count UTF-16 code units over Text(), where paragraph
// and line breaks are one "\n" each, so Text() and the selection always count the same characters.
class RichTextBox : public QTextEdit
{
    Q_OBJECT

public:
    // Groups the changes made to the control while it lives into one undo step.
    class EditBlock
    {
    public:
        explicit EditBlock(RichTextBox &box);
        ~EditBlock();
        EditBlock(const EditBlock &) = delete;
        EditBlock &operator=(const EditBlock &) = delete;

    private:
        QTextCursor m_cursor;
    };

    explicit RichTextBox(QWidget *parent = nullptr);

    // The whole document as plain text. Setting it replaces everything, drops all formatting, and
    // is one undo step.
    QString Text() const;
    void setText(const QString &text);

    // The whole document as rich-text markup; setting it replaces the document.
    QString TextRTF() const;
    void setTextRTF(const QString &rtf);
    // TextRTF, made as long work of this kind that shows its progress.
    QString textRtfShowingProgress(Work work);

    // Replaces the document with the file. A file that does not start with RTF markup is read as
    // plain text. On failure the document is left as it was. The file is read, checked and hashed
    // on a thread while the event loop turns, as a load does between its parts (loadContent).
    base::Result<void> LoadFile(const QString &path, FileFormat format);
    // Replaces the document with what a file held, as LoadFile does once the file is read: when
    // the document had changes not saved, the replacement is one undo step that brings them back;
    // else the history starts afresh. The document is then unmodified. Should memory run out, a
    // document with changes is as it was; one without them, which Undo could not bring back, is
    // left empty.
    //
    // The event loop runs between the parts of a load (SlicedLoad), which the control's edits, a
    // save and another load meanwhile fail or do nothing; a load cancelled (cancelLoadThen) fails
    // with SlicedLoad::CancelledNumber.
    base::Result<void> loadContent(const rtf::FileContent &content);
    // Whether a load runs, with the event loop running between its parts.
    bool isLoading() const { return m_load != nullptr; }
    // Runs then at once; during a load, cancels it and runs then from the event loop once it has
    // ended, for a command that replaces or closes the document.
    void cancelLoadThen(std::function<void()> then);
    // Runs then at once; during a load, from the event loop once it has ended whole (never, when
    // it is cancelled), for a command that reads the whole document.
    void whenLoaded(std::function<void()> then);
    // Writes the document, which is then unmodified; on failure an existing file is left as it
    // was (see writeDocumentFile). Refused while a load runs.
    base::Result<void> SaveFile(const QString &path, FileFormat format);
    // Whether path is the file last loaded or saved and another program has changed its bytes
    // since.
    bool fileChangedSinceLoadedOrSaved(const QString &path) const;

    // At most length characters of Text() from start, read in place: Text() copies the whole
    // document.
    QString textAt(int start, int length) const;
    // The font of text that sets none of its own.
    QFont documentFont() const;

    // Replaces length characters at each of starts (ascending, not overlapping, as offsets before
    // any replacement) with text, as one undo step; each replacement takes the format of what it
    // replaces. The caret ends just after the last replacement. Should memory run out, the
    // document is as it was. heldText, when given, is the document's text as Qt holds it
    // (QTextDocument::toRawText, hidden text as HiddenCharacter or not), read before: what stays
    // between ranges is taken from it instead of being read again.
    base::Result<void> replaceRanges(std::span<const int> starts,
                                     int length,
                                     const QString &text,
                                     QStringView heldText = {});
    // Appends text at the end as bare characters in the document's default format, each "\n" a
    // new paragraph, as one undo step. The text already there and the selection stay as they were.
    void appendPlainText(const QString &text);

    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);

    QString SelText() const;
    // Replaces the selection; the caret then stands just after the inserted text.
    void setSelText(const QString &text);

    // std::nullopt: the selection is partly formatted (mixed).
    std::optional<bool> SelBold() const;
    void setSelBold(bool bold);
    std::optional<bool> SelItalic() const;
    void setSelItalic(bool italic);
    void setSelUnderline(bool underline);

    std::optional<Alignment> SelAlignment() const;
    void setSelAlignment(Alignment alignment);

    // Colour reference: red in the lowest byte, green in the second, blue in the third.
    void setSelColor(quint32 colorReference);
    void setSelFontName(const QString &fontName);
    void setSelFontSize(float points);

    // Wrap width in twips. Lines wrap where the text area ends, short of the vertical scroll bar.
    void setRightMargin(int twips);
    int rightMarginPixels() const { return lineWrapColumnOrWidth(); }

    // Size in twips. A negative value is refused: the call returns false and changes nothing.
    int widthTwips() const;
    int heightTwips() const;
    [[nodiscard]] bool setWidthTwips(int twips);
    [[nodiscard]] bool setHeightTwips(int twips);

    // The position at the top left of the view, and a scroll that puts the paragraph holding a
    // position at the top, so a view can be taken up again where it was.
    int topOfViewPosition() const;
    void showAtTop(int position);

    // Whether the layout has finished the work it keeps for idle time, so that what follows an
    // edit or a load can be waited for. Qt's layout, which the control uses for tables it cannot
    // place, keeps none that it tells of.
    bool layoutSettled() const;

    // Makes the control the focus widget of its window without activating the window, so a
    // modeless dialog that calls it keeps the keyboard.
    void SetFocus();

    // The caret's rectangle in the view, and the input method's answers, as QTextEdit gives them;
    // in a paragraph laid out in pieces the caret's and the anchor's rectangles are the pieces',
    // where Qt's control would give the paragraph's top left (and analyse its whole text).
    QRect cursorRect(const QTextCursor &cursor) const;
    QRect cursorRect() const;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    Q_INVOKABLE QVariant inputMethodQuery(Qt::InputMethodQuery query, QVariant argument) const;
    // Scrolls the caret into view as QTextEdit does; in a paragraph laid out in pieces by the
    // pieces' caret, where QTextEdit's (which is not virtual: Qt's own calls still take it) asks
    // the paragraph's own layout, which analyses its whole text after each edit.
    void ensureCursorVisible();

Q_SIGNALS:
    // Raised whenever the selection or the caret moves.
    void SelChange();
    // Files from a file manager were dropped on the control; it inserted nothing. Text and rich
    // text dropped from elsewhere are inserted at the drop point as usual.
    void FilesDropped(const QStringList &paths);
    // Long work (a load, a paste, a Replace All, a save) that has run past LongWork::showAfter()
    // has done percent of its task; the window is painted next. Raised between the work's parts,
    // while the work waits: a slot must not touch the document.
    void workProgress(platform::Work work, int percent);
    // The work that raised workProgress has ended.
    void workEnded();
    // A command was refused because a load runs (refusedWhileLoading).
    void editRefused();

protected:
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private Q_SLOTS:
    // For a paragraph laid out in pieces, in rich_text_box_pieces.cpp.
    void showCaretInPieces(const QRectF &rect);
    void repaintCaretInPieces();

private:
    // During a load, raises editRefused and answers true: for an edit, a save or another load.
    bool refusedWhileLoading();
    void followCaretInPieces();
    // The caret's blink in a paragraph laid out in pieces, in rich_text_box_caret_blink.cpp.
    bool blinksInPieces() const;
    bool isTextControlBlink(int timerId) const;
    void restartCaretBlink();
    void showBlinkedCaret();
    // The control's layout, when the caret is in a paragraph it lays out in pieces.
    DocumentLayout *layoutInPieces() const;
    // The caret's rectangle at the position in the document, as QWidgetTextControl puts it, when
    // the position is in a paragraph laid out in pieces; else a null rectangle.
    QRectF caretRectInPieces(int position) const;
    // What the view's scroll takes from the document's coordinates, as QTextEdit's offsets.
    QPoint viewOffset() const;
    bool moveCaretInPieces(const QKeyEvent &event);
    bool typeInPieces(const QKeyEvent &event);
    // Whether the edit that Qt makes for the key would turn a paragraph's direction.
    bool keyTurnsDirection(const QKeyEvent &event) const;
    bool startsParagraphAfterEmptyOne(const QKeyEvent &event) const;
    static bool movesByCharacter(const QKeyEvent &event);
    void passHiddenText(int from);
    void mergeSelectionFormat(const QTextCharFormat &format);
    bool holdsUnplaceableFrames(int from = 0, int to = std::numeric_limits<int>::max()) const;
    bool hasOwnLayout() const;
    void chooseLayout();
    void showTextTypedAfterHidden();
    void installOwnLayout();
    // The view holds the paragraph at its top, not a pixel offset: the control's layout measures
    // estimated heights later, above the view as well.
    void rememberTopOfView(int value);
    void keepTopOfView();
    // Runs edit with the layout told nothing, then has the document laid out again lazily.
    void editWithLazyLayout(const std::function<void()> &edit);
    // Runs edit, which puts about inserted characters in, as one undo step. It is refused when
    // the room that may take is not there; should memory run out part-way all the same, the step
    // is undone (and cannot be redone), so the document is as it was.
    base::Result<void>
    editOrUndo(QTextCursor &cursor, qsizetype inserted, const std::function<void()> &edit);
    // loadContent within a load that runs already, whose work shows its progress.
    base::Result<void> insertLoaded(const rtf::FileContent &content, LongWork &work);
    enum class History { OneUndoStep, Fresh };
    // Replaces the whole content with what insert puts at the cursor and puts the caret at the
    // start. A fresh history is laid out lazily as well. Insert tells whether what it put may
    // hold right-to-left text: when not, no paragraph needs looking at for its direction. Should
    // memory run out, one undo step is undone; a fresh history leaves the document empty.
    // When work is given, insert may call the parts' function it is given between parts.
    using ContentInsertion = std::function<bool(QTextCursor &, const rtf::BetweenParts &)>;
    // Ends the edit block of a fresh history's insertion that stopped part-way and empties the
    // document.
    void emptyAfterPart(QTextCursor &cursor);
    base::Result<void> replaceContent(History history,
                                      qsizetype inserted,
                                      const ContentInsertion &insert,
                                      LongWork *work = nullptr);

    // The selection as SelStart and SelLength set it, and the cursor Qt made of it: across a
    // table's edge Qt widens a selection to whole cells or the whole table. While the cursor stays
    // as Qt made it, the offsets are those that were set.
    struct SetSelection
    {
        int start = 0;
        int end = 0;
        int cursorAnchor = 0;
        int cursorPosition = 0;
    };
    std::pair<int, int> selectionRange() const;
    void select(int start, int end);

    // Names the pictures pasted as data apart.
    int m_pastedImages = 0;
    // While an edit that gives the paragraphs it touches their directions itself runs.
    bool m_editDerivesDirections = false;
    // While an edit that changes character formats alone runs: the text, the frames it holds and
    // so the paragraphs' directions stay as they were.
    bool m_editKeepsText = false;
    SetSelection m_setSelection;
    // At the start of the paragraph at the top of the view, and how far into its room the view
    // starts.
    QTextCursor m_topOfView;
    qreal m_topOffset = 0;
    // While the scroll range follows the layout, the view's value is not where it holds.
    bool m_holdingTop = false;
    // Where the caret stands from the left while it moves up and down a paragraph laid out in
    // pieces, and where the last such move put it.
    qreal m_lineMoveX = 0;
    int m_lineMovePosition = -1;
    // The last key typed in such a paragraph, which the next one joins in one undo step when
    // typed just after it with nothing done between.
    struct Typing
    {
        enum class Key { Text, Backspace, Delete };
        Key key = Key::Text;
        int at = -1;
        int undoSteps = -1;
    };
    Typing m_typing;
    // Qt's text control, and the caret's blink while the caret is in a paragraph laid out in
    // pieces.
    QObject *m_textControl = nullptr;
    QBasicTimer m_caretBlink;
    bool m_caretShown = true;
    // The file last loaded or saved, as it was then.
    std::optional<rtf::FileIdentity> m_file;
    // The load that runs, if any.
    SlicedLoad *m_load = nullptr;
};

} // namespace platform

#pragma once

#include <QElapsedTimer>
#include <QPointer>

#include <chrono>

class QLabel;
class QTextCursor;

namespace platform {

class RichTextBox;

// What long work in the control is doing, for the indication that shows it.
enum class Work { Loading, Pasting, Replacing, Saving, CheckingSpelling };

// Work that holds the window's thread, as a load, a paste, a Replace All or a save does. Between
// its parts it paints the window at once and, once it has run for showAfter(), has the control
// report the share done (RichTextBox::workProgress), all without a turn of the event loop: so no
// input reaches the document meanwhile, and no timer, drop, queued call or automation call runs
// inside the work, half-way through it. Its end reports workEnded when progress was reported.
class LongWork
{
public:
    // How long work runs before it shows its progress.
    static constexpr std::chrono::milliseconds ShowAfter{500};
    // Between two paints of the window: the longest it goes without one is this and a part.
    // Each paint of work that builds the document has its layout take in what was built, which
    // costs more than the paint (it lays out the start of what is new): painting every 50 ms
    // made a 100 MB load of short lines a quarter slower (9.7 s against 7.7 s), and a 10 MB RTF
    // open two fifths slower; every 200 ms costs that open some 5 %.
    static constexpr std::chrono::milliseconds PaintEvery{200};
    // ShowAfter and PaintEvery, unless tests set others (zero paints and reports at every part).
    static std::chrono::milliseconds showAfter();
    static std::chrono::milliseconds paintEvery();
    static void setDelays(std::chrono::milliseconds showAfter,
                          std::chrono::milliseconds paintEvery);

    // What the text area shows while the work runs: the document as it is built (its layout must
    // hold what the work did whenever progress() is called), or the picture it showed when the
    // work began, for work during which the document cannot be drawn.
    enum class TextArea { Live, Frozen };

    LongWork(RichTextBox &box, Work work, TextArea textArea = TextArea::Live);
    ~LongWork();
    LongWork(const LongWork &) = delete;
    LongWork &operator=(const LongWork &) = delete;

    // Whether progress() would paint now.
    bool due() const;
    // Share done, from 0 to 1. Costs next to nothing when no paint is due.
    void progress(double share);
    // progress() for work in an edit block of cursor's, which is closed meanwhile when a paint is
    // due, so that the document's layout takes in what was done, and then opened again, joined
    // to the same undo step. The block must hold an edit already.
    void progressInEdit(QTextCursor &cursor, double share);

private:
    void freezeTextArea();

    RichTextBox &m_box;
    const Work m_work;
    QElapsedTimer m_clock;
    qint64 m_lastPaintMs = -1;
    bool m_reported = false;
    QPointer<QLabel> m_frozen;
};

} // namespace platform

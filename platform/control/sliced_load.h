#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

class QKeyEvent;

namespace platform {

class DocumentLayout;
class RichTextBox;

// A load that lets the event loop run between its parts, so that what is loaded can be scrolled,
// selected, copied and searched while the rest goes in. The control is read only meanwhile, and
// its own edits, a save and another load are refused (RichTextBox::refusedWhileLoading): nothing
// changes the half-built document, and nothing reads it whole before it is whole. A command that
// replaces the document (an Open, a drop, New) or closes it cancels the load instead, and runs
// once the load has ended (RichTextBox::cancelLoadThen).
class SlicedLoad
{
public:
    // Thrown between parts once the load is cancelled; the load then leaves the document as it
    // was before, or, when Undo could not bring that back, empty.
    struct Cancelled
    {};
    // The failure number of a cancelled load.
    static constexpr int CancelledNumber = 32756;
    // Why a command that would change the document, save it or load another was refused.
    static QString stillLoading();

    // Between two turns of the event loop, at most this and a part: within a frame.
    static constexpr std::chrono::milliseconds TurnEvery{8};

    explicit SlicedLoad(RichTextBox &box);
    // Gives the control back its edits and runs the commands that cancelled the load, or the keys
    // kept and the commands that waited, from the event loop: the load's caller finishes first.
    ~SlicedLoad();
    SlicedLoad(const SlicedLoad &) = delete;
    SlicedLoad &operator=(const SlicedLoad &) = delete;

    // Between two parts, with no edit block open, so that the layout and the events see the
    // document as it stands: runs the events that came meanwhile, then throws Cancelled if one of
    // them cancelled the load.
    void runEvents();
    // Runs work on a thread of its own while the event loop turns (at least once), for what needs
    // a whole file but no document; gives what work returned, or throws what it threw. Throws
    // Cancelled as soon as a command cancels the load meanwhile: work then ends unseen, so it must
    // own all it uses. Without a thread to be had, work runs on the calling thread.
    template<typename Work>
    std::invoke_result_t<Work> runAside(Work work)
    {
        auto value = std::make_shared<std::optional<std::invoke_result_t<Work>>>();
        awaitAside([value, work = std::move(work)]() mutable { value->emplace(work()); });
        return std::move(**value);
    }
    void cancelThen(std::function<void()> then);
    // Runs then once the load has ended whole; not when it was cancelled.
    void atTheEnd(std::function<void()> then);
    // Keeps a key that would type or delete, to be pressed again once the load has ended
    // whole, and answers whether it did: edits wait for the load, as the keys that move and
    // select do not.
    bool keptForTheEnd(const QKeyEvent &event);

private:
    void awaitAside(const std::function<void()> &work);

    RichTextBox &m_box;
    const bool m_wasReadOnly;
    const Qt::TextInteractionFlags m_interaction;
    bool m_cancelled = false;
    std::vector<std::function<void()>> m_afterCancel;
    std::vector<std::unique_ptr<QKeyEvent>> m_keys;
    std::vector<std::function<void()>> m_atTheEnd;
    QElapsedTimer m_lastTurn;
    QPointer<DocumentLayout> m_heldLayout;
};

} // namespace platform

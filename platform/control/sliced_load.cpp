#include "platform/control/sliced_load.h"

#include "platform/control/document_layout.h"
#include "platform/control/rich_text_box.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform {

QString SlicedLoad::stillLoading()
{
    return QStringLiteral("The document is still loading: it can be changed once it is "
                          "whole.");
}

SlicedLoad::SlicedLoad(RichTextBox &box)
    : m_box(box)
    , m_wasReadOnly(box.isReadOnly())
    , m_interaction(box.textInteractionFlags())
    , m_heldLayout(qobject_cast<DocumentLayout *>(box.document()->documentLayout()))
{
    // Measuring at idle time took a third of the load's time at each turn of the event loop
    // between two parts: a 100 MB load of short lines took 12.9 s with it, 8.1 s without.
    if (m_heldLayout)
        m_heldLayout->holdMeasuring(true);
    box.setReadOnly(true);
    // Read only, Qt's text edit selects by mouse alone; the keys select as well.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

SlicedLoad::~SlicedLoad()
{
    if (m_heldLayout)
        m_heldLayout->holdMeasuring(false);
    m_box.setReadOnly(m_wasReadOnly);
    m_box.setTextInteractionFlags(m_interaction);
    for (std::function<void()> &then : m_afterCancel)
        QMetaObject::invokeMethod(&m_box, std::move(then), Qt::QueuedConnection);
    // Typed into what a cancelled load left, they would edit a document the user never saw.
    if (m_cancelled)
        return;
    for (std::unique_ptr<QKeyEvent> &key : m_keys)
        QCoreApplication::postEvent(&m_box, key.release());
    for (std::function<void()> &then : m_atTheEnd)
        QMetaObject::invokeMethod(&m_box, std::move(then), Qt::QueuedConnection);
}

void SlicedLoad::atTheEnd(std::function<void()> then)
{
    m_atTheEnd.push_back(std::move(then));
}

bool SlicedLoad::keptForTheEnd(const QKeyEvent &event)
{
    // Shortcuts with Ctrl or Alt are commands, which the control refuses or runs at once.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event.text();
    const bool types = !text.isEmpty() && text.front().isPrint();
    const bool deletes = event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete
                         || event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter
                         || event.key() == Qt::Key_Tab;
    if (!types && !deletes)
        return false;
    m_keys.push_back(std::unique_ptr<QKeyEvent>(event.clone()));
    return true;
}

void SlicedLoad::runEvents()
{
    // Each turn costs the layout a step of idle-time measuring and the view a paint: one for
    // every part made a load of short lines twice as long.
    if (m_lastTurn.isValid() && m_lastTurn.elapsed() < TurnEvery.count())
        return;
    QCoreApplication::processEvents();
    m_lastTurn.start();
    if (m_cancelled)
        throw Cancelled{};
}

namespace {

// Between a pooled thread's work and the load that waits for it; shared, as the work of a
// cancelled load outlives the load.
struct AsideWork
{
    std::mutex mutex;
    // Told once the work has ended, so that the wait for events returns; none once the load no
    // longer waits, and may be gone.
    QObject *waiting = nullptr;
    bool ended = false;
    std::exception_ptr failure;
};

} // namespace

void SlicedLoad::awaitAside(const std::function<void()> &work)
{
    const auto shared = std::make_shared<AsideWork>();
    shared->waiting = &m_box;
    // A thread of its own, as one in a pool may never start: a pool counts a thread that could
    // not be made as busy with the work, and one that is full makes the work wait.
    try {
        std::thread([shared, work] {
            std::exception_ptr failure;
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            const std::lock_guard lock(shared->mutex);
            shared->ended = true;
            shared->failure = failure;
            if (shared->waiting)
                QMetaObject::invokeMethod(
                    shared->waiting, [] {}, Qt::QueuedConnection);
        }).detach();
    } catch (const std::system_error &) {
        // No thread to be had (a limit on processes or on the address space): the work is done
        // here, the window unanswered meanwhile.
        work();
        m_lastTurn.start();
        return;
    }
    for (bool ended = false; !ended;) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const std::lock_guard lock(shared->mutex);
        if (m_cancelled) {
            shared->waiting = nullptr;
            throw Cancelled{};
        }
        ended = shared->ended;
    }
    m_lastTurn.start();
    if (shared->failure)
        std::rethrow_exception(shared->failure);
}

void SlicedLoad::cancelThen(std::function<void()> then)
{
    m_cancelled = true;
    m_afterCancel.push_back(std::move(then));
}

} // namespace platform

#include "editor/document_recovery.h"

#include "editor/notice_line.h"
#include "platform/control/rich_text_box.h"
#include "platform/dialogs/common_dialog.h"
#include "platform/toolbar/user_settings.h"
#include "rtf/recovery_file.h"
#include "rtf/rich_text_document.h"
#include "rtf/rtf_writer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QStandardPaths>
#include <QTextDocument>

namespace editor {

namespace {

// The snapshot holds the window's thread (some 8 ms a megabyte of formatted text), in slices
// between which the window paints and takes keys; a change drops it. A pause in typing writes a
// copy, sooner the smaller the document, so that the snapshot falls where it is not felt: ten
// times the last snapshot, half a second to two. Typing on without a pause, which would drop every
// snapshot, writes one all the same, taken whole, at most a hundredth of the time spent in
// snapshots.
constexpr qint64 ShortestPauseMilliseconds = 500;
constexpr qint64 LongestPauseMilliseconds = 2000;
constexpr qint64 PauseBySnapshot = 10;
constexpr qint64 ShortestUnbrokenMilliseconds = 10000;
constexpr qint64 UnbrokenBySnapshot = 100;
// A slice of the snapshot: with the frame painted after it, within a frame of 60 per second.
constexpr std::chrono::milliseconds SnapshotSlice{8};

constexpr auto CopySuffix = ".recovery";
constexpr auto LockSuffix = ".lock";

std::unique_ptr<QLockFile> lockFor(const QString &copyPath)
{
    auto lock = std::make_unique<QLockFile>(copyPath.chopped(qsizetype(qstrlen(CopySuffix)))
                                            + LockSuffix);
    // A lock is stale only when its editor has ended, however long that one has run.
    lock->setStaleLockTime(0);
    return lock;
}

// A name beside path that no file has yet.
QString freeNameBeside(const QString &path, const QString &suffix)
{
    QString name = path + suffix;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = QString("%1%2.%3").arg(path, suffix).arg(n);
    return name;
}

} // namespace

DocumentRecovery::DocumentRecovery(platform::RichTextBox &text1,
                                   platform::CommonDialog &dialog,
                                   NoticeLine &notices,
                                   QObject *parent)
    : QObject(parent)
    , m_text1(text1)
    , m_dialog(dialog)
    , m_notices(notices)
    , m_enabled(isEnabled())
    , m_folder(folder())
    , m_instance(QString("%1-%2")
                     .arg(QCoreApplication::applicationPid())
                     .arg(QDateTime::currentMSecsSinceEpoch()))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DocumentRecovery::writeNow);
    m_slices.setSingleShot(true);
    connect(&m_slices, &QTimer::timeout, this, &DocumentRecovery::readSlice);
    if (!m_enabled)
        return;
    QTextDocument *document = m_text1.document();
    connect(document, &QTextDocument::contentsChanged, this, &DocumentRecovery::documentChanged);
    connect(document,
            &QTextDocument::modificationChanged,
            this,
            &DocumentRecovery::modificationChanged);
    // A logout through the session manager may end the program without a close or a signal.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this] {
        if (m_text1.document()->isModified() && !m_write.valid())
            writeAtOnce();
    });
}

DocumentRecovery::~DocumentRecovery()
{
    if (m_write.valid())
        m_write.wait();
}

QString DocumentRecovery::folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/recovery";
}

bool DocumentRecovery::isEnabled()
{
    const std::unique_ptr<QSettings> settings = platform::openUserSettings();
    return !settings || settings->value(KeepUnsavedChangesKey, true).toBool();
}

QString DocumentRecovery::copyPath() const
{
    return m_folder + u'/' + m_instance + CopySuffix;
}

qint64 DocumentRecovery::unbrokenMilliseconds() const
{
    return std::max(ShortestUnbrokenMilliseconds, UnbrokenBySnapshot * m_snapshotMilliseconds);
}

void DocumentRecovery::documentChanged()
{
    dropReading();
    if (m_restoring || !m_text1.document()->isModified())
        return;
    if (!m_pendingSince.isValid())
        m_pendingSince.start();
    const qint64 pause = std::clamp(PauseBySnapshot * m_snapshotMilliseconds,
                                    ShortestPauseMilliseconds,
                                    LongestPauseMilliseconds);
    m_timer.start(
        int(std::clamp(unbrokenMilliseconds() - m_pendingSince.elapsed(), qint64(0), pause)));
}

void DocumentRecovery::dropReading()
{
    m_slices.stop();
    m_reading.reset();
}

void DocumentRecovery::modificationChanged(bool modified)
{
    if (modified || m_restoring)
        return;
    // Saved, or undone back to what was saved: nothing is left to lose.
    m_timer.stop();
    dropReading();
    m_pendingSince.invalidate();
    if (!m_write.valid())
        removeCopy();
}

base::Result<void> DocumentRecovery::prepareFolder()
{
    if (!QDir().mkpath(m_folder) || !QFileInfo(m_folder).isDir())
        return base::Failure{QString("The folder \"%1\" cannot be made.").arg(m_folder)};
    // The copies hold what the user wrote: theirs alone to read.
    QFile::setPermissions(m_folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!m_lock) {
        m_lock = lockFor(copyPath());
        if (!m_lock->tryLock(0)) {
            m_lock.reset();
            return base::Failure{
                QString("The folder \"%1\" does not take the editor's lock file.").arg(m_folder)};
        }
    }
    return {};
}

void DocumentRecovery::writeNow()
{
    // A half-built document is no copy of the user's: the load ends first.
    if (m_text1.isLoading()) {
        m_timer.start(int(LongestPauseMilliseconds));
        return;
    }
    if (m_write.valid()) {
        m_writeAgain = true;
        return;
    }
    if (const base::Result<void> prepared = prepareFolder(); !prepared) {
        m_pendingSince.invalidate();
        writeFinished(prepared);
        return;
    }
    QElapsedTimer snapshotTime;
    snapshotTime.start();
    if (m_pendingSince.isValid() && m_pendingSince.elapsed() >= unbrokenMilliseconds()) {
        rtf::RichText snapshot = rtf::richTextOf(*m_text1.document());
        m_snapshotMilliseconds = snapshotTime.elapsed();
        startWrite(std::move(snapshot));
        return;
    }
    m_reading = std::make_unique<rtf::RichTextReading>(*m_text1.document());
    m_snapshotMilliseconds = snapshotTime.elapsed();
    m_slices.start();
}

void DocumentRecovery::readSlice()
{
    QElapsedTimer sliceTime;
    sliceTime.start();
    const bool whole = m_reading->readFor(SnapshotSlice);
    m_snapshotMilliseconds += sliceTime.elapsed();
    if (!whole) {
        m_slices.start();
        return;
    }
    rtf::RichText snapshot = m_reading->take();
    m_reading.reset();
    startWrite(std::move(snapshot));
}

// The copy holds the document as the snapshot has it, and the place as it is now.
void DocumentRecovery::startWrite(rtf::RichText &&snapshot)
{
    m_pendingSince.invalidate();
    m_write
        = std::async(std::launch::async,
                     [this, path = copyPath(), place = state(), snapshot = std::move(snapshot)] {
                         base::Result<void> written
                             = rtf::writeRecoveryFile(path, {place, rtf::writeRtf(snapshot)});
                         // finish() may have taken the result already.
                         QMetaObject::invokeMethod(
                             this,
                             [this] {
                                 if (m_write.valid())
                                     writeFinished(m_write.get());
                             },
                             Qt::QueuedConnection);
                         return written;
                     });
}

void DocumentRecovery::writeFinished(const base::Result<void> &result)
{
    if (result)
        m_failureReported = false;
    else
        reportFailure(result.error());
    if (!m_text1.document()->isModified())
        removeCopy();
    else if (std::exchange(m_writeAgain, false))
        writeNow();
    Q_EMIT writeEnded();
}

void DocumentRecovery::reportFailure(const QString &reason)
{
    // Once, not at every key: the editor works on, and says it again only after a copy was kept.
    if (std::exchange(m_failureReported, true))
        return;
    m_notices.showNotice(
        QString("Unsaved changes cannot be kept for recovery in \"%1\": %2").arg(m_folder, reason));
}

void DocumentRecovery::removeCopy()
{
    QFile::remove(copyPath());
    m_lock.reset();
}

void DocumentRecovery::finish()
{
    m_timer.stop();
    dropReading();
    m_writeAgain = false;
    if (m_write.valid())
        (void)m_write.get();
    if (!m_enabled)
        return;
    if (!m_text1.document()->isModified()) {
        removeCopy();
        return;
    }
    writeAtOnce();
}

// The session or the program ends next: written here, not on a thread it could end with.
void DocumentRecovery::writeAtOnce()
{
    // The copy written before the load stays.
    if (m_text1.isLoading())
        return;
    if (const base::Result<void> prepared = prepareFolder(); !prepared)
        return;
    (void)rtf::writeRecoveryFile(copyPath(),
                                 {state(), rtf::writeRtf(rtf::richTextOf(*m_text1.document()))});
}

void DocumentRecovery::restore()
{
    if (!m_enabled)
        return;
    QStringList notices;
    bool restored = false;
    int othersLeft = 0;
    const QFileInfoList copies = QDir(m_folder).entryInfoList(
        {QString("*") + CopySuffix}, QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo &copy : copies) {
        const std::unique_ptr<QLockFile> theirs = lockFor(copy.filePath());
        // Still held: its editor runs.
        if (!theirs->tryLock(0))
            continue;
        if (restored) {
            ++othersLeft;
            continue;
        }
        const base::Result<rtf::RecoveryCopy> read = rtf::readRecoveryFile(copy.filePath());
        if (!read) {
            const QString aside = freeNameBeside(copy.filePath(), ".unreadable");
            QFile::rename(copy.filePath(), aside);
            notices << QString("A recovery copy could not be read and is kept as \"%1\": %2")
                           .arg(QDir::toNativeSeparators(aside), read.error());
            continue;
        }
        if (const base::Result<void> taken = take(*read); !taken) {
            notices << QString("A recovery copy is kept for a later start in \"%1\": %2")
                           .arg(QDir::toNativeSeparators(copy.filePath()), taken.error());
            continue;
        }
        restored = true;
        // Taken over as this editor's own copy, so that it stays until the changes are saved.
        if (prepareFolder())
            QFile::rename(copy.filePath(), copyPath());
        const QString &fileName = read->state.fileName;
        notices << (fileName.isEmpty()
                        ? QString("The unsaved document from the last time Ostrel Edit closed is "
                                  "back. It is not saved yet.")
                        : QString("The unsaved changes to \"%1\" from the last time Ostrel Edit "
                                  "closed are back. They are not saved yet.")
                              .arg(QDir::toNativeSeparators(fileName)));
    }
    if (othersLeft > 0)
        notices << QString("%1 more unsaved documents are kept for the next starts, in \"%2\".")
                       .arg(othersLeft)
                       .arg(QDir::toNativeSeparators(m_folder));
    if (!notices.isEmpty())
        m_notices.showNotice(notices.join(u'\n'));
}

base::Result<void> DocumentRecovery::take(const rtf::RecoveryCopy &copy)
{
    {
        const QScopedValueRollback restoring(m_restoring, true);
        const base::Result<void> loaded = m_text1.loadContent(rtf::RtfFile{copy.rtf});
        if (!loaded)
            return loaded;
        m_text1.document()->setModified(true);
    }
    const rtf::RecoveryState &state = copy.state;
    if (!state.fileName.isEmpty())
        m_dialog.setFileName(state.fileName);
    if (state.fileType >= 1)
        m_dialog.setFilterIndex(state.fileType);
    m_text1.setSelStart(state.selectionStart);
    m_text1.setSelLength(state.selectionLength);
    m_text1.showAtTop(state.topOfView);
    return {};
}

rtf::RecoveryState DocumentRecovery::state() const
{
    return {m_dialog.FileName(),
            m_dialog.FilterIndex(),
            m_text1.SelStart(),
            m_text1.SelLength(),
            m_text1.topOfViewPosition()};
}

} // namespace editor

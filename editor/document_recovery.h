#pragma once

#include "base/result.h"

#include <QElapsedTimer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <future>
#include <memory>

namespace rtf {
class RichTextReading;
struct RecoveryCopy;
struct RecoveryState;
struct RichText;
} // namespace rtf

namespace platform {
class CommonDialog;
class RichTextBox;
} // namespace platform

namespace editor {

class NoticeLine;

// In the user's settings file: false keeps no copies.
inline constexpr auto KeepUnsavedChangesKey = "Recovery/KeepUnsavedChanges";

// Keeps a copy of a document with changes not saved in the user's state folder, so that closing
// the window, a crash, a kill or a power cut loses none of it, and the next start takes it up
// again. The copy is written on a thread of its own soon after each change; the window's thread
// only takes a snapshot. Each running editor has a copy of its own, held by a lock file while it
// runs, so a start takes up only copies whose editor has ended.
class DocumentRecovery : public QObject
{
    Q_OBJECT

public:
    DocumentRecovery(platform::RichTextBox &text1,
                     platform::CommonDialog &dialog,
                     NoticeLine &notices,
                     QObject *parent = nullptr);
    // Waits for a copy still being written.
    ~DocumentRecovery() override;

    // Where copies are kept: the user's state folder.
    static QString folder();
    // Off when the user's settings say so: no copy is then written or taken up.
    static bool isEnabled();

    // Takes up the newest copy that no running editor holds, as the document and its place;
    // the document is then unsaved. Copies that cannot be read are kept aside and reported.
    void restore();
    // At the close: the last copy when changes are not saved, else none.
    void finish();

    QString copyPath() const;

Q_SIGNALS:
    // A copy has been written, or could not be; another may follow at once.
    void writeEnded();

private:
    void documentChanged();
    void modificationChanged(bool modified);
    void writeNow();
    void readSlice();
    void dropReading();
    void startWrite(rtf::RichText &&snapshot);
    qint64 unbrokenMilliseconds() const;
    void writeAtOnce();
    void writeFinished(const base::Result<void> &result);
    base::Result<void> prepareFolder();
    void removeCopy();
    void reportFailure(const QString &reason);
    base::Result<void> take(const rtf::RecoveryCopy &copy);
    rtf::RecoveryState state() const;

    platform::RichTextBox &m_text1;
    platform::CommonDialog &m_dialog;
    NoticeLine &m_notices;
    const bool m_enabled;
    QString m_folder;
    QString m_instance;
    std::unique_ptr<QLockFile> m_lock;
    QTimer m_timer;
    // Since the first change that no copy holds yet.
    QElapsedTimer m_pendingSince;
    qint64 m_snapshotMilliseconds = 0;
    // The snapshot being taken, a slice at each turn of the event loop that m_slices gives.
    std::unique_ptr<rtf::RichTextReading> m_reading;
    QTimer m_slices;
    std::future<base::Result<void>> m_write;
    bool m_writeAgain = false;
    bool m_restoring = false;
    bool m_failureReported = false;
};

} // namespace editor

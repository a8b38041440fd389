#include "platform/control/rich_text_box.h"

#include "base/out_of_memory.h"
#include "rtf/document_file.h"
#include "rtf/document_rtf.h"
#include "rtf/file_name.h"
#include "rtf/plain_text.h"
#include "rtf/rich_text_document.h"
#include "rtf/rtf_reader.h"

#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>

#include <new>
#include <variant>

namespace platform {

QString RichTextBox::TextRTF() const
{
    return QString::fromLatin1(rtf::documentRtf(*document()));
}

QString RichTextBox::textRtfShowingProgress(Work work)
{
    // Nothing changes the document meanwhile: the work holds the window's thread.
    LongWork shown(*this, work);
    return QString::fromLatin1(
        rtf::documentRtf(*document(), [&](double share) { shown.progress(share); }));
}

void RichTextBox::setTextRTF(const QString &rtf)
{
    if (refusedWhileLoading())
        return;
    const QByteArray bytes = rtf.toUtf8();
    if (!rtf::isRtf(bytes)) {
        setText(rtf::withUnixLineEnds(rtf));
        return;
    }
    // Long markup, as a spelling check gives back, is read and built in parts as a file is.
    LongWork work(*this, Work::Loading);
    // Out of memory the document stays as it was, as the caller's text would be lost anyway.
    (void)replaceContent(
        History::OneUndoStep,
        bytes.size(),
        [&](QTextCursor &cursor, const rtf::BetweenParts &betweenParts) {
            return rtf::insertRtf(
                cursor, bytes, rtf::PartCharacters, betweenParts, rtf::LiteralText::Utf8);
        },
        &work);
}

base::Result<void> RichTextBox::LoadFile(const QString &path, FileFormat format)
{
    if (refusedWhileLoading())
        return base::Failure{SlicedLoad::stillLoading()};
    LongWork work(*this, Work::Loading);
    SlicedLoad load(*this);
    const QScopedValueRollback loading(m_load, &load);
    // Reading the file, refusing binary data, choosing the encoding and hashing the bytes take
    // every byte but no document: a thread does them while the window answers, and the document
    // is touched only once the file is known to be good. Running out of memory there only ends
    // the command.
    std::optional<base::Result<rtf::OpenedFile>> opened;
    try {
        opened = load.runAside([path, format] { return rtf::readDocumentFile(path, format); });
    } catch (const std::bad_alloc &) {
        return base::Failure{base::outOfMemoryReason()};
    } catch (const SlicedLoad::Cancelled &) {
        return base::Failure{QString(), SlicedLoad::CancelledNumber};
    }
    if (!*opened)
        return base::Failure{opened->error()};
    const base::Result<void> loaded = insertLoaded((*opened)->content, work);
    if (loaded)
        m_file = std::move((*opened)->identity);
    return loaded;
}

base::Result<void> RichTextBox::loadContent(const rtf::FileContent &content)
{
    LongWork work(*this, Work::Loading);
    SlicedLoad load(*this);
    const QScopedValueRollback loading(m_load, &load);
    return insertLoaded(content, work);
}

base::Result<void> RichTextBox::insertLoaded(const rtf::FileContent &content, LongWork &work)
{
    // An accidental drop or Open must not take unsaved work beyond Undo's reach; a saved
    // document needs no way back, and a fresh history loads faster.
    const bool modified = document()->isModified();
    // RTF and plain text hold no more characters than bytes.
    const auto *rtfFile = std::get_if<rtf::RtfFile>(&content);
    const qsizetype inserted
        = rtfFile ? rtfFile->bytes.size() : std::get<rtf::PlainTextFile>(content).bytes.size();
    const base::Result<void> loaded = replaceContent(
        modified ? History::OneUndoStep : History::Fresh,
        inserted,
        [&](QTextCursor &cursor, const rtf::BetweenParts &betweenParts) {
            return rtf::insertFileContent(cursor, content, betweenParts);
        },
        &work);
    document()->setModified(!loaded && modified);
    return loaded;
}

base::Result<void> RichTextBox::SaveFile(const QString &path, FileFormat format)
{
    if (refusedWhileLoading())
        return base::Failure{SlicedLoad::stillLoading()};
    // The document is only read, and the file is touched only once its bytes are all made.
    // Nothing changes the document meanwhile: the work holds the window's thread.
    std::optional<base::Result<rtf::FileIdentity>> written;
    LongWork work(*this, Work::Saving);
    try {
        written = rtf::writeDocumentFile(
            *document(), path, format, [&](double share) { work.progress(share); });
    } catch (const std::bad_alloc &) {
        return base::Failure{base::outOfMemoryReason()};
    }
    if (!*written)
        return base::Failure{written->error()};
    m_file = std::move(**written);
    // As after a load: what the file holds is what the document holds.
    document()->setModified(false);
    return {};
}

void RichTextBox::cancelLoadThen(std::function<void()> then)
{
    if (m_load)
        m_load->cancelThen(std::move(then));
    else
        then();
}

void RichTextBox::whenLoaded(std::function<void()> then)
{
    if (m_load)
        m_load->atTheEnd(std::move(then));
    else
        then();
}

bool RichTextBox::refusedWhileLoading()
{
    if (!m_load)
        return false;
    Q_EMIT editRefused();
    return true;
}

bool RichTextBox::fileChangedSinceLoadedOrSaved(const QString &path) const
{
    const auto same = [](const QString &a, const QString &b) {
        const QString canonical = rtf::canonicalFileName(a);
        return !canonical.isEmpty() && canonical == rtf::canonicalFileName(b);
    };
    return m_file && same(path, m_file->path) && rtf::changedSince(*m_file);
}

} // namespace platform

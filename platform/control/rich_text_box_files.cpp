#include "platform/control/rich_text_box.h"

#include "rtf/document_file.h"
#include "rtf/file_name.h"
#include "rtf/plain_text.h"
#include "rtf/rich_text_document.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

#include <QTextCursor>
#include <QTextDocument>

namespace platform {

QString RichTextBox::TextRTF() const
{
    return QString::fromLatin1(rtf::writeRtf(rtf::richTextOf(*document())));
}

void RichTextBox::setTextRTF(const QString &rtf)
{
    const QByteArray bytes = rtf.toUtf8();
    if (!rtf::isRtf(bytes)) {
        setText(rtf::withUnixLineEnds(rtf));
        return;
    }
    const rtf::RichText text = rtf::readRtf(bytes, rtf::LiteralText::Utf8);
    replaceContent(History::OneUndoStep, [&](QTextCursor &cursor) {
        rtf::insertRichText(cursor, text);
        return rtf::mayHoldRightToLeft(text.text);
    });
}

base::Result<void> RichTextBox::LoadFile(const QString &path, FileFormat format)
{
    base::Result<rtf::OpenedFile> opened = rtf::readDocumentFile(path, format);
    if (!opened)
        return base::Failure{opened.error()};
    loadContent(opened->content);
    m_file = std::move(opened->identity);
    return {};
}

void RichTextBox::loadContent(const rtf::FileContent &content)
{
    // An accidental drop or Open must not take unsaved work beyond Undo's reach; a saved
    // document needs no way back, and a fresh history loads faster.
    replaceContent(document()->isModified() ? History::OneUndoStep : History::Fresh,
                   [&](QTextCursor &cursor) { return rtf::insertFileContent(cursor, content); });
    document()->setModified(false);
}

base::Result<void> RichTextBox::SaveFile(const QString &path, FileFormat format)
{
    base::Result<rtf::FileIdentity> written = rtf::writeDocumentFile(*document(), path, format);
    if (!written)
        return base::Failure{written.error()};
    m_file = std::move(*written);
    return {};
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

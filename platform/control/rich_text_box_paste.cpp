// What a copy offers, and what a paste or a drop inserts. Markup may name pictures by path or URL;
// only those the document holds itself stay, so nothing pasted ever reads a file or the network.
// Picture data on the clipboard is inserted when its size is within bounds.
#include "platform/control/rich_text_box.h"

#include "base/out_of_memory.h"
#include "base/program_name.h"
#include "platform/control/document_in_parts.h"
#include "platform/control/held_resources_document.h"
#include "platform/control/rich_text_staging.h"
#include "platform/control/selection_mime_data.h"
#include "platform/dialogs/message_box.h"
#include "platform/images/bounded_image.h"
#include "rtf/insertion_in_parts.h"

#include <QMimeData>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <new>
#include <vector>

namespace platform {

namespace {

// Each picture of staging that the target does not hold becomes its alternative text, or nothing.
// Staging has no layout, which never loads a picture. Its formats tell whether it names any
// picture the target lacks: only then are its fragments read (63 ms for 10 MiB of formatted
// paragraphs), with report called between paragraphs.
void keepHeldImagesOnly(QTextDocument &staging,
                        const HeldResourcesDocument &target,
                        const std::function<void()> &report)
{
    QSet<int> foreignFormats;
    const QList<QTextFormat> formats = staging.allFormats();
    for (int index = 0; index < formats.size(); ++index) {
        const QTextFormat &format = formats[index];
        if (format.isImageFormat() && !target.holdsImage(format.toImageFormat().name()))
            foreignFormats.insert(index);
    }
    if (foreignFormats.isEmpty())
        return;
    struct Foreign
    {
        int position;
        int length;
        QTextCharFormat format;
    };
    std::vector<Foreign> foreign;
    for (QTextBlock block = staging.begin(); block.isValid(); block = block.next()) {
        report();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment piece = it.fragment();
            if (foreignFormats.contains(piece.charFormatIndex()))
                foreign.push_back({piece.position(), piece.length(), piece.charFormat()});
        }
    }
    for (auto it = foreign.rbegin(); it != foreign.rend(); ++it) {
        QTextCursor cursor(&staging);
        cursor.setPosition(it->position);
        cursor.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
        const QString alternative = it->format.stringProperty(QTextFormat::ImageAltText);
        QTextCharFormat text = it->format;
        text.setObjectType(QTextFormat::NoObject);
        text.clearProperty(QTextFormat::ImageName);
        text.clearProperty(QTextFormat::ImageWidth);
        text.clearProperty(QTextFormat::ImageHeight);
        cursor.insertText(alternative, text);
    }
}

// About how many characters a paste of source inserts, for the room it needs: markup holds no
// fewer characters than the text it makes.
qsizetype pastedSize(const QMimeData &source)
{
    if (const auto *own = qobject_cast<const SelectionMimeData *>(&source))
        return own->selection().toPlainText().size();
    qsizetype size = 0;
    for (const char *format :
         {"text/plain", "text/html", "text/markdown", "application/x-qrichtext"})
        size = std::max(size, source.data(QString::fromLatin1(format)).size());
    return size;
}

// The first picture format of the clipboard, for data that comes as a picture alone.
QByteArray imageFormat(const QMimeData &source)
{
    for (const QString &format : source.formats()) {
        if (format.startsWith("image/"))
            return format.toLatin1();
    }
    return {};
}

} // namespace

QMimeData *RichTextBox::createMimeDataFromSelection() const
{
    return new SelectionMimeData(textCursor());
}

bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    // Asked at each move of a drag: Qt's answer reads the text, which for a drag of the editor's
    // own selection would copy all of it.
    if (const auto *own = qobject_cast<const SelectionMimeData *>(source))
        return own->hasText();
    return QTextEdit::canInsertFromMimeData(source) || !imageFormat(*source).isEmpty();
}

void RichTextBox::insertFromMimeData(const QMimeData *source)
{
    if (!source || isReadOnly())
        return;
    auto &target = static_cast<HeldResourcesDocument &>(*document());
    QTextCursor cursor = textCursor();
    LongWork work(*this, Work::Pasting);
    // What to insert is made before the document is touched, and the insertion is one undo step,
    // so running out of memory in either leaves the document as it was.
    const base::Result<void> pasted = editOrUndo(cursor, pastedSize(*source), [&] {
        if (const std::optional<StagedRichText> staged
            = stagedRichText(*source, target, [&](double share) { work.progress(share); })) {
            const double before = staged->shareOfPaste;
            keepHeldImagesOnly(*staged->document, target, [&] { work.progress(before); });
            insertDocumentInParts(cursor, *staged->document, [&](double share) {
                work.progressInEdit(cursor, before + share * (1 - before));
            });
        } else if (source->hasText()) {
            // In parts, each as Qt pastes plain text: in the format at the caret, with paragraphs
            // after the first in the default format.
            const QTextCharFormat format = cursor.charFormat();
            rtf::insertInParts(
                source->text(),
                [&](QStringView part) {
                    cursor.setCharFormat(format);
                    cursor.insertFragment(QTextDocumentFragment::fromPlainText(part.toString()));
                },
                [&](double share) { work.progressInEdit(cursor, share); });
        } else if (const QByteArray format = imageFormat(*source); !format.isEmpty()) {
            const QImage image = decodeBoundedImage(source->data(QString::fromLatin1(format)));
            if (image.isNull())
                return;
            const QString name = QString("pasted-image-%1").arg(++m_pastedImages);
            target.addResource(QTextDocument::ImageResource, QUrl(name), image);
            QTextImageFormat picture;
            picture.setName(name);
            cursor.insertImage(picture);
        }
    });
    if (!pasted) {
        MsgBox("Cannot paste.\n\n" + pasted.error(), base::ProgramName, MessageIcon::Warning, this);
        return;
    }
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace platform

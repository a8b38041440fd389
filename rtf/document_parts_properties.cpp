/*
 * Keeps page setup, sections and notes as custom properties of Qt text formats, wrapped in
 * QVariant, and reads them back. The page goes straight into the document through its root frame,
 * while the section and note setters only change the format passed in, which the caller still has
 * to apply.
 */
#include "rtf/document_parts_properties.h"

#include <QTextDocument>
#include <QTextFrame>

namespace rtf {

void setPageSetup(QTextDocument &document, const PageSetup &page)
{
    QTextFrame &root = *document.rootFrame();
    QTextFrameFormat format = root.frameFormat();
    const bool stated = !(page == PageSetup());
    // Changing the root frame's format lays the whole document out again: only when it changes.
    if (!stated && !format.hasProperty(pageSetupProperty))
        return;
    if (stated && pageSetupOf(document) == page)
        return;
    // A default page gets this far only when an earlier one is stored, so clearing has something
    // to remove.
    if (stated)
        format.setProperty(pageSetupProperty, QVariant::fromValue(page));
    else
        format.clearProperty(pageSetupProperty);
    root.setFrameFormat(format);
}

PageSetup pageSetupOf(const QTextDocument &document)
{
    // Without the property the variant is invalid and converts to a default PageSetup, just what
    // clearing stands for.
    return document.rootFrame()->frameFormat().property(pageSetupProperty).value<PageSetup>();
}

void setParagraphSection(QTextBlockFormat &format, const ParagraphSection &section)
{
    format.setProperty(sectionProperty, QVariant::fromValue(section));
}

std::optional<ParagraphSection> paragraphSectionOf(const QTextBlockFormat &format)
{
    const QVariant value = format.property(sectionProperty);
    if (!value.canConvert<ParagraphSection>())
        return std::nullopt;
    ParagraphSection section = value.value<ParagraphSection>();
    // A null section counts as none, so a returned value can be dereferenced without a check.
    if (!section.section)
        return std::nullopt;
    return section;
}

void setNote(QTextCharFormat &format, const std::shared_ptr<const Note> &note)
{
    format.setProperty(noteProperty, QVariant::fromValue(note));
}

std::shared_ptr<const Note> noteOf(const QTextCharFormat &format)
{
    return format.property(noteProperty).value<std::shared_ptr<const Note>>();
}

} // namespace rtf

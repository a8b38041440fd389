#pragma once

#include "text_services/text_source.h"

namespace platform {
class RichTextBox;
}

namespace text_services {

// The control's plain text read in place, a bounded stretch at a time, with each paragraph or line
// break as "\n" so that offsets agree with the control's Text() and its selection.
class DocumentTextSource : public TextSource
{
public:
    explicit DocumentTextSource(const platform::RichTextBox &box);

    QString piece(int position) const override;

private:
    const platform::RichTextBox &m_box;
};

} // namespace text_services

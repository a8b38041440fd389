#pragma once

#include "text_services/text_source.h"

class QTextDocument;

namespace text_services {

// A document's plain text read in place, a bounded stretch at a time, with each paragraph or line
// break as "\n" so that offsets agree with the control's Text() and its selection.
class DocumentTextSource : public TextSource
{
public:
    explicit DocumentTextSource(const QTextDocument &document);

    QString piece(int position) const override;

private:
    const QTextDocument &m_document;
};

} // namespace text_services

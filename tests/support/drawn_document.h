#pragma once

#include <QString>

namespace platform {
class RichTextBox;
}

namespace testsupport {

// A document drawn with its selection: "the [cat] sat" has "cat" selected, "the |cat" has the
// caret just before "cat". A drawing without either mark puts the caret at the start.
void setDrawnDocument(platform::RichTextBox &box, const QString &drawn);
QString drawnDocument(const platform::RichTextBox &box);

} // namespace testsupport

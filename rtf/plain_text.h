#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace rtf {

// Decodes a plain-text file: by its byte-order mark (UTF-8, UTF-16 LE or BE), else as UTF-8 when
// it is valid UTF-8, else as Windows-1252; CR LF and lone CR become LF. std::nullopt: the bytes
// are binary (NUL bytes without a UTF-16 mark), not text.
std::optional<QString> decodePlainText(QByteArrayView bytes);

// CR LF and lone CR as LF.
QString withUnixLineEnds(QString text);

// Whether any character of the text is a right-to-left letter (or the right-to-left mark), so that
// a paragraph of it may start right to left; false means none can. Quick enough for a whole file.
bool mayHoldRightToLeft(QStringView text);

} // namespace rtf

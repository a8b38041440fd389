#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

namespace rtf {

// How a plain-text file's bytes are read: by their byte-order mark (UTF-8, UTF-16 LE or BE),
// else as UTF-8 when they all are valid UTF-8, else as Windows-1252.
enum class TextEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian, Windows1252 };

// A plain-text file as it was read, its encoding found but not yet decoded, so that a large one
// is decoded part by part as it goes into a document.
struct PlainTextFile
{
    QByteArray bytes;
    TextEncoding encoding = TextEncoding::Utf8;
    // Where the text starts, after the mark.
    qsizetype start = 0;
};

// The file's encoding; std::nullopt: the bytes are binary (NUL bytes without a UTF-16 mark).
std::optional<PlainTextFile> plainTextFile(QByteArray bytes);

// Decodes the file in consecutive parts of about partBytes bytes each (a character split between
// two parts goes whole into the later one), CR LF and lone CR as LF, handing each to part with
// the share of the bytes decoded so far. The parts make the text decodePlainText gives.
void decodeInParts(const PlainTextFile &file,
                   qsizetype partBytes,
                   const std::function<void(const QString &part, double share)> &part);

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

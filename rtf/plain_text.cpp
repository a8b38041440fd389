#include "rtf/plain_text.h"

#include "rtf/code_page.h"

#include <QStringDecoder>

#include <algorithm>
#include <utility>

namespace rtf {

namespace {

QString windows1252(QByteArrayView bytes)
{
    const CodePage &page = CodePage::get(1252);
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(page.decode(uchar(byte)));
    return text;
}

} // namespace

std::optional<PlainTextFile> plainTextFile(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return PlainTextFile{std::move(bytes), TextEncoding::Utf8, 3};
    if (bytes.startsWith("\xFF\xFE"))
        return PlainTextFile{std::move(bytes), TextEncoding::Utf16LittleEndian, 2};
    if (bytes.startsWith("\xFE\xFF"))
        return PlainTextFile{std::move(bytes), TextEncoding::Utf16BigEndian, 2};
    if (bytes.contains('\0'))
        return std::nullopt;
    // Checked whole before any part is decoded: one byte that is no UTF-8 makes every part
    // Windows-1252.
    const TextEncoding encoding
        = QByteArrayView(bytes).isValidUtf8() ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    return PlainTextFile{std::move(bytes), encoding, 0};
}

void decodeInParts(const PlainTextFile &file,
                   qsizetype partBytes,
                   const std::function<void(const QString &part, double share)> &part)
{
    const QByteArrayView bytes = QByteArrayView(file.bytes).sliced(file.start);
    // Stateful, so that a character split between two parts comes out whole in the later one.
    std::optional<QStringDecoder> decoder;
    if (file.encoding == TextEncoding::Utf8)
        decoder.emplace(QStringConverter::Utf8);
    else if (file.encoding == TextEncoding::Utf16LittleEndian)
        decoder.emplace(QStringConverter::Utf16LE);
    else if (file.encoding == TextEncoding::Utf16BigEndian)
        decoder.emplace(QStringConverter::Utf16BE);
    // A CR at a part's end may start a CR LF that the next part ends.
    bool carriageReturnHeld = false;
    for (qsizetype start = 0; start < bytes.size();) {
        const qsizetype size = std::min(std::max<qsizetype>(partBytes, 1), bytes.size() - start);
        const QByteArrayView piece = bytes.sliced(start, size);
        QString text = decoder ? QString(decoder->decode(piece)) : windows1252(piece);
        start += size;
        if (std::exchange(carriageReturnHeld, false))
            text.prepend(u'\r');
        if (start < bytes.size() && text.endsWith(u'\r')) {
            text.chop(1);
            carriageReturnHeld = true;
        }
        part(withUnixLineEnds(std::move(text)), double(start) / double(bytes.size()));
    }
}

std::optional<QString> decodePlainText(QByteArrayView bytes)
{
    std::optional<PlainTextFile> file = plainTextFile(bytes.toByteArray());
    if (!file)
        return std::nullopt;
    QString text;
    decodeInParts(*file, file->bytes.size(), [&](const QString &part, double) { text += part; });
    return text;
}

QString withUnixLineEnds(QString text)
{
    if (!text.contains(u'\r'))
        return text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

bool mayHoldRightToLeft(QStringView text)
{
    // The blocks that hold letters of right-to-left scripts: Hebrew to Arabic Extended-A, the
    // right-to-left mark, the Hebrew and Arabic presentation forms, and as lead surrogates the
    // planes' ranges U+10800-U+10FFF and U+1E800-U+1EFFF. Punctuation, symbols, emoji and the
    // other scripts fall outside.
    const auto rightToLeft = [](char16_t unit) -> char16_t {
        // A number, not a bool: the results are or-ed without branches.
        const auto within = [unit](char16_t first, char16_t last) -> char16_t {
            return char16_t(unit - first) <= char16_t(last - first);
        };
        return within(0x0590, 0x08ff) | char16_t(unit == 0x200f) | within(0xfb1d, 0xfeff)
               | within(0xd802, 0xd803) | within(0xd83a, 0xd83b);
    };
    // Without an early exit and in runs of a fixed length the compiler vectorizes the loop:
    // 100 million characters in about 25 ms, a seventh of the time of a plain loop.
    constexpr qsizetype Run = 64;
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    char16_t found = 0;
    qsizetype at = 0;
    for (; at + Run <= size; at += Run) {
        for (qsizetype i = 0; i < Run; ++i)
            found |= rightToLeft(units[at + i]);
    }
    for (; at < size; ++at)
        found |= rightToLeft(units[at]);
    return found != 0;
}

} // namespace rtf

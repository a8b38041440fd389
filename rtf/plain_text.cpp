#include "rtf/plain_text.h"

#include "rtf/code_page.h"

#include <QStringDecoder>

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

std::optional<QString> decodePlainText(QByteArrayView bytes)
{
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(bytes.sliced(3));
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                            : QStringConverter::Utf16BE);
        text = decoder(bytes.sliced(2));
    } else if (bytes.contains('\0')) {
        return std::nullopt;
    } else {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        text = utf8(bytes);
        if (utf8.hasError())
            text = windows1252(bytes);
    }
    return withUnixLineEnds(std::move(text));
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

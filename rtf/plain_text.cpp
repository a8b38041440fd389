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

} // namespace rtf

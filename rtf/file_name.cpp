/*
 * Turns the bytes of a file name into a QString and back, keeping bytes that are no UTF-8.
 * Decoding converts valid stretches as a whole and puts each other byte in as a lone low surrogate
 * between firstEscape and lastEscape. Encoding, showing a name and testing it for Qt find those
 * units again through one shared test, so the range and that test must change together.
 */
#include "rtf/file_name.h"

#include <cstdlib>

namespace rtf {

namespace {

constexpr char16_t firstEscape = 0xDC80;
constexpr char16_t lastEscape = 0xDCFF;

bool isContinuation(uchar byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 character at the start of bytes, or 0: no overlong forms, no
// surrogates, nothing beyond U+10FFFF.
qsizetype validCharacterLength(QByteArrayView bytes)
{
    // Past the end this gives 0, which no continuation range holds, so a character cut off by the
    // end counts as invalid.
    const auto at = [&bytes](qsizetype i) {
        return i < bytes.size() ? uchar(bytes[i]) : 0;
    };
    const uchar lead = at(0);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    // The range allowed for the second byte: lead bytes E0, ED, F0 and F4 narrow it, which is what
    // rules out overlong forms, surrogates and values too large.
    uchar low = 0x80;
    uchar high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at(1) < low || at(1) > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i) {
        if (!isContinuation(at(i)))
            return 0;
    }
    return length;
}

bool isEscape(QStringView name, qsizetype i)
{
    // After a high surrogate the unit is half of a pair: U+1F480 is D83D DC80, and its DC80 stands
    // for no byte.
    return name[i] >= firstEscape && name[i] <= lastEscape
           && (i == 0 || !QChar::isHighSurrogate(name[i - 1].unicode()));
}

} // namespace

QString decodeFileName(QByteArrayView bytes)
{
    QString name;
    name.reserve(bytes.size());
    qsizetype valid = 0; // start of the valid run not yet taken
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype length = validCharacterLength(bytes.sliced(i));
        if (length > 0) {
            i += length;
            continue;
        }
        name += QString::fromUtf8(bytes.sliced(valid, i - valid));
        // Byte E9 becomes U+DCE9. Only this one byte is passed, so E2 82 41 gives two escapes and
        // then "A".
        name += QChar(char16_t(firstEscape + uchar(bytes[i]) - 0x80));
        valid = ++i;
    }
    name += QString::fromUtf8(bytes.sliced(valid));
    return name;
}

QByteArray encodeFileName(QStringView name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype plain = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isEscape(name, i))
            continue;
        bytes += name.sliced(plain, i - plain).toUtf8();
        bytes += char(0x80 + (name[i].unicode() - firstEscape));
        plain = i + 1;
    }
    bytes += name.sliced(plain).toUtf8();
    return bytes;
}

QStringList decodeArguments(int argc, const char *const *argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << decodeFileName(argv[i]);
    return arguments;
}

QString shownFileName(QStringView name)
{
    QString shown = name.toString();
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (isEscape(name, i))
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

bool qtSpellsFileName(QStringView name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (isEscape(name, i))
            return false;
    }
    return true;
}

QString canonicalFileName(const QString &path)
{
    // Given a null buffer, realpath allocates the result, which has to be freed here.
    char *resolved = ::realpath(encodeFileName(path).constData(), nullptr);
    if (!resolved)
        return {};
    const QString name = decodeFileName(resolved);
    std::free(resolved);
    return name;
}

} // namespace rtf

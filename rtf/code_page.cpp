#include "rtf/code_page.h"

#include <QByteArray>

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace rtf {

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

QByteArray iconvName(int number)
{
    switch (number) {
    case 10000:
        return "MACINTOSH";
    case 1361:
        return "JOHAB";
    default:
        return "CP" + QByteArray::number(number);
    }
}

bool isSupported(int number)
{
    switch (number) {
    case 437:
    case 850:
    case 874:
    case 932:
    case 936:
    case 949:
    case 950:
    case 1361:
    case 10000:
    case CodePage::symbol:
        return true;
    default:
        return number >= 1250 && number <= 1258;
    }
}

enum class Conversion { Done, Incomplete, Invalid };

// Converts one byte sequence to a single code point, flushing the converter's state, because
// some converters (1258) hold a character back in case a combining mark follows.
Conversion convert(iconv_t converter, const char *bytes, size_t size, char32_t *result)
{
    // Drops whatever an earlier call left in the converter, such as half a pair.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char *in = const_cast<char *>(bytes);
    size_t inLeft = size;
    unsigned char out[16];
    char *outPointer = reinterpret_cast<char *>(out);
    size_t outLeft = sizeof out;
    Conversion conversion = Conversion::Done;
    // EINVAL means that the input ended inside a multibyte sequence; for a single byte, that it is
    // a lead byte.
    if (iconv(converter, &in, &inLeft, &outPointer, &outLeft) == size_t(-1))
        conversion = errno == EINVAL ? Conversion::Incomplete : Conversion::Invalid;
    iconv(converter, nullptr, nullptr, &outPointer, &outLeft);
    const size_t written = sizeof out - outLeft;
    // A code point takes four bytes, lowest first: AC 20 00 00 gives U+20AC. Fewer than four means
    // that none came out, and if several did, the first counts.
    if (conversion != Conversion::Done || written < 4) {
        *result = replacementCharacter;
        return conversion == Conversion::Done ? Conversion::Invalid : conversion;
    }
    *result = char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16
              | char32_t(out[3]) << 24;
    return Conversion::Done;
}

} // namespace

CodePage::CodePage(int number)
    : m_number(number)
{
    // Lead bytes, undefined bytes and a page whose converter fails to open all keep this value.
    m_bytes.fill(char16_t(replacementCharacter));
    if (number == symbol) {
        // As Word gives the characters of a symbol font: in the private use area at U+F0xx.
        for (int byte = 0; byte < 256; ++byte)
            m_bytes[byte] = char16_t(byte < 0x20 ? byte : 0xF000 + byte);
        // With no converter open, the two-byte decode gives U+FFFD for this page.
        return;
    }
    m_converter = iconv_open("UCS-4LE", iconvName(number).constData());
    // iconv_open reports failure as -1; null is stored instead, which decode and the destructor
    // test for.
    if (m_converter == reinterpret_cast<iconv_t>(std::intptr_t(-1))) {
        m_converter = nullptr;
        return;
    }
    for (int byte = 0; byte < 256; ++byte) {
        const char single = char(byte);
        char32_t codePoint = replacementCharacter;
        const Conversion conversion = convert(m_converter, &single, 1, &codePoint);
        // In page 932 the byte 0x81 is incomplete alone, so it is marked as a lead byte and its
        // table entry stays U+FFFD.
        m_leadBytes[byte] = conversion == Conversion::Incomplete;
        if (conversion == Conversion::Done && codePoint <= 0xFFFF)
            m_bytes[byte] = char16_t(codePoint);
    }
}

CodePage::~CodePage()
{
    if (m_converter)
        iconv_close(m_converter);
}

const CodePage &CodePage::get(int number)
{
    // Files are read on threads of their own, and more than one may read at a time: the pages are
    // made under the lock, and never change once made.
    static std::mutex making;
    static std::map<int, std::unique_ptr<CodePage>> pages;
    if (!isSupported(number))
        number = 1252;
    const std::lock_guard lock(making);
    std::unique_ptr<CodePage> &page = pages[number];
    if (!page)
        page.reset(new CodePage(number));
    return *page;
}

// A caller must replace a result of 0 by the document's page, since get would turn 0 into 1252.
int CodePage::ofCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
    case 255:
        return 437;
    default:
        // Default (1) and symbol (2) fonts use the document's code page; a symbol font's own
        // page is chosen by its name.
        return 0;
    }
}

char32_t CodePage::decode(uchar lead, uchar trail) const
{
    if (!m_converter)
        return replacementCharacter;
    const char pair[2] = {char(lead), char(trail)};
    char32_t codePoint = replacementCharacter;
    // An iconv converter keeps state of its own while it converts.
    const std::lock_guard lock(m_converting);
    convert(static_cast<iconv_t>(m_converter), pair, 2, &codePoint);
    return codePoint;
}

} // namespace rtf

#pragma once

#include <QtGlobal>

#include <array>
#include <mutex>

namespace rtf {

// One Windows or Mac code page, decoded through the C library's iconv. Single bytes come from a
// table made once; the rare double-byte pairs (932, 936, 949, 950, 1361) are converted one by one.
class CodePage
{
public:
    // Windows' number for the symbol code page.
    static constexpr int symbol = 42;

    // The code page for a number; unknown numbers fall back to 1252. Pages live to the end; any
    // thread may ask for and use them.
    static const CodePage &get(int number);
    // The code page that a font's \fcharset names, or 0 when it names none of its own.
    static int ofCharset(int charset);

    int number() const { return m_number; }
    bool isLeadByte(uchar byte) const { return m_leadBytes[byte]; }
    // U+FFFD for a byte the page leaves undefined.
    char16_t decode(uchar byte) const { return m_bytes[byte]; }
    // U+FFFD for a pair the page does not define.
    char32_t decode(uchar lead, uchar trail) const;

    CodePage(const CodePage &) = delete;
    CodePage &operator=(const CodePage &) = delete;
    ~CodePage();

private:
    explicit CodePage(int number);

    int m_number = 1252;
    void *m_converter = nullptr;
    mutable std::mutex m_converting;
    std::array<char16_t, 256> m_bytes{};
    std::array<bool, 256> m_leadBytes{};
};

} // namespace rtf

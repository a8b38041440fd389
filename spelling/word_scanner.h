#pragma once

#include <QStringView>

#include <optional>

namespace spelling {

struct WordSpan
{
    int start = 0;
    int length = 0;

    int end() const { return start + length; }
};

// The words to check in one paragraph's text, from a position on. A word is letters with inner
// apostrophes and hyphens. Numbers, words with digits, and web and mail addresses are passed over.
class WordScanner
{
public:
    // The text must outlive the scanner.
    WordScanner(QStringView text, int from);

    std::optional<WordSpan> next();

private:
    bool inAddress(int start, int end);

    QStringView m_text;
    int m_position = 0;
    // The run of non-space characters last looked at, and whether it is an address.
    int m_chunkEnd = -1;
    bool m_chunkIsAddress = false;
};

} // namespace spelling

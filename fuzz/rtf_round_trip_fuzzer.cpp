// Read, write, read again: the second document has the text, the paragraph alignments and the
// formatting of every character of the first. (An empty paragraph holds no character, so its
// formatting is not compared.)
#include "fuzz_application.h"
#include "rtf/rich_text_document.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

#include <QTextCursor>
#include <QTextDocument>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

rtf::RichText throughDocument(const rtf::RichText &text)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    rtf::insertRichText(cursor, text);
    return rtf::richTextOf(document);
}

// The characters of the text in runs of one format, paragraph separators left out.
std::vector<std::pair<rtf::CharacterFormat, QString>>
characterRuns(const rtf::RichText &text)
{
    std::vector<std::pair<rtf::CharacterFormat, QString>> runs;
    qsizetype position = 0;
    for (const rtf::TextRun &run : text.runs) {
        const rtf::CharacterFormat &format = text.formats[size_t(run.format)];
        for (const QChar c : QStringView(text.text).sliced(position, run.length)) {
            if (c == QChar::ParagraphSeparator)
                continue;
            if (runs.empty() || !(runs.back().first == format))
                runs.emplace_back(format, QString());
            runs.back().second.append(c);
        }
        position += run.length;
    }
    return runs;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    makeFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace rtf;
    const RichText first = throughDocument(readRtf(QByteArrayView(data, qsizetype(size))));
    const RichText second = throughDocument(readRtf(writeRtf(first)));
    if (second.text != first.text || second.paragraphs != first.paragraphs
        || characterRuns(second) != characterRuns(first))
        __builtin_trap();
    return 0;
}

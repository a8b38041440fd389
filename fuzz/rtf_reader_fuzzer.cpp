// Any input reads into a document without a crash, a hang or undefined behaviour, and the
// document holds exactly the text that was read.
#include "fuzz_application.h"
#include "platform/rtf/rich_text_document.h"
#include "platform/rtf/rtf_reader.h"

#include <QTextCursor>
#include <QTextDocument>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    makeFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const platform::rtf::RichText text
        = platform::rtf::readRtf(QByteArrayView(data, qsizetype(size)));
    QTextDocument document;
    QTextCursor cursor(&document);
    platform::rtf::insertRichText(cursor, text);
    if (platform::rtf::richTextOf(document).text != text.text)
        __builtin_trap();
    return 0;
}

// Any input reads into a document without a crash, a hang or undefined behaviour, and the
// document holds exactly the text that was read.
#include "fuzz_application.h"
#include "rtf/rich_text_document.h"
#include "rtf/rtf_reader.h"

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
    const rtf::RichText text
        = rtf::readRtf(QByteArrayView(data, qsizetype(size)));
    QTextDocument document;
    QTextCursor cursor(&document);
    rtf::insertRichText(cursor, text);
    if (rtf::richTextOf(document).text != text.text)
        __builtin_trap();
    return 0;
}

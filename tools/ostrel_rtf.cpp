// ostrel-rtf: the editor's document file handling from the command line, for checking files by hand
// and comparing our reading with other programs'.
#include "base/program_name.h"
#include "rtf/document_file.h"
#include "rtf/document_text.h"
#include "rtf/file_name.h"
#include "rtf/formatting_runs_json.h"
#include "rtf/in_place_save.h"
#include "rtf/rich_text_document.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: ostrel-rtf text FILE\n"
               "       ostrel-rtf runs FILE\n"
               "       ostrel-rtf convert IN OUT rtf|txt\n"
               "       ostrel-rtf recover\n",
               stderr);
    // Exit status 2 means a wrong command line; failure() gives 1 for a file or output error.
    return 2;
}

int failure(const QString &file, const QString &reason)
{
    // The temporaries behind constData() and qPrintable() live until the call ends, so both
    // pointers stay valid while it prints.
    std::fprintf(
        stderr, "ostrel-rtf: %s: %s\n", rtf::encodeFileName(file).constData(), qPrintable(reason));
    return 1;
}

void print(const QByteArray &bytes)
{
    // Written by size, so a zero byte would not cut the output short, and no line break is added.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    // Must come before the application object, which picks its platform plugin when constructed.
    // Offscreen needs no display; a non-empty value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // The editor's names, so that the editor's start and this tool share the record of saves cut
    // off while they wrote a file in place.
    QGuiApplication::setOrganizationName("Ostrel");
    QGuiApplication::setApplicationName(base::ProgramName);
    const QStringList arguments = rtf::decodeArguments(argc, argv).mid(1);
    // value(0) gives an empty string when there are no arguments, which ends in usage().
    const QString command = arguments.value(0);
    if (command == "recover" && arguments.size() == 1) {
        rtf::recoverInterruptedSaves();
        return 0;
    }
    // The command counts as an argument: "convert a.rtf b.txt txt" makes four, with the format at
    // index 3.
    const bool convert = command == "convert" && arguments.size() == 4
                         && (arguments[3] == "rtf" || arguments[3] == "txt");
    // Past this check arguments[1] exists, and a command that is neither text nor runs is a valid
    // convert.
    if (!convert && !((command == "text" || command == "runs") && arguments.size() == 2))
        return usage();

    const base::Result<rtf::OpenedFile> opened
        = rtf::readDocumentFile(arguments[1], rtf::FileFormat::RichText);
    if (!opened)
        return failure(arguments[1], opened.error());
    QTextDocument document;
    QTextCursor cursor(&document);
    rtf::insertFileContent(cursor, opened->content);

    if (command == "text") {
        print(rtf::documentText(document).toUtf8());
    } else if (command == "runs") {
        print(rtf::formattingRunsJson(rtf::richTextOf(document)));
    } else {
        const auto format
            = arguments[3] == "rtf" ? rtf::FileFormat::RichText : rtf::FileFormat::PlainText;
        const base::Result<rtf::FileIdentity> written
            = rtf::writeDocumentFile(document, arguments[2], format);
        if (!written)
            return failure(arguments[2], written.error());
    }
    // Output is buffered, so a full disk may show only at this flush.
    return std::fflush(stdout) == 0 ? 0 : failure("stdout", "cannot write");
}

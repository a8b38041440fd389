// ostrel-rtf: the control's file handling from the command line, for checking files by hand and
// comparing our reading with other programs'.
#include "platform/rich_text_box.h"
#include "platform/rtf/formatting_runs_json.h"
#include "platform/rtf/rich_text_document.h"

#include <QApplication>
#include <QTextDocument>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: ostrel-rtf text FILE\n"
               "       ostrel-rtf runs FILE\n"
               "       ostrel-rtf convert IN OUT rtf|txt\n",
               stderr);
    return 2;
}

int failure(const QString &file, const QString &reason)
{
    std::fprintf(stderr, "ostrel-rtf: %s: %s\n", qPrintable(file), qPrintable(reason));
    return 1;
}

void print(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    const QString command = arguments.value(0);
    const bool convert = command == "convert" && arguments.size() == 4
                         && (arguments[3] == "rtf" || arguments[3] == "txt");
    if (!convert && !((command == "text" || command == "runs") && arguments.size() == 2))
        return usage();

    platform::RichTextBox box;
    QString error;
    if (!box.LoadFile(arguments[1], platform::FileFormat::RichText, &error))
        return failure(arguments[1], error);

    if (command == "text") {
        print(box.Text().toUtf8());
    } else if (command == "runs") {
        print(platform::rtf::formattingRunsJson(platform::rtf::richTextOf(*box.document())));
    } else {
        const auto format = arguments[3] == "rtf" ? platform::FileFormat::RichText
                                                  : platform::FileFormat::PlainText;
        if (!box.SaveFile(arguments[2], format, &error))
            return failure(arguments[2], error);
    }
    return std::fflush(stdout) == 0 ? 0 : failure("stdout", "cannot write");
}

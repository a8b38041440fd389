/*
 * Builds the documents the benchmarks measure and the helpers that bring an editor window and its
 * settings into a known state. Documents come from a generator with a fixed seed, are written to a
 * temporary folder, and are converted to plain text by the program's own control. They are then
 * cached by size and table kind, so benchmarks asking for the same pair share one set of files.
 * The remaining helpers choose benchmark sizes, read the process's memory, switch recovery copies
 * and run the event loop until layout is done.
 */
#include "bench_documents.h"

#include "editor/document_recovery.h"
#include "editor/editor_window.h"
#include "platform/control/rich_text_box.h"
#include "platform/toolbar/user_settings.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextDocument>

#include <map>
#include <memory>

#include <unistd.h>

namespace bench {

QByteArray formattedRtf(qsizetype characters, Tables tables)
{
    // The fixed seed makes runs comparable: the same arguments give the same bytes. Adding,
    // removing or reordering a draw changes everything generated after it.
    QRandomGenerator random(20240611);
    const char *words[] = {"the",
                           "quick",
                           "brown",
                           "fox",
                           "jumps",
                           "over",
                           "lazy",
                           "dog",
                           "document",
                           "paragraph",
                           "formatting",
                           "editor",
                           "Ostrel"};
    struct Special
    {
        // The count is what the markup becomes in the document, not its length in bytes: "caf\'e9"
        // is 7 bytes but 4 characters.
        const char *markup;
        int characters;
    };
    const Special special[] = {{"caf\\'e9", 4},
                               {"\\u8364?", 1},
                               {"\\u1055?\\u1088?", 2},
                               {"\\u20320?", 1},
                               {"na\\'efve", 5},
                               {"\\emdash", 1}};
    const char *alignments[] = {"", "\\qc", "\\qr", "\\qj"};
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}"
                     "{\\f1\\fswiss Liberation Sans;}{\\f2\\fmodern DejaVu Sans Mono;}}\n"
                     "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;"
                     "\\red0\\green0\\blue255;}\n"
                     "\\uc1\\pard\\plain\\f0\\fs24\n";
    qsizetype written = 0;
    // \cellx gives right edges in twips, so the columns are 2000, 3000 and 3000 wide.
    const QByteArray row = "\\trowd\\cellx2000\\cellx5000\\cellx8000";
    // Checked only between paragraphs, so the last one may run past the requested size.
    while (written < characters) {
        if (tables == Tables::OneLarge)
            rtf += row;
        rtf += "\\pard";
        rtf += alignments[random.bounded(4)];
        rtf += tables == Tables::OneLarge ? "\\intbl " : " ";
        const int length = random.bounded(20, 120);
        for (int word = 0; word < length; ++word) {
            // With 20 words, the shortest length, the breaks fall before words 6 and 13, giving
            // cells of 6, 7 and 7 words. No cell can be empty, and the three match the row's three
            // \cellx.
            if (tables == Tables::OneLarge && (word == length / 3 || word == 2 * length / 3))
                rtf += "\\cell\\pard\\intbl ";
            const bool formatted = random.bounded(8) == 0;
            if (formatted) {
                rtf += "{";
                rtf += random.bounded(2) ? "\\b" : "\\i";
                if (random.bounded(3) == 0)
                    rtf += "\\ul";
                rtf += "\\f" + QByteArray::number(random.bounded(3));
                // \fs counts half-points: 16 to 34, or 8 to 17 points.
                rtf += "\\fs" + QByteArray::number(16 + 2 * random.bounded(10));
                rtf += "\\cf" + QByteArray::number(random.bounded(4));
                rtf += ' ';
            }
            if (random.bounded(16) == 0) {
                const Special &text = special[random.bounded(6)];
                rtf += text.markup;
                written += text.characters;
            } else {
                const char *text = words[random.bounded(13)];
                rtf += text;
                written += qsizetype(qstrlen(text));
            }
            if (formatted)
                rtf += "}";
            if (word + 1 < length) {
                rtf += ' ';
                ++written;
            }
        }
        rtf += tables == Tables::OneLarge ? "\\cell\\row\n" : "\\par\n";
        ++written;
        // The draw happens only for Tables::Small, so its text departs from that of Tables::None
        // after the first paragraph.
        if (tables == Tables::Small && random.bounded(20) == 0) {
            for (int rowOfThree = 0; rowOfThree < 3; ++rowOfThree) {
                rtf += row;
                for (int cell = 0; cell < 3; ++cell) {
                    rtf += "\\pard\\intbl ";
                    for (int word = random.bounded(1, 12); word > 0; --word) {
                        const char *text = words[random.bounded(13)];
                        rtf += text;
                        rtf += word > 1 ? " " : "";
                        // The extra one is the space after the word or, after the last word, the
                        // end of the cell.
                        written += qsizetype(qstrlen(text)) + 1;
                    }
                    rtf += "\\cell\n";
                }
                rtf += "\\row\n";
            }
        }
    }
    rtf += "}";
    return rtf;
}

DocumentFiles::DocumentFiles(qsizetype characters, Tables tables)
    : rtfPath(directory.filePath("bench.rtf"))
    , textPath(directory.filePath("bench.txt"))
    , rtf(formattedRtf(characters, tables))
{
    QFile rtfFile(rtfPath);
    if (!rtfFile.open(QIODevice::WriteOnly) || rtfFile.write(rtf) != rtf.size())
        qFatal("cannot write %s", qPrintable(rtfPath));
    // Closing flushes buffered bytes, which LoadFile needs as it opens the file by its path.
    rtfFile.close();
    platform::RichTextBox box;
    if (!box.LoadFile(rtfPath, platform::FileFormat::RichText)
        || !box.SaveFile(textPath, platform::FileFormat::PlainText))
        qFatal("cannot prepare %s", qPrintable(textPath));
    textBytes = QFileInfo(textPath).size();
}

const DocumentFiles &documentFiles(qsizetype characters, Tables tables)
{
    static std::map<std::pair<qsizetype, Tables>, std::unique_ptr<DocumentFiles>> files;
    auto &slot = files[{characters, tables}];
    // Built on first request; the folder and its files then last until the static map is destroyed
    // at exit.
    if (!slot)
        slot = std::make_unique<DocumentFiles>(characters, tables);
    return *slot;
}

void documentSizes(benchmark::internal::Benchmark *sizes)
{
    sizes->ArgName("MB")->Unit(benchmark::kMillisecond);
    for (const int millions : {1, 2, 5, 10, 20})
        sizes->Arg(millions);
}

qint64 residentBytes()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field counts resident pages: 2560 pages of 4096 bytes give 10485760. Zero means
    // the figure could not be read.
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

void keepRecoveryCopies(bool keep)
{
    const std::unique_ptr<QSettings> settings = platform::openUserSettings();
    settings->setValue(editor::KeepUnsavedChangesKey, keep);
    settings->sync();
}

void runUntilLayoutSettled(const platform::RichTextBox &box)
{
    // This polls without sleeping and returns only once the layout reports itself settled.
    while (!box.layoutSettled())
        QApplication::processEvents();
}

bool openSettled(editor::EditorWindow &window, const QString &path)
{
    window.makeVisible();
    platform::RichTextBox &box = *window.text1();
    if (!box.LoadFile(path, platform::FileFormat::RichText))
        return false;
    QTextDocument &document = *box.document();
    // The rectangle is not used; asking for the last block's makes the layout work down to the end
    // of the document.
    document.documentLayout()->blockBoundingRect(document.lastBlock());
    runUntilLayoutSettled(box);
    return true;
}

} // namespace bench

#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace editor {
class EditorWindow;
}

namespace platform {
class RichTextBox;
}

namespace bench {

// What a benchmark document holds besides formatted paragraphs: about every twentieth paragraph
// followed by a table of three rows of three cells, or every paragraph's words spread over the
// three cells of a row of one table that holds the whole document, as a sheet exported as RTF.
enum class Tables { None, Small, OneLarge };

// RTF as word processors write it, holding about `characters` document characters: paragraphs of
// words in changing fonts, sizes, colours, bold, italic and underline, alignments, and accented and
// non-Latin text as \'hh and \u. Table columns have fixed widths.
QByteArray formattedRtf(qsizetype characters, Tables tables = Tables::None);

// A formatted RTF file and the same characters as a UTF-8 plain-text file, in a temporary folder.
struct DocumentFiles
{
    DocumentFiles(qsizetype characters, Tables tables);

    QTemporaryDir directory;
    QString rtfPath;
    QString textPath;
    QByteArray rtf;
    qint64 textBytes = 0;
};

// The files for that many characters and tables, made once for the run.
const DocumentFiles &documentFiles(qsizetype characters, Tables tables = Tables::None);

// Arguments of 1 to 20 million characters, to show how a cost grows with the document.
void documentSizes(benchmark::internal::Benchmark *sizes);

// Switches the editor's recovery copies on or off in the settings, for the windows made next.
void keepRecoveryCopies(bool keep);

// Runs the event loop until the control's layout has no work left for idle time.
void runUntilLayoutSettled(const platform::RichTextBox &box);

// Shows the window (offscreen) and loads the file into text1, laid out to its end, as after some
// idle time: every paragraph measured. False when the file could not be loaded.
bool openSettled(editor::EditorWindow &window, const QString &path);

// The resident memory of the process, in bytes.
qint64 residentBytes();

} // namespace bench

#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace bench {

// RTF as word processors write it, holding about `characters` document characters: paragraphs of
// words in changing fonts, sizes, colours, bold, italic and underline, alignments, and accented and
// non-Latin text as \'hh and \u. With `tables`, every twentieth paragraph is followed by a
// table of three rows of three cells of such words, in columns of fixed width.
QByteArray formattedRtf(qsizetype characters, bool tables = false);

// A formatted RTF file and the same characters as a UTF-8 plain-text file, in a temporary folder.
struct DocumentFiles
{
    DocumentFiles(qsizetype characters, bool tables);

    QTemporaryDir directory;
    QString rtfPath;
    QString textPath;
    QByteArray rtf;
    qint64 textBytes = 0;
};

// The files for that many characters, with or without tables, made once for the run.
const DocumentFiles &documentFiles(qsizetype characters, bool tables = false);

// Arguments of 1 to 20 million characters, to show how a cost grows with the document.
void documentSizes(benchmark::internal::Benchmark *sizes);

// The resident memory of the process, in bytes.
qint64 residentBytes();

} // namespace bench

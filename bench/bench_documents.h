#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace bench {

// RTF as word processors write it, holding about `characters` document characters: paragraphs of
// words in changing fonts, sizes, colours, bold, italic and underline, alignments, and accented and
// non-Latin text as \'hh and \u.
QByteArray formattedRtf(qsizetype characters);

// A formatted RTF file and the same characters as a UTF-8 plain-text file, in a temporary folder.
struct DocumentFiles
{
    explicit DocumentFiles(qsizetype characters);

    QTemporaryDir directory;
    QString rtfPath;
    QString textPath;
    QByteArray rtf;
    qint64 textBytes = 0;
};

// The files for that many characters, made once for the run.
const DocumentFiles &documentFiles(qsizetype characters);

// Arguments of 1 to 20 million characters, to show how a cost grows with the document.
void documentSizes(benchmark::internal::Benchmark *sizes);

// The resident memory of the process, in bytes.
qint64 residentBytes();

} // namespace bench

#pragma once

#include <QStandardPaths>
#include <QString>
#include <QTest>

// The tests that take another word processor as the oracle find its program into `path`, and
// fail where it is missing (scripts/install-deps installs them) unless OSTREL_NO_ORACLES=1 asks
// to skip them.
#define FIND_ORACLE(path, program) \
    const QString path = QStandardPaths::findExecutable(program); \
    if (path.isEmpty()) { \
        if (qEnvironmentVariable("OSTREL_NO_ORACLES") == "1") \
            QSKIP(qPrintable(QString(program) + " is not installed; OSTREL_NO_ORACLES=1")); \
        QFAIL( \
            qPrintable(QString(program) + " is not installed: scripts/install-deps installs it")); \
    }

namespace testsupport {

// The other word processor, soffice (LibreOffice) or abiword, reads the RTF file and writes it
// again in the format (its file name extension) into a new folder; the path of that file, or empty
// where the program failed or took longer than two minutes. Neither needs a display. LibreOffice
// keeps a private profile for the process, so that tests running at once do not share one.
QString
convertedByOracle(const QString &program, const QString &rtfPath, const QString &format = "rtf");

} // namespace testsupport

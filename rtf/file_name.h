#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace rtf {

// File names on Linux are bytes. Qt reads them as UTF-8 whatever the locale, and turns a byte
// that is no UTF-8 into U+FFFD, so that name no longer opens its file. These read a valid name as
// Qt does, and a byte of an invalid one as the lone surrogate U+DC80 + byte (as Python's
// "surrogateescape" does), which no valid name gives: every name comes back as its own bytes.
QString decodeFileName(QByteArrayView bytes);
QByteArray encodeFileName(QStringView name);

// The command line as QCoreApplication::arguments() gives it, but with names that are no UTF-8
// kept: argv as the application left it once it took its own options (-platform and the like).
QStringList decodeArguments(int argc, const char *const *argv);

// The name as it can be shown and matched: U+FFFD for each byte that is no UTF-8, as file
// managers show it.
QString shownFileName(QStringView name);

// The absolute path with links, "." and ".." resolved, as QFileInfo::canonicalFilePath() gives it,
// but found by the name's bytes; empty when there is no such file.
QString canonicalFileName(const QString &path);

// Whether Qt's own file classes (QFile, QSaveFile, QFileInfo) find the file by this name.
bool qtSpellsFileName(QStringView name);

} // namespace rtf

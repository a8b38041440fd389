#pragma once

#include "rtf/rich_text.h"

#include <QTextFormat>

class QTextCharFormat;

namespace rtf {

// What a QTextCharFormat does not hold of a run's properties in Qt's own terms, kept on the
// format so that it goes where the text goes and a save writes it as it was read.
inline constexpr int underlineKindProperty = QTextFormat::UserProperty + 200;
inline constexpr int hiddenProperty = QTextFormat::UserProperty + 201;
inline constexpr int languageProperty = QTextFormat::UserProperty + 202;
inline constexpr int eastAsianLanguageProperty = QTextFormat::UserProperty + 203;
inline constexpr int languageNpProperty = QTextFormat::UserProperty + 204;

// Underlines the format with the kind, drawn in the nearest style Qt has; Underline::None takes
// the underline off.
void setUnderline(QTextCharFormat &format, Underline kind);
// The kind of the format's underline: the one setUnderline gave it while Qt's style is still
// the one it drew that kind with, else the kind Qt's style is.
Underline underlineOf(const QTextCharFormat &format);

// Gives the format the underline's kind and colour, the capitals, hidden text, letter spacing,
// width and languages of the run.
void setCharacterProperties(QTextCharFormat &format, const CharacterFormat &properties);
// And back: the same fields of `properties` from the format.
void readCharacterProperties(const QTextCharFormat &format, CharacterFormat &properties);

// Text that the file keeps but that is not shown (\v).
bool isHidden(const QTextCharFormat &format);

} // namespace rtf

#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// A PNG of 4 × 3 pixels.
QByteArray smallPng();

// RTF of a document with one of each thing the control keeps beyond plain text: a link, a
// strike-out, a highlight, a bulleted and a numbered list, a 2 × 2 table and a picture.
QString richDocumentRtf();

} // namespace testsupport

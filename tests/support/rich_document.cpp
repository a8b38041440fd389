/*
 * Builds test fixtures in memory: a picture is filled with one colour, encoded through a buffer
 * and written as hex into the RTF.
 */
#include "support/rich_document.h"

#include <QBuffer>
#include <QImage>

namespace testsupport {

QImage filledImage(int width, int height, const QColor &color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QByteArray encodedImage(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be named, since a buffer has no file suffix to deduce it from.
    image.save(&buffer, format);
    return bytes;
}

QByteArray smallPng()
{
    return encodedImage(filledImage(4, 3, Qt::darkCyan), "PNG");
}

QString richDocumentRtf()
{
    // The \ls numbers reach a list through the override table: \ls1 to list 1 with bullets, \ls2
    // to list 2 with decimal numbers. The picture goals are in twips, 1440 to the inch, so 600 ×
    // 450 shows the 4 × 3 pixels at 40 × 30 on a 96 dpi screen.
    return QString::fromLatin1(
               "{\\rtf1{\\colortbl;\\red255\\green255\\blue0;}"
               "{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 "
               "?;}}\\listid1}"
               "{\\list{\\listlevel\\levelnfc0}\\listid2}}"
               "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}"
               "}"
               "See {\\field{\\*\\fldinst HYPERLINK \"https://example.org/\"}{\\fldrslt the "
               "site}}, "
               "{\\strike old} and {\\highlight1 marked} wordz.\\par"
               "\\ls1 first bullet\\par second bullet\\par\\pard\\ls2 numbered\\par\\pard"
               "\\trowd\\cellx1000\\cellx2000\\pard\\intbl north west\\cell north east\\cell\\row"
               "\\trowd\\cellx1000\\cellx2000\\pard\\intbl south west\\cell south east\\cell\\row"
               "\\pard A picture {\\pict\\pngblip\\picwgoal600\\pichgoal450 ")
           + QString::fromLatin1(smallPng().toHex()) + " } here.}";
}

} // namespace testsupport

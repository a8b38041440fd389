#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace testsupport {

// RTF that breaks careless readers: deep nesting, cut files, over-long words and numbers, lying
// lengths. The reader tests load each one; the fuzzers start from them.
struct HostileRtf
{
    const char *name;
    QByteArray rtf;
    std::optional<QString> text; // the Text it must give, where one answer is right
};

std::vector<HostileRtf> hostileRtfCases();

// Every control word the reader knows with each number that breaks careless arithmetic: the
// limits of int, one past them, 0, -1 and a thousand digits. Each word stands in every place
// where words take effect: the font, colour and list tables, a row's definition, the old
// numbering, a picture and the text of a cell.
struct ExtremeParameterRtf
{
    QByteArray name; // the word and its number, as the file writes them
    QByteArray rtf;
};

std::vector<ExtremeParameterRtf> extremeParameterCases();

} // namespace testsupport

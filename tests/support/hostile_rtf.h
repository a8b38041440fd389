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

} // namespace testsupport

#pragma once

#include <QString>

#include <optional>

namespace rtf {

// The target of a HYPERLINK field's instruction ("HYPERLINK \"url\"", "HYPERLINK \\l \"mark\""
// gives "#mark"); std::nullopt for any other field.
std::optional<QString> hyperlinkTarget(QStringView instruction);

// The instruction of a HYPERLINK field to the target, as hyperlinkTarget reads it back.
QString hyperlinkInstruction(const QString &target);

} // namespace rtf

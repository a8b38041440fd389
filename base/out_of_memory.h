#pragma once

#include <QString>

namespace base {

// Why a command failed when memory ran out (std::bad_alloc) before it was done. It is caught only
// where nothing has changed yet, or where the change is undone whole, so the reason can say so.
inline QString outOfMemoryReason()
{
    return QStringLiteral("There is not enough memory for this. Nothing was changed.");
}

} // namespace base

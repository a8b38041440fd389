#pragma once

namespace base {

// The program's name as the user sees it: the editor window's title, the splash window's product
// name, and the title of every message the program words itself. Not set as Qt's application
// display name, which the X11 platform would append to every other window's title ("Replace —
// Ostrel Edit").
inline constexpr char ProgramName[] = "Ostrel Edit";

} // namespace base

#pragma once

namespace app {

// A logout, a shutdown or `kill` asks the program to end with SIGTERM or SIGHUP (and Ctrl+C in a
// terminal with SIGINT): each then closes the windows as the user would, so that the editor keeps
// its unsaved document for the next start, and the program ends.
void closeWindowsOnTerminationSignals();

} // namespace app

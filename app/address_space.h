#pragma once

namespace app {

// Keeps the address space that the program reserves but does not use small, so that under a limit
// on it (`ulimit -v`) what the limit allows is there for the document. Called first in main, before
// any thread is started.
void boundReservedAddressSpace();

} // namespace app

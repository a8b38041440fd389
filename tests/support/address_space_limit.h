#pragma once

#include <functional>

namespace testsupport {

// The address space the process has reserved, in bytes (VmSize), or -1.
long long addressSpaceInUse();

// AddressSanitizer reserves terabytes of shadow memory up front, so under it no limit on the
// address space can be set that leaves room for anything.
bool addressSpaceCanBeLimited();

// Runs work in a child process whose address space may grow only by headroom bytes over what it
// holds when work starts, so that an allocation beyond that fails (std::bad_alloc) as when memory
// runs out. Returns work's result, or 128 plus the signal that ended the child (SIGABRT for an
// uncaught std::bad_alloc).
int runWithAddressSpaceHeadroom(long long headroom, const std::function<int()> &work);
// Within work, once the command under test is done: lets the child grow again, so that checking
// what the command left costs it nothing.
void liftAddressSpaceLimit();

} // namespace testsupport

#include "app/address_space.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace app {

namespace {

// Enough for Qt's parallel scaling and conversion of pictures, which is all it pools here.
constexpr int MaxPooledThreads = 2;

} // namespace

void boundReservedAddressSpace()
{
#ifdef __GLIBC__
    // glibc gives each thread that allocates a heap of its own, 64 MB of address space each, up to
    // eight per core: 17 heaps, 1.1 GB, in the idle editor on 15 cores. The user-interface thread
    // and the few that work beside it need no more than two.
    mallopt(M_ARENA_MAX, 2);
#endif
    // Each pooled thread reserves a stack of its own (8 MB by default) and, without the bound
    // above, a heap.
    QThreadPool::globalInstance()->setMaxThreadCount(
        std::min(QThread::idealThreadCount(), MaxPooledThreads));
}

} // namespace app

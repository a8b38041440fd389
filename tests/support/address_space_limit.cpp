#include "support/address_space_limit.h"

#include <QFile>

#include <csignal>
#include <exception>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

long long addressSpaceInUse()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

bool addressSpaceCanBeLimited()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

int runWithAddressSpaceHeadroom(long long headroom, const std::function<int()> &work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // An uncaught failure ends the child as it would the program, past QtTest's handlers.
        for (const int fatal : {SIGABRT, SIGSEGV, SIGBUS})
            std::signal(fatal, SIG_DFL);
        const long long inUse = addressSpaceInUse();
        rlimit limit{};
        ::getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = rlim_t(inUse + headroom);
        if (inUse < 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(127);
        // Out of here at once: the parent's exit handlers and Qt's objects are the parent's, and
        // QtTest, which would catch the failure and go on with the next test here too.
        int result = 0;
        try {
            result = work();
        } catch (...) {
            std::terminate();
        }
        ::_exit(result);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void liftAddressSpaceLimit()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_AS, &limit);
}

} // namespace testsupport

#pragma once

#include <chrono>
#include <future>
#include <system_error>

namespace rtf {

// How often work run on a thread of its own is reported.
inline constexpr std::chrono::milliseconds ReportEvery{5};

// Runs work on a thread of its own while the calling thread calls report every ReportEvery, and
// returns what the work gave. Without a thread to spare (as under a tight memory limit) the work
// runs here, unreported.
template<typename Work, typename Report>
auto runReported(Work work, Report report)
{
    std::future<decltype(work())> running;
    try {
        running = std::async(std::launch::async, work);
    } catch (const std::system_error &) {
        return work();
    }
    while (running.wait_for(ReportEvery) != std::future_status::ready)
        report();
    return running.get();
}

} // namespace rtf

#pragma once

#include <sys/resource.h>

namespace testsupport {

// Files may grow only to the given size while it lives: a longer write fails part-way with EFBIG,
// as on a full disk, rather than ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

} // namespace testsupport

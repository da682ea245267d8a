// SPDX-License-Identifier: MIT
// A file size limit on the test process that stands in for a full disk: while it is held no file
// can grow past the given size, and a write past it fails (EFBIG) instead of ending the process
// with SIGXFSZ. Both go back as they were when it is lifted or dropped.
#pragma once

#include <sys/resource.h>

#include <csignal>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : previousHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &normal_);
        rlimit limited = normal_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { Lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Space comes back.
    void Lift() {
        if (!held_) return;
        setrlimit(RLIMIT_FSIZE, &normal_);
        std::signal(SIGXFSZ, previousHandler_);
        held_ = false;
    }

private:
    rlimit normal_{};
    void (*previousHandler_)(int);
    bool held_ = true;
};

// SPDX-License-Identifier: MIT
#include "engine/store/DataFolderLock.h"

#include "engine/core/Excerpt.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#define PLOVARN_HAS_FILE_LOCKS 1
#endif

namespace engine {

namespace fs = std::filesystem;

DataFolderLock DataFolderLock::Acquire(const std::string& dataDir) {
    DataFolderLock lock;
#ifdef PLOVARN_HAS_FILE_LOCKS
    const std::string folder = Printable(dataDir);
    // The error is not checked here: if the folder is missing, the open below fails and its errno
    // goes into the message.
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    const fs::path path = fs::path(dataDir) / kFileName;
    // Close-on-exec: a browser started for a link must not inherit the lock and keep it after us.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        lock.message_ = "no lock on the data folder " + folder + " (" + std::strerror(errno) +
                        "): another copy could use it at the same time";
        return lock;
    }
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK; any other error leaves the state at
    // its default, Unavailable.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since the calls below may overwrite errno.
        const int why = errno;
        if (why == EWOULDBLOCK) {
            char pid[32] = {};
            const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
            // A failed read (-1) or an empty file gives an empty string; "4321\n" is trimmed to
            // "4321" below.
            std::string holder(pid, n > 0 ? static_cast<size_t>(n) : 0);
            while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' '))
                holder.pop_back();
            // Only a pure number is quoted as a process id; the file may be empty if the holder
            // has not written it yet.
            const bool digits =
                !holder.empty() && holder.find_first_not_of("0123456789") == std::string::npos;
            lock.state_ = State::Busy;
            lock.message_ = "the game is already running" +
                            (digits ? " (process " + holder + ")" : std::string()) +
                            " on the data folder " + folder;
        } else {
            lock.message_ = "no lock on the data folder " + folder + " (" + std::strerror(why) +
                            "): another copy could use it at the same time";
        }
        ::close(fd);
        return lock;
    }
    // The holder's process id, for the message a second copy gives; the lock holds without it.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, or "678\n" written over "12345\n" would leave "678\n5\n", which fails the
    // digits check above.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    // From here the object owns the descriptor, and Release closes it.
    lock.fd_ = fd;
    lock.state_ = State::Held;
#else
    (void)dataDir;
    lock.state_ = State::Held;
#endif
    return lock;
}

DataFolderLock::~DataFolderLock() { Release(); }

// The source is left with -1, so its destructor cannot close the descriptor that moved here.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      state_(std::exchange(other.state_, State::Unavailable)),
      message_(std::move(other.message_)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        // Closes the descriptor held so far before it is overwritten; without the self check, a
        // self-move would drop the lock.
        Release();
        fd_ = std::exchange(other.fd_, -1);
        state_ = std::exchange(other.state_, State::Unavailable);
        message_ = std::move(other.message_);
    }
    return *this;
}

void DataFolderLock::Release() {
#ifdef PLOVARN_HAS_FILE_LOCKS
    // Closing the file releases the lock; the file stays, so no copy can race on removing it.
    if (fd_ >= 0) ::close(fd_);
#endif
    // Makes a second call harmless, such as the destructor's after an explicit Release.
    fd_ = -1;
    // Busy stays as it is, so the state still matches the message.
    if (state_ == State::Held) state_ = State::Unavailable;
}

}  // namespace engine

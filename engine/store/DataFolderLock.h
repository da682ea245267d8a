// SPDX-License-Identifier: MIT
// One copy of the program per data folder. Two copies on one folder would each keep their own
// values in memory and the last to write would win, losing the other's counts; so the first copy
// holds a lock on a file beside the store (<folder>/plovarn.lock, holding its process id) for as
// long as it runs, and a second copy is told who holds it. The system releases the lock when the
// holder ends in any way, a kill included. Where the system has no file locks (the browser) every
// copy holds it.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class DataFolderLock {
public:
    // Name of the lock file inside the data folder.
    static constexpr std::string_view kFileName = "plovarn.lock";

    enum class State {
        Held,         // this copy holds the folder
        Busy,         // another copy holds it
        Unavailable,  // no lock could be taken (no folder, no lock file): the run goes on unlocked
    };

    // Takes the lock on `dataDir` (created when missing) without waiting for it.
    static DataFolderLock Acquire(const std::string& dataDir);

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    // Busy and Unavailable: one line on why, naming the folder (and the holder's process id
    // when it wrote one).
    const std::string& message() const { return message_; }
    // Gives the lock back before the object ends.
    void Release();

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string message_;
};

}  // namespace engine

// SPDX-License-Identifier: MIT
// The game never flushes: it counts on every write it has made being there after the process is
// killed at any instant. A child process streams writes and acknowledges each one through a
// pipe; the parent kills it mid-stream and checks that every acknowledged write survived.
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"
#include "tests/store/StoreTestSupport.h"

#include <csignal>

namespace {
using engine::KeyValueStore;
using engine::LogCapture;
using storetest::TempDir;

// Writes as play does, forever: a new key, an overwrite of one counter, a float in a small set;
// after each step the step's number goes to `ack`.
[[noreturn]] void StreamWrites(const std::string& dir, int first, int ack) {
    auto store = KeyValueStore::Open(dir);
    for (int n = first;; ++n) {
        store->SetInt("key" + std::to_string(n), n);
        store->SetInt("totalPutts", n);
        store->SetFloat("f" + std::to_string(n % 16), static_cast<float>(n));
        if (write(ack, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(2);
    }
}

TEST(StoreDurability, EveryAcknowledgedWriteSurvivesAKillMidStream) {
    TempDir dir;
    int first = 0;
    // Several rounds on one file, so each start also recovers the WAL the last kill left behind.
    for (int killAfter : {40, 157, 389}) {
        SCOPED_TRACE("kill after " + std::to_string(killAfter) + " acknowledged steps");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::fflush(nullptr);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            StreamWrites(dir.Dir(), first, fds[1]);
        }
        close(fds[1]);
        int acked = first - 1, n = 0;
        for (int count = 0; count < killAfter && read(fds[0], &n, sizeof n) == sizeof n; ++count)
            acked = n;
        kill(pid, SIGKILL);
        // Acknowledgements still in the pipe were sent before the kill: they count too.
        while (read(fds[0], &n, sizeof n) == sizeof n) acked = n;
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child ended by itself: " << status;
        ASSERT_GE(acked, first + killAfter - 1);

        LogCapture log;
        auto store = KeyValueStore::Open(dir.Dir());
        EXPECT_EQ(log.Count("KS Error"), 0);
        for (int i = 0; i <= acked; ++i) ASSERT_EQ(store->GetInt("key" + std::to_string(i), -1), i);
        EXPECT_GE(store->GetInt("totalPutts"), acked);
        for (int i = acked - 15; i <= acked; ++i)
            EXPECT_GE(store->GetFloat("f" + std::to_string(i % 16)), static_cast<float>(i));
        first = acked + 1;
    }
}

}  // namespace

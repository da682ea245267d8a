// SPDX-License-Identifier: MIT
// Another program holding the store's file locked for writing (a second copy of the game, the
// sqlite3 shell inside a transaction) must never hold up a frame: a change the lock keeps out is
// held back in memory and tried again once a second without waiting, goes in as soon as the lock
// is let go, and when the lock lasts to the end of the run the last try waits a little for it and
// then names what could not be saved.
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"
#include "tests/store/StoreTestSupport.h"

#include <chrono>
#include <thread>

namespace {
using engine::KeyValueStore;
using engine::LogCapture;
using storetest::RawDb;
using storetest::RunInChild;
using storetest::TempDir;

void SaveBest(const TempDir& dir, int best) {
    KeyValueStore::Open(dir.Dir())->SetInt("TL_best", best);
}

TEST(StoreLock, ChangesWaitInMemoryWithoutHoldingUpAFrameAndGoInOnceTheLockIsLetGo) {
    TempDir dir;
    SaveBest(dir, 10);
    RawDb other(dir.File());
    other.Exec("BEGIN EXCLUSIVE");
    LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    auto store = KeyValueStore::Open(dir.Dir());
    EXPECT_EQ(store->GetInt("TL_best"), 10) << "a write lock does not keep the values from us";
    // Five seconds of frames, with a change every third of a second and the main loop's retry.
    for (int frame = 0; frame < 300; ++frame) {
        if (frame % 20 == 0) store->SetInt("totalPutts", frame);
        store->RetryHeldBack(frame / 60.0);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // Waiting out the lock's busy time-out even once would take a second.
    EXPECT_LT(took.count(), 0.8);
    EXPECT_EQ(store->GetInt("totalPutts"), 280);
    EXPECT_FALSE(store->ChangesAreSaved());
    EXPECT_EQ(log.Count("KS Error"), 1) << "once, not at every try";
    EXPECT_EQ(log.Count("database is locked"), 1);

    other.Exec("COMMIT");
    store->RetryHeldBack(4.99);  // the try at 4.0 failed; the next comes a second after it
    EXPECT_FALSE(store->ChangesAreSaved());
    store->RetryHeldBack(5.0);
    EXPECT_TRUE(store->ChangesAreSaved());
    EXPECT_EQ(log.Count("works again; 1 held-back changes saved"), 1);
    EXPECT_EQ(other.Rows("SELECT value FROM prefs WHERE key = 'totalPutts'"),
              std::vector<std::string>{"280"});
    EXPECT_TRUE(store->SaveBeforeExit());
}

TEST(StoreLock, ALockHeldToTheEndLeavesTheFileAsItWasAndTheChangesNamed) {
    TempDir dir;
    SaveBest(dir, 10);
    RawDb other(dir.File());
    other.Exec("BEGIN EXCLUSIVE");
    LogCapture log;
    auto store = KeyValueStore::Open(dir.Dir());
    store->SetInt("TL_best", 11);
    store->SetInt("startupCounter", 3);
    EXPECT_FALSE(store->SaveBeforeExit(50));
    ASSERT_EQ(log.Count("KS Error"), 2);
    EXPECT_NE(log.Lines().back().find(dir.File().string() +
                                      ": 2 changes of this run could not be saved (database is "
                                      "locked"),
              std::string::npos)
        << log.Lines().back();
    EXPECT_NE(log.Lines().back().find("are lost: TL_best = 11, startupCounter = 3"),
              std::string::npos)
        << log.Lines().back();
    other.Exec("ROLLBACK");
    EXPECT_EQ(other.Rows("SELECT key, value FROM prefs"), std::vector<std::string>{"TL_best|10"});
}

// A lock another process lets go of shortly is waited for at the end, and nothing is lost.
TEST(StoreLock, TheLastTryWaitsForALockLetGoSoon) {
    TempDir dir;
    SaveBest(dir, 10);
    int locked[2];
    ASSERT_EQ(pipe(locked), 0);
    std::fflush(nullptr);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        close(locked[0]);
        RawDb other(dir.File());
        other.Exec("BEGIN EXCLUSIVE");
        if (write(locked[1], "L", 1) != 1) _exit(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // another program's work
        other.Exec("COMMIT");
        _exit(0);
    }
    close(locked[1]);
    char c = 0;
    ASSERT_EQ(read(locked[0], &c, 1), 1);
    close(locked[0]);
    {
        auto store = KeyValueStore::Open(dir.Dir());
        store->SetInt("TL_best", 12);
        EXPECT_FALSE(store->ChangesAreSaved());
        EXPECT_TRUE(store->SaveBeforeExit(10000));
    }
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    EXPECT_EQ(KeyValueStore::Open(dir.Dir())->GetInt("TL_best"), 12);
}

}  // namespace

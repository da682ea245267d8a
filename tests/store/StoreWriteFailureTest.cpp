// SPDX-License-Identifier: MIT
// A disk that refuses writes (read-only file or folder, full disk) must not stop the game nor
// pass in silence: the first failure of each kind is logged naming the file, the values keep
// working from memory, changes held back are written at a retry once the disk takes writes
// again, and what is still held back when the program ends is named.
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"
#include "tests/store/StoreTestSupport.h"
#include "tests/support/FileSizeLimit.h"

namespace {
using engine::KeyValueStore;
using engine::LogCapture;
using storetest::MovedAside;
using storetest::RunInChild;
using storetest::TempDir;
using storetest::WriteBytes;
namespace fs = std::filesystem;

constexpr auto kReadOnlyFile = fs::perms::owner_read;
// The execute bit stays on because without it no file inside the folder could be reached by name,
// not even for reading.
constexpr auto kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec;
constexpr auto kWritableFile = fs::perms::owner_read | fs::perms::owner_write;
constexpr auto kWritableFolder = fs::perms::owner_all;

// The permissions set on the store file and its folder before it is opened again. The name is used
// unchanged as the test name, so it may hold only letters, digits and underscores.
struct ReadOnlyCase {
    const char* name;
    fs::perms file;
    fs::perms folder;
};

// A writable file in a read-only folder is a case of its own: SQLite must create its -wal and -shm
// beside the file before it can write.
const ReadOnlyCase kReadOnlyCases[] = {
    {"read_only_file", kReadOnlyFile, kWritableFolder},
    {"read_only_folder", kWritableFile, kReadOnlyFolder},
    {"both_read_only", kReadOnlyFile, kReadOnlyFolder},
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

class ReadOnlyStore : public testing::TestWithParam<ReadOnlyCase> {};

TEST_P(ReadOnlyStore, ValuesLoadWritesFailWithOneErrorAndLiveOnInMemory) {
    TempDir dir;
    {
        auto store = KeyValueStore::Open(dir.Dir());
        store->SetInt("TL_best", 10);
        store->SetFloat("musicVolVal", 0.3f);
    }
    // The store above is closed by now, so the permissions apply to a file at rest and to the
    // connection opened next.
    fs::permissions(dir.File(), GetParam().file);
    fs::permissions(dir.Path(), GetParam().folder);
    // Each case takes write permission from the file, the folder or both. If both can still be
    // written, the system is ignoring permissions and the test would prove nothing.
    if (access(dir.File().c_str(), W_OK) == 0 && access(dir.Dir().c_str(), W_OK) == 0)
        GTEST_SKIP() << "file permissions are not enforced (root)";
    {
        LogCapture log;
        auto store = KeyValueStore::Open(dir.Dir());
        // Opening a store that can only be read is not an error by itself; the first refused write
        // below is what logs one.
        EXPECT_EQ(log.Count("KS Error"), 0);
        EXPECT_EQ(store->GetInt("TL_best"), 10);
        EXPECT_EQ(store->GetFloat("musicVolVal"), 0.3f);

        store->SetInt("TL_best", 11);
        ASSERT_EQ(log.Count("KS Error"), 1);
        EXPECT_NE(log.Lines().back().find(dir.File().string()), std::string::npos)
            << log.Lines().back();
        EXPECT_EQ(store->GetInt("TL_best"), 11);

        store->SetInt("TL_best", 12);
        store->SetFloat("musicVolVal", 0.9f);
        // A refused delete-all must still clear the values in memory, and like the writes around
        // it must not log a second error.
        store->DeleteAll();
        store->SetInt("totalPutts", 1);
        EXPECT_EQ(log.Count("KS Error"), 1);
        EXPECT_EQ(store->GetInt("totalPutts"), 1);
        EXPECT_FALSE(store->ChangesAreSaved());
    }
    fs::permissions(dir.Path(), kWritableFolder);
    fs::permissions(dir.File(), kWritableFile);
    LogCapture log;
    auto store = KeyValueStore::Open(dir.Dir());
    EXPECT_EQ(log.Count("KS Error"), 0);
    // 10 is the last value that reached the file. 11, 12 and the delete-all lived only in the
    // memory of the store that has just gone.
    EXPECT_EQ(store->GetInt("TL_best"), 10);
    EXPECT_TRUE(MovedAside(dir.Path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyStore, testing::ValuesIn(kReadOnlyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoreWriteFailure, ANewStoreInAReadOnlyFolderRunsInMemoryWithOneError) {
    TempDir dir;
    fs::permissions(dir.Path(), kReadOnlyFolder);
    if (access(dir.Dir().c_str(), W_OK) == 0)
        GTEST_SKIP() << "folder permissions are not enforced (root)";
    LogCapture log;
    // There is no file to read here, so unlike in the read-only cases above the error already
    // comes from Open, and the later write adds none.
    auto store = KeyValueStore::Open(dir.Dir());
    ASSERT_EQ(log.Count("KS Error"), 1);
    EXPECT_NE(log.Lines().back().find(dir.File().string()), std::string::npos)
        << log.Lines().back();
    store->SetInt("startupCounter", 1);
    EXPECT_EQ(store->GetInt("startupCounter"), 1);
    EXPECT_EQ(log.Count("KS Error"), 1);
}

TEST(StoreWriteFailure, AFolderThatCannotBeCreatedLeavesAWorkingStoreInMemory) {
    TempDir dir;
    WriteBytes(dir.Path() / "file", "not a folder");
    LogCapture log;
    auto store = KeyValueStore::Open((dir.Path() / "file" / "data").string());
    ASSERT_EQ(log.Count("KS Error"), 1);
    EXPECT_NE(log.Lines().back().find((dir.Path() / "file" / "data").string()), std::string::npos);
    store->SetInt("startupCounter", 1);
    EXPECT_EQ(store->GetInt("startupCounter"), 1);
    EXPECT_FALSE(store->ChangesAreSaved());
    EXPECT_EQ(log.Count("KS Error"), 1);
    // At the end of the run the changes it kept in memory are named as not saved.
    EXPECT_FALSE(store->SaveBeforeExit());
    ASSERT_EQ(log.Count("KS Error"), 2);
    EXPECT_NE(log.Lines().back().find("1 change of this run could not be saved (its folder "
                                      "cannot be created: "),
              std::string::npos)
        << log.Lines().back();
    EXPECT_NE(log.Lines().back().find("is lost: startupCounter = 1"), std::string::npos);
    EXPECT_TRUE(KeyValueStore::OpenInMemory()->SaveBeforeExit()) << "no file was meant";
}

// Runs `whileFull` with the child process unable to grow any file (as on a full disk), then
// lifts the limit and runs `afterwards`. Returns the child's exit code.
int WithDiskFull(const std::function<int(KeyValueStore&, LogCapture&)>& whileFull,
                 const std::function<int(KeyValueStore&, LogCapture&)>& afterwards,
                 const std::string& dir) {
    return RunInChild([&] {
        LogCapture log;
        auto store = KeyValueStore::Open(dir);
        FileSizeLimit diskFull(0);
        if (int rc = whileFull(*store, log)) return rc;
        diskFull.Lift();
        return afterwards(*store, log);
    });
}

// The failed write is held back with the changes after it; the retry comes a second after the
// failure, not before, and then writes them all, a change made since included.
TEST(StoreWriteFailure, AFullDiskLogsOnceKeepsValuesAndSavesThemWhenSpaceReturns) {
    TempDir dir;
    {
        auto store = KeyValueStore::Open(dir.Dir());
        store->SetInt("TL_best", 10);
        store->SetInt("selectedLevel", 2);
    }
    int rc = WithDiskFull(
        [&](KeyValueStore& store, LogCapture& log) {
            store.RetryHeldBack(5.0);
            store.SetInt("TL_best", 11);
            CHILD_CHECK(log.Count("KS Error") == 1);
            CHILD_CHECK(log.Lines().back().find(dir.File().string()) != std::string::npos);
            CHILD_CHECK(store.GetInt("TL_best") == 11);
            store.SetInt("TL_best", 12);
            store.SetFloat("musicVolVal", 0.9f);
            store.DeleteKey("selectedLevel");
            store.RetryHeldBack(6.0);
            CHILD_CHECK(log.Count("KS Error") == 1);
            CHILD_CHECK(store.GetInt("TL_best") == 12);
            CHILD_CHECK(!store.ChangesAreSaved());
            return 0;
        },
        [&](KeyValueStore& store, LogCapture& log) {
            store.SetInt("totalPutts", 1);
            store.RetryHeldBack(6.5);
            CHILD_CHECK(!store.ChangesAreSaved());  // tried at 6.0, next at 7.0
            store.RetryHeldBack(7.0);
            CHILD_CHECK(store.ChangesAreSaved());
            CHILD_CHECK(log.Count("works again; 4 held-back changes saved") == 1);
            CHILD_CHECK(store.SaveBeforeExit());
            return 0;
        },
        dir.Dir());
    ASSERT_EQ(rc, 0);
    LogCapture log;
    auto store = KeyValueStore::Open(dir.Dir());
    EXPECT_EQ(log.Count("KS Error"), 0);
    EXPECT_EQ(store->GetInt("TL_best"), 12);
    EXPECT_EQ(store->GetFloat("musicVolVal"), 0.9f);
    EXPECT_FALSE(store->HasKey("selectedLevel"));
    EXPECT_EQ(store->GetInt("totalPutts"), 1);
}

TEST(StoreWriteFailure, ADeleteAllTheDiskRefusedIsReplayedBeforeLaterWrites) {
    TempDir dir;
    {
        auto store = KeyValueStore::Open(dir.Dir());
        store->SetInt("TL_best", 10);
        store->SetInt("startupCounter", 4);
    }
    int rc = WithDiskFull(
        [](KeyValueStore& store, LogCapture& log) {
            store.DeleteAll();
            store.SetInt("totalPutts", 3);
            CHILD_CHECK(log.Count("KS Error") == 1);
            return 0;
        },
        [](KeyValueStore& store, LogCapture&) {
            store.SetInt("totalMissed", 1);
            store.RetryHeldBack(KeyValueStore::kRetrySeconds);
            CHILD_CHECK(store.ChangesAreSaved());
            return 0;
        },
        dir.Dir());
    ASSERT_EQ(rc, 0);
    auto store = KeyValueStore::Open(dir.Dir());
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"totalMissed", "totalPutts"}));
    EXPECT_EQ(store->GetInt("totalPutts"), 3);
}

// A disk already full when the game starts: the store can only be read then. Once space
// returns, the next retry opens it for writing again and saves everything the run changed.
TEST(StoreWriteFailure, ADiskFullAtStartIsTriedAgainAtTheNextRetry) {
    TempDir dir;
    {
        auto store = KeyValueStore::Open(dir.Dir());
        store->SetInt("TL_best", 10);
        store->SetInt("selectedLevel", 2);
        store->SetInt("totalMissed", 5);
    }
    const int rc = RunInChild([&] {
        FileSizeLimit diskFull(0);
        LogCapture log;
        auto store = KeyValueStore::Open(dir.Dir());
        CHILD_CHECK(store->GetInt("TL_best") == 10);
        store->SetInt("TL_best", 11);
        store->DeleteKey("selectedLevel");
        CHILD_CHECK(store->GetInt("TL_best") == 11);
        CHILD_CHECK(!store->ChangesAreSaved());
        CHILD_CHECK(log.Count("KS Error") == 1);
        CHILD_CHECK(log.Count("it could not be opened for writing: ") ==
                    2);  // the open and the first write
        diskFull.Lift();
        store->SetInt("totalPutts", 1);
        store->RetryHeldBack(KeyValueStore::kRetrySeconds);
        CHILD_CHECK(store->ChangesAreSaved());
        CHILD_CHECK(log.Count("works again") == 1);
        return 0;
    });
    ASSERT_EQ(rc, 0);
    LogCapture log;
    auto store = KeyValueStore::Open(dir.Dir());
    EXPECT_EQ(log.Count("KS Error"), 0);
    EXPECT_EQ(store->GetInt("TL_best"), 11);
    EXPECT_FALSE(store->HasKey("selectedLevel"));
    EXPECT_EQ(store->GetInt("totalMissed"), 5);
    EXPECT_EQ(store->GetInt("totalPutts"), 1);
    EXPECT_TRUE(MovedAside(dir.Path()).empty());
}

// The disk is still full when the program ends: the last try fails too, and one error names the
// file, why, and every change that is lost, in the order they were made; the run must not pass
// for a clean one.
TEST(StoreWriteFailure, ChangesAFullDiskKeptOutToTheEndAreNamedAtExit) {
    TempDir dir;
    {
        auto store = KeyValueStore::Open(dir.Dir());
        store->SetInt("TL_best", 10);
        store->SetInt("selectedLevel", 2);
    }
    const int rc = RunInChild([&] {
        LogCapture log;
        auto store = KeyValueStore::Open(dir.Dir());
        FileSizeLimit diskFull(0);
        store->SetInt("TL_best", 11);
        store->DeleteKey("selectedLevel");
        store->SetFloat("musicVolVal", 0.25f);
        store->SetInt("TL_best", 12);
        CHILD_CHECK(!store->SaveBeforeExit(0));
        CHILD_CHECK(log.Count("KS Error") == 2);
        const std::string& last = log.Lines().back();
        CHILD_CHECK(last.find("Saved data file " + dir.File().string() +
                              ": 3 changes of this run could not be saved (") == 10);
        CHILD_CHECK(last.find(") and are lost: TL_best = 12, selectedLevel deleted, "
                              "musicVolVal = 0.25") != std::string::npos);
        return 0;
    });
    ASSERT_EQ(rc, 0);
    auto store = KeyValueStore::Open(dir.Dir());
    EXPECT_EQ(store->GetInt("TL_best"), 10);
    EXPECT_EQ(store->GetInt("selectedLevel"), 2);
}

}  // namespace

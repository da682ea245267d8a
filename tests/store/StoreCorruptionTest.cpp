// SPDX-License-Identifier: MIT
// A broken store file must never crash the game nor cost the player their data: it is moved
// aside with its original bytes, one error line names the file and the cause, and the game
// starts with an empty store that saves normally.
#include "engine/store/KeyValueStore.h"

#include <sys/stat.h>

#include "engine/core/Log.h"
#include "tests/store/StoreTestSupport.h"

#include <cctype>
#include <random>

namespace {
using engine::KeyValueStore;
using engine::LogCapture;
using storetest::FilesStartingWith;
using storetest::MovedAside;
using storetest::RawDb;
using storetest::ReadBytes;
using storetest::TempDir;
using storetest::WriteBytes;
namespace fs = std::filesystem;

// A fixed seed makes mt19937 give the same sequence on every run, so a failing case can be
// repeated. The cast keeps the low 8 bits of each number.
std::string Garbage(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (auto& b : bytes) b = static_cast<char>(rng());
    return bytes;
}

// The bytes of a healthy store holding many keys, so its file spans many pages.
std::string HealthyStoreBytes(const TempDir& dir) {
    {
        // The block closes the store before the file is read. Closing the last connection moves
        // the WAL's content into the main file, and ReadBytes looks at that file alone. The store
        // is also left behind in the folder.
        auto store = KeyValueStore::Open(dir.Dir());
        for (int i = 0; i < 2000; ++i) store->SetInt("key" + std::to_string(i), i);
    }
    return ReadBytes(dir.File());
}

// "prefs.sqlite.corrupt-" followed by a YYYYMMDD-HHMMSS stamp.
bool IsMovedAsideName(const std::string& name) {
    // The stamp takes 15 characters: 8 digits, a dash and 6 digits. With the prefix's 21
    // characters the name is 36 long and the dash sits at index 29. Only this shape is checked,
    // not whether the digits form a real date.
    const std::string prefix = "prefs.sqlite.corrupt-";
    if (name.size() != prefix.size() + 15 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        bool dash = i == prefix.size() + 8;
        if (dash ? name[i] != '-' : !std::isdigit(static_cast<unsigned char>(name[i])))
            return false;
    }
    return true;
}

struct BadFileCase {
    const char* name;
    const char* cause;  // a word the error line gives as the cause
    // Leaves a bad prefs.sqlite in the folder.
    void (*make)(const TempDir& dir);
};

// The first cases are damaged bytes; the later ones are sound SQLite databases whose content is
// not this store's table. The lambdas capture nothing, which is what lets them convert to the
// plain function pointer in BadFileCase.
const BadFileCase kBadFiles[] = {
    {"garbage", "not a database", [](const TempDir& d) { WriteBytes(d.File(), Garbage(3000, 1)); }},
    {"truncated store", "malformed",
     [](const TempDir& d) {
         // The front half keeps a valid header, but the table still refers to pages that have been
         // cut off.
         std::string bytes = HealthyStoreBytes(d);
         WriteBytes(d.File(), bytes.substr(0, bytes.size() / 2));
     }},
    {"header only", "malformed",
     [](const TempDir& d) { WriteBytes(d.File(), HealthyStoreBytes(d).substr(0, 100)); }},
    {"damaged page", "",
     [](const TempDir& d) {
         std::string bytes = HealthyStoreBytes(d);
         // Overwrites bytes 8208 to 8807 in place, so the file keeps its length and its header.
         // With 4096-byte pages that is inside the third page. The file must be longer than 8208
         // bytes, or replace throws.
         bytes.replace(2 * 4096 + 16, 600, Garbage(600, 2));
         WriteBytes(d.File(), bytes);
     }},
    {"wrong table shape", "columns",
     [](const TempDir& d) {
         RawDb(d.File()).Exec("CREATE TABLE prefs(a, b, c); INSERT INTO prefs VALUES (1, 2, 3)");
     }},
    {"key without primary key", "columns",
     [](const TempDir& d) {
         // The column names are right, but without a primary key the table could hold the same key
         // twice.
         RawDb(d.File()).Exec(
             "CREATE TABLE prefs(key TEXT, value); INSERT INTO prefs VALUES ('a', 1)");
     }},
    {"prefs is a view", "view",
     [](const TempDir& d) {
         // Selecting from this view works like reading the table, but SQLite views cannot be
         // written to directly.
         RawDb(d.File()).Exec("CREATE VIEW prefs AS SELECT 'a' AS key, 1 AS value");
     }},
    {"another program's database", "no prefs table",
     [](const TempDir& d) {
         RawDb(d.File()).Exec("CREATE TABLE scores(x); INSERT INTO scores VALUES (99)");
     }},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class BadStoreFile : public testing::TestWithParam<BadFileCase> {};

TEST_P(BadStoreFile, IsMovedAsideWithItsBytesAndTheStoreStartsEmpty) {
    TempDir dir;
    GetParam().make(dir);
    const std::string original = ReadBytes(dir.File());

    // Capturing starts after the bad file is made, so nothing logged while building it counts
    // towards the one expected error.
    LogCapture log;
    auto store = KeyValueStore::Open(dir.Dir());

    // This must be an ASSERT: the next line takes the last log line, which does not exist if
    // nothing was logged.
    ASSERT_EQ(log.Count("KS Error"), 1);
    const std::string& line = log.Lines().back();
    EXPECT_NE(line.find(dir.File().string()), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().cause), std::string::npos) << line;
    const auto moved = MovedAside(dir.Path());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(IsMovedAsideName(moved[0])) << moved[0];
    EXPECT_NE(line.find(moved[0]), std::string::npos) << line;
    // Comparing inside EXPECT_TRUE keeps a failure from printing whole binary files, as EXPECT_EQ
    // would.
    EXPECT_TRUE(ReadBytes(dir.Path() / moved[0]) == original) << "moved-aside bytes differ";

    EXPECT_EQ(store->Size(), 0u);
    store->SetInt("TL_best", 5);
    EXPECT_TRUE(store->ChangesAreSaved());
    // Assigning directly would open the second store while the first is still open, because the
    // right-hand side runs first. The reset makes this a true reopen.
    store.reset();
    store = KeyValueStore::Open(dir.Dir());
    EXPECT_EQ(store->GetInt("TL_best"), 5);
    EXPECT_EQ(log.Count("KS Error"), 1);
}

// GoogleTest accepts only letters, digits and underscores in these names, so "damaged page"
// becomes "damaged_page". Case names must still differ after this replacement.
INSTANTIATE_TEST_SUITE_P(Cases, BadStoreFile, testing::ValuesIn(kBadFiles), [](const auto& info) {
    std::string name = info.param.name;
    for (auto& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(BadStoreFile, AFolderInPlaceOfTheFileIsMovedAsideWhole) {
    TempDir dir;
    fs::create_directory(dir.File());
    WriteBytes(dir.File() / "keep.txt", "player data");

    LogCapture log;
    auto store = KeyValueStore::Open(dir.Dir());
    EXPECT_EQ(log.Count("KS Error"), 1);
    EXPECT_EQ(log.Count(dir.File().string()), 1);
    const auto moved = MovedAside(dir.Path());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadBytes(dir.Path() / moved[0] / "keep.txt"), "player data");
    store->SetInt("k", 1);
    EXPECT_TRUE(store->ChangesAreSaved());
}

// A FIFO would keep SQLite's open waiting for a writer for ever, and holds nothing SQLite wrote.
// In the place of the file it is moved aside and a fresh store takes its place; in the place of
// a companion (the write-ahead log, its index, a rollback journal) it alone is moved aside and
// the healthy store beside it is kept.
TEST(BadStoreFile, AFifoInPlaceOfTheFileOrACompanionIsMovedAsideWithoutWaiting) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string name = std::string("prefs.sqlite") + suffix;
        SCOPED_TRACE(name);
        TempDir dir;
        const bool companion = *suffix != 0;
        // This store closes at the end of the statement, and SQLite then removes its own -wal and
        // -shm. If one were left, mkfifo would fail because the name is taken.
        if (companion) KeyValueStore::Open(dir.Dir())->SetInt("TL_best", 3);
        ASSERT_EQ(mkfifo((dir.Path() / name).c_str(), 0600), 0);
        LogCapture log;
        auto store = KeyValueStore::Open(dir.Dir());
        ASSERT_EQ(log.Count("KS Error"), 1);
        EXPECT_EQ(log.Count(name + " is a FIFO, not a file"), 1) << log.Lines()[0];
        // A companion is moved to a name like "prefs.sqlite-wal.corrupt-", which lacks the prefix
        // MovedAside looks for. It gives 0 here, and the companion is looked up by its own name
        // below.
        EXPECT_EQ(MovedAside(dir.Path()).size(), companion ? 0u : 1u);
        if (companion) {
            EXPECT_EQ(store->GetInt("TL_best"), 3);
            EXPECT_EQ(FilesStartingWith(dir.Path(), name + ".corrupt-").size(), 1u);
            EXPECT_EQ(log.Count("the store " + dir.File().string() + " is kept"), 1)
                << log.Lines()[0];
        }
        store->SetInt("k", 1);
        EXPECT_TRUE(store->ChangesAreSaved());
        store.reset();
        auto reopened = KeyValueStore::Open(dir.Dir());
        EXPECT_EQ(reopened->GetInt("k"), 1);
        // A kept store still has the 3 saved before the FIFO was made; a fresh one has no such key
        // and reads 0.
        EXPECT_EQ(reopened->GetInt("TL_best"), companion ? 3 : 0);
    }
}

TEST(BadStoreFile, EarlierMovedAsideFilesAreNeverOverwritten) {
    TempDir dir;
    std::vector<std::string> originals;
    for (unsigned round = 0; round < 3; ++round) {
        // Size and seed change with the round (1000, 1001, 1002 bytes), so no two files are alike.
        // The rounds can fall within the same second, so a time stamp in whole seconds is not
        // enough to keep the names apart.
        originals.push_back(Garbage(1000 + round, 10 + round));
        WriteBytes(dir.File(), originals.back());
        LogCapture log;
        KeyValueStore::Open(dir.Dir());
        EXPECT_EQ(log.Count("KS Error"), 1);
    }
    std::vector<std::string> kept;
    for (const auto& name : MovedAside(dir.Path())) kept.push_back(ReadBytes(dir.Path() / name));
    // Both lists are sorted by content, so the check does not depend on the order in which the
    // moved-aside names sort.
    std::sort(kept.begin(), kept.end());
    std::sort(originals.begin(), originals.end());
    EXPECT_EQ(kept, originals);
}

// The -wal may hold the player's latest writes: it must leave with the file, unchanged (SQLite
// rebuilds the -shm index whenever it looks at the file, so only its move is checked).
TEST(BadStoreFile, ItsWalAndShmGoAlongUnderTheNewName) {
    TempDir dir;
    WriteBytes(dir.File(), Garbage(5000, 3));
    // Separate seeds give the three files different bytes, so one saved under another's name would
    // be noticed.
    const std::string wal = Garbage(4000, 4), shm = Garbage(32768, 5);
    WriteBytes(dir.Path() / "prefs.sqlite-wal", wal);
    WriteBytes(dir.Path() / "prefs.sqlite-shm", shm);

    LogCapture log;
    auto store = KeyValueStore::Open(dir.Dir());
    EXPECT_EQ(log.Count("KS Error"), 1);
    const auto moved = MovedAside(dir.Path());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(ReadBytes(dir.Path() / (moved[0] + "-wal")) == wal);
    EXPECT_TRUE(fs::exists(dir.Path() / (moved[0] + "-shm")));
    store->SetInt("k", 7);
    store.reset();
    EXPECT_EQ(KeyValueStore::Open(dir.Dir())->GetInt("k"), 7);
}

TEST(BadStoreFile, AValidWalBesideADamagedFileLeavesWithItUnchanged) {
    TempDir dir;
    // The returned bytes are not needed; the call is made for the store it leaves in the folder.
    HealthyStoreBytes(dir);
    {
        RawDb raw(dir.File());
        raw.KeepWalOnClose();
        // With automatic checkpoints off and none at close, the new values (key0 goes from 0 to
        // 5000) stay in the WAL and the main file keeps the old ones.
        raw.Exec("PRAGMA wal_autocheckpoint = 0; UPDATE prefs SET value = value + 5000");
    }
    const std::string wal = ReadBytes(dir.Path() / "prefs.sqlite-wal");
    ASSERT_GT(wal.size(), 0u);
    std::string damaged = ReadBytes(dir.File());
    // Only the second half is overwritten, so the header stays readable and SQLite still sees a
    // database with a WAL beside it.
    damaged.replace(damaged.size() / 2, damaged.size() / 2, Garbage(damaged.size() / 2, 7));
    WriteBytes(dir.File(), damaged);

    LogCapture log;
    auto store = KeyValueStore::Open(dir.Dir());
    EXPECT_EQ(log.Count("KS Error"), 1);
    const auto moved = MovedAside(dir.Path());
    ASSERT_EQ(moved.size(), 1u);
    // A checkpoint would copy pages from the WAL into this file, so equal bytes show that none ran
    // on it.
    EXPECT_TRUE(ReadBytes(dir.Path() / moved[0]) == damaged) << "the damaged file was written to";
    EXPECT_TRUE(ReadBytes(dir.Path() / (moved[0] + "-wal")) == wal)
        << "its WAL was changed or lost";
    EXPECT_EQ(store->Size(), 0u);
}

TEST(BadStoreFile, AnEmptyFileIsANewStoreNotABrokenOne) {
    TempDir dir;
    // To SQLite a file of zero length is a valid database with no tables yet.
    WriteBytes(dir.File(), "");
    LogCapture log;
    auto store = KeyValueStore::Open(dir.Dir());
    EXPECT_EQ(log.Count("KS Error"), 0);
    EXPECT_TRUE(MovedAside(dir.Path()).empty());
    store->SetInt("k", 1);
    EXPECT_TRUE(store->ChangesAreSaved());
}

TEST(BadStoreFile, InAFolderThatCannotChangeItIsLeftUntouchedAndTheGameRunsInMemory) {
    TempDir dir;
    const std::string original = Garbage(2000, 6);
    WriteBytes(dir.File(), original);
    // Renaming an entry needs write permission on the folder, so the file cannot be moved although
    // it can still be read. TempDir gives the permission back before it deletes the folder.
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    // Root is not bound by permission bits, so the folder would still be writable and the case
    // could not arise.
    if (access(dir.Dir().c_str(), W_OK) == 0)
        GTEST_SKIP() << "folder permissions are not enforced (root)";

    LogCapture log;
    auto store = KeyValueStore::Open(dir.Dir());
    ASSERT_EQ(log.Count("KS Error"), 1);
    EXPECT_NE(log.Lines().back().find(dir.File().string()), std::string::npos);
    EXPECT_NE(log.Lines().back().find("could not be moved aside"), std::string::npos);
    store->SetInt("k", 3);
    EXPECT_EQ(store->GetInt("k"), 3);
    EXPECT_FALSE(store->ChangesAreSaved());
    // The write above must not add a second error line; the one from opening already covers this
    // run.
    EXPECT_EQ(log.Count("KS Error"), 1);
    EXPECT_TRUE(ReadBytes(dir.File()) == original) << "bad file was changed";
    EXPECT_EQ(FilesStartingWith(dir.Path(), "prefs.sqlite"),
              std::vector<std::string>{"prefs.sqlite"});
}

}  // namespace

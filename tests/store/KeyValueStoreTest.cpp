// SPDX-License-Identifier: MIT
// What the game relies on from its saved data: each type reads back exactly and the other type
// reads the default, presence, deletion, values surviving a reopen, any key text, and a file that
// any SQLite tool can read while the game runs.
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"
#include "tests/store/StoreTestSupport.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace {
using engine::KeyValueStore;
using engine::LogCapture;
using storetest::RawDb;
using storetest::TempDir;
using Rows = std::vector<std::string>;

// One key and the value stored under it. isFloat picks the setter and getter to use, and the
// member of the other type is left at 0.
struct TypedCase {
    const char* key;
    bool isFloat;
    int i;
    float f;
};

// The rows cover the ends of both ranges, zero, negatives, the smallest denormal and infinity.
// Keys must stay distinct, because the test compares the store's size with the number of rows. NaN
// cannot be a row: it does not equal itself, so the exact comparison would fail.
const TypedCase kTypedCases[] = {
    {"startupCounter", false, 1, 0},      {"zero", false, 0, 0},
    {"negative", false, -42, 0},          {"intMax", false, INT_MAX, 0},
    {"intMin", false, INT_MIN, 0},        {"musicVolVal", true, 0, 0.6f},
    {"floatZero", true, 0, 0.0f},         {"floatNegative", true, 0, -1234.5678f},
    {"floatMax", true, 0, FLT_MAX},       {"floatDenormal", true, 0, FLT_TRUE_MIN},
    {"floatInfinity", true, 0, INFINITY},
};

// The default of -7 is a value that no row stores, so getting -7 back proves that the default was
// returned and not a stored number.
void ExpectTypedCases(const KeyValueStore& store) {
    for (const auto& c : kTypedCases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(store.HasKey(c.key));
        if (c.isFloat) {
            // Exact equality is right even for 0.6f. SQLite keeps a REAL as a double, which holds
            // every finite float exactly, so narrowing it again gives the same float.
            EXPECT_EQ(store.GetFloat(c.key, -7.0f), c.f);
            EXPECT_EQ(store.GetInt(c.key, -7), -7);
        } else {
            EXPECT_EQ(store.GetInt(c.key, -7), c.i);
            EXPECT_EQ(store.GetFloat(c.key, -7.0f), -7.0f);
        }
    }
}

TEST(KeyValueStore, EachTypeReadsBackExactlyAndTheOtherTypeReadsTheDefault) {
    TempDir dir;
    {
        auto store = KeyValueStore::Open(dir.Dir());
        for (const auto& c : kTypedCases) {
            if (c.isFloat)
                store->SetFloat(c.key, c.f);
            else
                store->SetInt(c.key, c.i);
        }
        SCOPED_TRACE("same run");
        ExpectTypedCases(*store);
        EXPECT_TRUE(store->ChangesAreSaved());
    }
    // The first store was destroyed at the end of the block above, so these values have to come
    // from the file.
    auto store = KeyValueStore::Open(dir.Dir());
    SCOPED_TRACE("after reopening");
    ExpectTypedCases(*store);
    EXPECT_EQ(store->Size(), std::size(kTypedCases));
}

TEST(KeyValueStore, AbsentKeysReadTheGivenDefault) {
    auto store = KeyValueStore::OpenInMemory();
    EXPECT_FALSE(store->HasKey("selectedLevel"));
    EXPECT_EQ(store->GetInt("selectedLevel", 1), 1);
    EXPECT_EQ(store->GetInt("TL_best"), 0);
    EXPECT_EQ(store->GetFloat("musicVolVal", 0.6f), 0.6f);
    EXPECT_EQ(store->GetFloat("musicVolVal"), 0.0f);
}

TEST(KeyValueStore, ANewTypeReplacesTheOldOneInMemoryAndInTheFile) {
    TempDir dir;
    {
        auto store = KeyValueStore::Open(dir.Dir());
        store->SetInt("k", 3);
        store->SetFloat("k", 2.5f);
        // The key now holds a float, so the int getter must give -1, neither the old 3 nor 2.5 cut
        // down to 2.
        EXPECT_EQ(store->GetInt("k", -1), -1);
        EXPECT_EQ(store->GetFloat("k"), 2.5f);
    }
    // Getting a single row also shows that the float replaced the int's row instead of being added
    // beside it.
    EXPECT_EQ(RawDb(dir.File()).Rows("SELECT key, typeof(value), value FROM prefs"),
              Rows{"k|real|2.5"});
    // The temporary store is destroyed at the end of this statement, so it is closed before the
    // next one looks at the file.
    KeyValueStore::Open(dir.Dir())->SetInt("k", 4);
    EXPECT_EQ(RawDb(dir.File()).Rows("SELECT key, typeof(value), value FROM prefs"),
              Rows{"k|integer|4"});
}

TEST(KeyValueStore, DeletionsReachTheFileAndLaterWritesComeBack) {
    TempDir dir;
    {
        auto store = KeyValueStore::Open(dir.Dir());
        store->SetInt("a", 1);
        store->SetFloat("b", 2.0f);
        store->SetInt("c", 3);
        store->DeleteKey("b");
        store->DeleteKey("never-set");
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_TRUE(store->HasKey("a"));
    }
    {
        auto store = KeyValueStore::Open(dir.Dir());
        // The parentheses around Rows are needed: the preprocessor would otherwise take the comma
        // inside the braces as a separator between macro arguments.
        EXPECT_EQ(store->Keys(), (Rows{"a", "c"}));
        store->DeleteAll();
        EXPECT_EQ(store->Size(), 0u);
        EXPECT_FALSE(store->HasKey("a"));
        // The running game keeps writing after a delete-all; what it writes is stored again.
        store->SetInt("totalPutts", 8);
    }
    auto store = KeyValueStore::Open(dir.Dir());
    EXPECT_EQ(store->Keys(), Rows{"totalPutts"});
    EXPECT_EQ(store->GetInt("totalPutts"), 8);
}

TEST(KeyValueStore, TheFileIsAPlainTableAnySqliteToolCanReadWhileTheGameRuns) {
    TempDir dir;
    auto store = KeyValueStore::Open(dir.Dir());
    store->SetInt("TL_best", 17);
    store->SetFloat("musicVolVal", 0.5f);
    store->SetInt("TL_best", 18);

    // The store is still open here. In WAL mode a second connection can read what has been
    // committed without waiting for the writer.
    RawDb raw(dir.File(), SQLITE_OPEN_READONLY);
    // Keys sort by byte value, so the capital T comes before the small m. TL_best was written
    // twice and must show its last value, 18.
    EXPECT_EQ(raw.Rows("SELECT key, typeof(value), value FROM prefs ORDER BY key"),
              (Rows{"TL_best|integer|18", "musicVolVal|real|0.5"}));
    // The middle field of the second row is blank because the value column has no declared type.
    // SQLite then converts nothing on the way in, so an int stays an integer and a float stays a
    // real.
    EXPECT_EQ(raw.Rows("SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid"),
              (Rows{"key|TEXT|1", "value||0"}));
    EXPECT_EQ(raw.Rows("SELECT name FROM sqlite_schema WHERE type = 'table'"), Rows{"prefs"});
    EXPECT_EQ(raw.Rows("PRAGMA journal_mode"), Rows{"wal"});
}

TEST(KeyValueStore, AnyKeyTextTravelsAsItIs) {
    // Quotes and SQL text would break a statement pasted together from strings. The UTF-8 literal
    // is split before its last letter because e is a hex digit and would otherwise be read as part
    // of the escape before it.
    const std::string keys[] = {
        "",
        " ",
        "it's",
        "\"quoted\"",
        "'); DROP TABLE prefs; --",
        "gr\xc3\xb6\xc3\x9f"
        "e",
        "tab\tand\nnewline",
        std::string(1000, 'k'),
    };
    TempDir dir;
    {
        auto store = KeyValueStore::Open(dir.Dir());
        // Values start at 1, so a lost key, which reads as the default 0, cannot pass for a stored
        // one.
        for (std::size_t i = 0; i < std::size(keys); ++i)
            store->SetInt(keys[i], static_cast<int>(i) + 1);
    }
    auto store = KeyValueStore::Open(dir.Dir());
    EXPECT_EQ(store->Size(), std::size(keys));
    for (std::size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(store->GetInt(keys[i]), static_cast<int>(i) + 1) << i;
    EXPECT_EQ(RawDb(dir.File()).Rows("SELECT count(*) FROM prefs"),
              Rows{std::to_string(std::size(keys))});
}

TEST(KeyValueStore, RowsOfOtherTypesFromOtherToolsAreKeptAndReadAsDefaults) {
    TempDir dir;
    // The rows that must read as defaults include two numbers: 10000000000 is beyond INT_MAX
    // (2147483647) and 1e300 is beyond FLT_MAX (about 3.4e38). Only level holds a value that a
    // getter can return.
    RawDb(dir.File())
        .Exec(
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
            "INSERT INTO prefs VALUES ('name', 'Ada'), ('blob', x'00ff'), ('nothing', NULL),"
            " ('huge', 10000000000), ('vast', 1e300), ('level', 2)");
    LogCapture log;
    {
        auto store = KeyValueStore::Open(dir.Dir());
        for (const char* key : {"name", "blob", "nothing", "huge", "vast"}) {
            EXPECT_TRUE(store->HasKey(key)) << key;
            EXPECT_EQ(store->GetInt(key, -1), -1) << key;
            EXPECT_EQ(store->GetFloat(key, -1.0f), -1.0f) << key;
        }
        EXPECT_EQ(store->GetInt("level"), 2);
        store->SetInt("level", 1);
    }
    EXPECT_EQ(log.Count("KS Error"), 0);
    // quote() writes each value as an SQL literal, which tells a blob, a NULL and a text apart.
    // Apart from level, the rows must be just as they were inserted, although the store has
    // written to the table.
    EXPECT_EQ(
        RawDb(dir.File()).Rows("SELECT key, typeof(value), quote(value) FROM prefs ORDER BY key"),
        (Rows{"blob|blob|X'00FF'", "huge|integer|10000000000", "level|integer|1", "name|text|'Ada'",
              "nothing|null|NULL", "vast|real|1.0e+300"}));

    // An explicit write does replace a foreign value: the text under name becomes the integer 5.
    KeyValueStore::Open(dir.Dir())->SetInt("name", 5);
    EXPECT_EQ(KeyValueStore::Open(dir.Dir())->GetInt("name"), 5);
}

TEST(KeyValueStore, OpenCreatesMissingFolders) {
    TempDir dir;
    const auto nested = dir.Path() / "a" / "b";
    {
        auto store = KeyValueStore::Open(nested.string());
        EXPECT_EQ(store->FilePath(), (nested / "prefs.sqlite").string());
        store->SetInt("k", 1);
    }
    EXPECT_EQ(KeyValueStore::Open(nested.string())->GetInt("k"), 1);
}

TEST(KeyValueStore, InMemoryStoreBehavesAlikeWithoutAFile) {
    auto store = KeyValueStore::OpenInMemory();
    store->SetInt("a", 1);
    store->SetFloat("b", 0.25f);
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_EQ(store->GetFloat("b"), 0.25f);
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_TRUE(store->FilePath().empty());
    EXPECT_FALSE(store->ChangesAreSaved());
}

TEST(KeyValueStore, NaNLivesInMemoryOnlyAndIsLoggedOnce) {
    TempDir dir;
    {
        LogCapture log;
        auto store = KeyValueStore::Open(dir.Dir());
        store->SetFloat("musicVolVal", 0.5f);
        // SQLite turns a NaN bound to a statement into NULL, so the file cannot hold one as a
        // number. The row therefore keeps the earlier 0.5, which is what the reopened store reads,
        // while this run sees the NaN.
        store->SetFloat("musicVolVal", NAN);
        store->SetFloat("other", NAN);
        EXPECT_TRUE(std::isnan(store->GetFloat("musicVolVal")));
        EXPECT_EQ(log.Count("KS Error"), 1);
        EXPECT_EQ(log.Count("NaN"), 1);
    }
    auto store = KeyValueStore::Open(dir.Dir());
    EXPECT_EQ(store->GetFloat("musicVolVal"), 0.5f);
    EXPECT_FALSE(store->HasKey("other"));
}

}  // namespace

// SPDX-License-Identifier: MIT
// The game's saved data: a flat map from text keys to 32-bit ints and floats. Reads come from
// memory; every change is written through at once to <data folder>/prefs.sqlite, table
// prefs(key TEXT PRIMARY KEY, value), in a committed transaction, and no change ever waits for
// the file: it is asked with no busy time-out. A change the file cannot take now (another program
// holds it locked, the disk is full, the folder is read-only) is held back in memory, in order,
// and tried again, together with every change after it and in one transaction, once a second
// from the main loop (RetryHeldBack). Before the program ends SaveBeforeExit tries a last time and
// names, in one error, every change that still could not be saved. A broken file is moved aside
// at open. Main thread only.
#pragma once

#include "engine/store/StoreFile.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    // Name of the store file inside the data folder.
    static constexpr std::string_view kFileName = "prefs.sqlite";

    // Opens <dataDir>/prefs.sqlite, creating the folder and the file when missing, and reads every
    // value into memory. Never returns null. A file that is not a sound store is moved aside to
    // "prefs.sqlite.corrupt-YYYYMMDD-HHMMSS" and the store starts empty; a file that cannot be
    // used at all leaves a store that keeps its values for this run only. Each such problem is
    // logged as one error line naming the file and the cause.
    static std::unique_ptr<KeyValueStore> Open(const std::string& dataDir);
    // A store that lives only in memory, with the same behaviour; for tests and tools.
    static std::unique_ptr<KeyValueStore> OpenInMemory();

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The integer under `key`; `def` when the key is absent or holds a value of another type.
    int GetInt(std::string_view key, int def = 0) const;
    // The float under `key`; `def` when the key is absent or holds a value of another type.
    float GetFloat(std::string_view key, float def = 0.0f) const;
    // True when the key holds a value of any type, including one written by another tool.
    bool HasKey(std::string_view key) const;

    // Stores `value` under `key`, replacing a value of either type, and commits it to the file
    // before returning, unless earlier changes are held back: then it joins them (a key changed
    // again keeps its place). A failed write is logged (once per kind of failure) and held back;
    // the value reads back from memory meanwhile. A file that could only be opened for reading
    // is tried for writing again at each try.
    void SetInt(std::string_view key, int value);
    // As SetInt. A NaN cannot be kept in the file: it lives in memory for this run, the file
    // keeps the key's previous value, and the first such write is logged.
    void SetFloat(std::string_view key, float value);
    // Removes one key, at once; nothing happens when it is absent.
    void DeleteKey(std::string_view key);
    // Removes every key, at once.
    void DeleteAll();

    // How long after a failed try the held-back changes are tried again, in seconds.
    static constexpr double kRetrySeconds = 1.0;
    // Tries the held-back changes again when the last try failed kRetrySeconds or more before
    // `nowSeconds` (any steady clock; the main loop gives its unscaled time once a frame). Costs
    // nothing when nothing is held back, and a try never waits for a lock.
    void RetryHeldBack(double nowSeconds);
    // The last try, when the program ends: waits up to `waitMs` for another program's lock, then
    // writes what is held back. True when every change of the run is in the file (or the store
    // never had one: OpenInMemory); otherwise false, after one error line naming the file, the
    // cause and every change that could not be saved. Called again, it tries again.
    bool SaveBeforeExit(int waitMs = 1000);

    // When on, every change logs one line "Saved data: committed KEY = VALUE" (or "KEY deleted")
    // once it is in the file; for crash tests that check nothing acknowledged is ever lost.
    void SetLogWrites(bool on) { logWrites_ = on; }

    // Every key, sorted; for the developer console and tests.
    std::vector<std::string> Keys() const;
    // Number of keys.
    std::size_t Size() const { return values_.size(); }
    // Full path of the store file; empty for an in-memory store.
    const std::string& FilePath() const { return path_; }
    // True when the store writes to a file and every change so far has reached it.
    bool ChangesAreSaved() const;

private:
    KeyValueStore(std::string path, storefile::OpenResult opened, bool persistent);
    static std::unique_ptr<KeyValueStore> MemoryOnly(std::string path, std::string cause);

    void PrepareStatements();
    void FinalizeStatements();
    void TryWritable();
    void Put(std::string_view key, storefile::StoredValue value);
    // A change of `key` (or of every key) for the file: held back, and written now unless
    // earlier changes are waiting for their retry.
    void Changed(std::string_view key);
    void HoldBack(std::string_view key);
    bool HasHeldBack() const { return deleteAllHeldBack_ || !heldBack_.empty(); }
    // Writes every held-back change in one transaction (a single one on its own); false, with
    // nothing written, when the file refuses.
    bool WriteHeldBack();
    int WriteRow(std::string_view key);
    void LogCommitted(std::string_view key) const;
    // A try failed with `rc`: the next comes kRetrySeconds later.
    void Failed(int rc);
    void ReportFailure(int rc);
    std::string ChangeText(std::string_view key, const storefile::StoredValue* value) const;

    std::string path_;         // empty for a store that lives in memory by design
    bool persistent_ = false;  // a file is open
    bool readOnly_ = false;    // opened only for reading; writing is tried again at each try
    std::string readOnlyCause_;
    storefile::Connection connection_;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    int prepareError_ = 0;
    int busyMs_ = 0;  // how long a try waits for another program's lock: only the last one does

    storefile::ValueMap values_;
    std::vector<std::string> heldBack_;  // keys whose change is not in the file, oldest first
    bool deleteAllHeldBack_ = false;     // the file still holds rows DeleteAll removed
    double now_ = 0;                     // the latest time RetryHeldBack was given
    double nextTry_ = 0;
    bool failing_ = false;            // the last try failed
    std::string failureCause_;        // why, for the error at exit
    std::set<int> reportedFailures_;  // SQLite primary codes already logged
    bool nanReported_ = false;
    bool logWrites_ = false;
    bool exitTried_ = false;
};

}  // namespace engine

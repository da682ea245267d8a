// The game's saved data: a flat map from text keys to 32-bit ints and floats. Reads come from
// memory; every change is written through at once to <data folder>/prefs.sqlite, table
// prefs(key TEXT PRIMARY KEY, value), each in its own committed transaction, so nothing ever waits
// for a flush. A broken file is moved aside at open; a write the disk refuses is logged and the
// value lives on in memory. Main thread only.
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
    // before returning. A failed write is logged (once per kind of failure) and retried after
    // the next write that succeeds; the value reads back from memory meanwhile. A file that
    // could only be opened for reading is tried again for writing before each write.
    void SetInt(std::string_view key, int value);
    // As SetInt. A NaN cannot be kept in the file: it lives in memory for this run, the file
    // keeps the key's previous value, and the first such write is logged.
    void SetFloat(std::string_view key, float value);
    // Removes one key, at once; nothing happens when it is absent.
    void DeleteKey(std::string_view key);
    // Removes every key, at once.
    void DeleteAll();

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
    static std::unique_ptr<KeyValueStore> MemoryOnly(std::string path);

    void PrepareStatements();
    void FinalizeStatements();
    void TryWritable();
    void Put(std::string_view key, storefile::StoredValue value);
    // Brings the file's row for `key` in line with memory, then any held-back changes.
    void Write(std::string_view key);
    int WriteRow(std::string_view key);
    void WriteHeldBack();
    void ReportFailure(int rc, std::string_view what);
    void LogWrite(std::string_view key, const storefile::StoredValue* value) const;

    std::string path_;
    bool persistent_ = false;
    bool readOnly_ = false;  // opened only for reading; writing is tried again before each write
    std::string readOnlyCause_;
    storefile::Connection connection_;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    int prepareError_ = 0;

    storefile::ValueMap values_;
    std::set<std::string, std::less<>> heldBack_;  // keys whose last write failed
    bool deleteAllHeldBack_ = false;
    std::set<int> reportedFailures_;  // SQLite primary codes already logged
    bool nanReported_ = false;
    bool logWrites_ = false;
};

}  // namespace engine

// The saved-data store's memory side and its write-through. Three statements are prepared once
// per store and only ever take keys and values as bound parameters; in SQLite's autocommit mode
// each step is its own committed transaction, so a write is durable when Set returns.
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;
using storefile::Health;
using storefile::StoredValue;

namespace {
constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
    "excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";
constexpr const char* kNotKept = "; changes will not be kept after this run";

std::string Quoted(std::string_view key) {
    std::string s = "\"";  // built by appending: GCC 12 misreports "literal" + temporary
    s += key;
    s += '"';
    return s;
}
}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& dataDir) {
    const fs::path dir(dataDir);
    const fs::path file = dir / kFileName;
    const std::string name = file.string();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        Log::Error("Saved data folder " + dir.string() + " cannot be created (" + ec.message() +
                   ")" + kNotKept);
        return MemoryOnly(name);
    }

    storefile::OpenResult opened = storefile::OpenFile(file);
    if (opened.health == Health::Good) {
        Log::Info("Saved data: " + std::to_string(opened.values.size()) + " values read from " +
                  name + (opened.readOnly ? " (read-only: " + opened.cause + ")" : ""));
        return std::unique_ptr<KeyValueStore>(new KeyValueStore(name, std::move(opened), true));
    }
    if (opened.health == Health::Unavailable) {
        Log::Error("Saved data file " + name + " cannot be used (" + opened.cause +
                   "); starting empty" + kNotKept);
        return MemoryOnly(name);
    }

    // Broken: keep the player's bytes under a new name, never write over them.
    const std::string problem = "Saved data file " + name + " is unusable (" + opened.cause + ")";
    std::string error;
    const std::string movedTo = storefile::MoveAside(file, error);
    if (movedTo.empty()) {
        Log::Error(problem + " and could not be moved aside (" + error + "); starting empty" +
                   kNotKept);
        return MemoryOnly(name);
    }
    if (!error.empty()) {
        Log::Error(problem + "; moved it aside to " + movedTo + ", but " + error +
                   "; starting empty" + kNotKept);
        return MemoryOnly(name);
    }
    storefile::OpenResult fresh = storefile::OpenFile(file);
    if (fresh.health != Health::Good || fresh.readOnly) {
        Log::Error(problem + "; moved it aside to " + movedTo +
                   ", but a new file cannot be made (" + fresh.cause + ")" + kNotKept);
        return MemoryOnly(name);
    }
    Log::Error(problem + "; moved it aside to " + movedTo + " and started with empty saved data");
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(name, std::move(fresh), true));
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() { return MemoryOnly({}); }

std::unique_ptr<KeyValueStore> KeyValueStore::MemoryOnly(std::string path) {
    return std::unique_ptr<KeyValueStore>(
        new KeyValueStore(std::move(path), storefile::OpenMemory(), false));
}

KeyValueStore::KeyValueStore(std::string path, storefile::OpenResult opened, bool persistent)
    : path_(std::move(path)),
      persistent_(persistent),
      readOnly_(persistent && opened.readOnly),
      readOnlyCause_(readOnly_ ? opened.cause : std::string()),
      connection_(std::move(opened.connection)),
      values_(std::move(opened.values)) {
    PrepareStatements();
}

KeyValueStore::~KeyValueStore() { FinalizeStatements(); }

void KeyValueStore::PrepareStatements() {
    sqlite3* db = connection_.Get();
    prepareError_ = 0;
    if (!db) {
        prepareError_ = SQLITE_CANTOPEN;
        return;
    }
    for (auto [sql, stmt] :
         {std::pair{kUpsertSql, &upsert_}, {kDeleteSql, &delete_}, {kDeleteAllSql, &deleteAll_}}) {
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK && prepareError_ == 0) prepareError_ = rc;
    }
}

void KeyValueStore::FinalizeStatements() {
    for (sqlite3_stmt** stmt : {&upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
}

// A store opened read-only may only have met a full disk or a folder that was briefly not
// writable: before each write it tries the file again for writing. Once that works, every key
// whose value in memory differs from the file is written, so the file catches up with the run.
void KeyValueStore::TryWritable() {
    storefile::OpenResult reopened = storefile::OpenFile(path_);
    if (reopened.health != Health::Good || reopened.readOnly) return;
    FinalizeStatements();
    connection_ = std::move(reopened.connection);
    PrepareStatements();
    readOnly_ = false;
    deleteAllHeldBack_ = false;
    auto same = [](const StoredValue& a, const StoredValue& b) {
        return a.kind == b.kind && a.i == b.i &&
               (a.f == b.f || (std::isnan(a.f) && std::isnan(b.f)));
    };
    for (const auto& [key, value] : values_) {
        if (value.kind == StoredValue::Kind::Float && std::isnan(value.f)) continue;  // never saved
        auto it = reopened.values.find(key);
        if (it == reopened.values.end() || !same(it->second, value)) heldBack_.insert(key);
    }
    for (const auto& entry : reopened.values)
        if (values_.find(entry.first) == values_.end()) heldBack_.insert(entry.first);
}

int KeyValueStore::GetInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.kind == StoredValue::Kind::Int ? it->second.i : def;
}

float KeyValueStore::GetFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.kind == StoredValue::Kind::Float ? it->second.f : def;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    Put(key, StoredValue{StoredValue::Kind::Int, value, 0.0f});
    Write(key);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    Put(key, StoredValue{StoredValue::Kind::Float, 0, value});
    if (std::isnan(value)) {
        // SQLite would store NaN as NULL, which reads back as the default.
        if (!nanReported_)
            Log::Error("Saved data: " + Quoted(key) +
                       " was given NaN, which cannot be saved; the file keeps its "
                       "previous value");
        nanReported_ = true;
        return;
    }
    Write(key);
}

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Write(key);
}

void KeyValueStore::DeleteAll() {
    values_.clear();
    heldBack_.clear();
    if (readOnly_) TryWritable();
    if (!deleteAll_) {
        if (persistent_) ReportFailure(prepareError_, "the deletion of all keys");
        return;
    }
    int rc = sqlite3_step(deleteAll_);
    sqlite3_reset(deleteAll_);
    deleteAllHeldBack_ = rc != SQLITE_DONE;
    if (logWrites_ && !deleteAllHeldBack_)
        Log::Info("Saved data: committed the deletion of all keys");
    if (deleteAllHeldBack_) ReportFailure(rc, "the deletion of all keys");
}

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool KeyValueStore::ChangesAreSaved() const {
    return persistent_ && upsert_ && heldBack_.empty() && !deleteAllHeldBack_;
}

void KeyValueStore::Put(std::string_view key, StoredValue value) {
    auto it = values_.find(key);
    if (it != values_.end())
        it->second = value;
    else
        values_.emplace(std::string(key), value);
}

int KeyValueStore::WriteRow(std::string_view key) {
    // A default-constructed view has no data pointer, which SQLite would bind as NULL.
    const char* text = key.data() ? key.data() : "";
    const int length = static_cast<int>(key.size());
    sqlite3_stmt* stmt;
    auto it = values_.find(key);
    if (it == values_.end()) {
        stmt = delete_;
        sqlite3_bind_text(stmt, 1, text, length, SQLITE_STATIC);
    } else if (it->second.kind == StoredValue::Kind::Other) {
        return SQLITE_OK;  // a row another tool wrote; the game never changed it
    } else {
        stmt = upsert_;
        sqlite3_bind_text(stmt, 1, text, length, SQLITE_STATIC);
        if (it->second.kind == StoredValue::Kind::Int)
            sqlite3_bind_int(stmt, 2, it->second.i);
        else
            sqlite3_bind_double(stmt, 2, it->second.f);
    }
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) return rc;
    if (logWrites_) LogWrite(key, it == values_.end() ? nullptr : &it->second);
    return SQLITE_OK;
}

// One line per committed change, written after the commit: a line in the log is a promise that
// the value is in the file, which the crash tests hold the store to.
void KeyValueStore::LogWrite(std::string_view key, const StoredValue* value) const {
    std::string line = "Saved data: committed ";
    line += key;
    if (!value) {
        line += " deleted";
    } else if (value->kind == StoredValue::Kind::Int) {
        line += " = " + std::to_string(value->i);
    } else {
        char text[32];
        std::snprintf(text, sizeof text, " = %.9g", static_cast<double>(value->f));
        line += text;
    }
    Log::Info(line);
}

void KeyValueStore::Write(std::string_view key) {
    if (readOnly_) TryWritable();
    if (!upsert_ || !delete_) {
        if (persistent_) ReportFailure(prepareError_, Quoted(key));
        return;
    }
    int rc = WriteRow(key);
    if (rc != SQLITE_OK) {
        if (heldBack_.find(key) == heldBack_.end()) heldBack_.emplace(key);
        ReportFailure(rc, Quoted(key));
        return;
    }
    if (heldBack_.empty() && !deleteAllHeldBack_) return;
    if (auto it = heldBack_.find(key); it != heldBack_.end()) heldBack_.erase(it);
    WriteHeldBack();
}

// The file takes writes again: replay what it missed, in the order that leaves it equal to memory.
void KeyValueStore::WriteHeldBack() {
    if (deleteAllHeldBack_) {
        int rc = sqlite3_step(deleteAll_);
        sqlite3_reset(deleteAll_);
        if (rc != SQLITE_DONE) {
            ReportFailure(rc, "the deletion of all keys");
            return;
        }
        deleteAllHeldBack_ = false;
        for (const auto& entry : values_) heldBack_.insert(entry.first);
    }
    const std::size_t count = heldBack_.size();
    for (auto it = heldBack_.begin(); it != heldBack_.end();) {
        int rc = WriteRow(*it);
        if (rc != SQLITE_OK) {
            ReportFailure(rc, Quoted(*it));
            return;
        }
        it = heldBack_.erase(it);
    }
    Log::Info("Saved data: writing to " + path_ + " works again; " + std::to_string(count) +
              " held-back changes saved");
}

void KeyValueStore::ReportFailure(int rc, std::string_view what) {
    if (!reportedFailures_.insert(rc & 0xff).second) return;
    // A read-only connection says only "readonly"; the reason it is read-only is what helps.
    const std::string reason =
        readOnly_ && !readOnlyCause_.empty()
            ? readOnlyCause_
            : sqlite3_errstr(rc) + std::string(", SQLite code ") + std::to_string(rc);
    Log::Error("Saved data file " + path_ + ": could not save " + std::string(what) + " (" +
               reason + "); the game keeps its values for this run and tries again at each change");
}

}  // namespace engine

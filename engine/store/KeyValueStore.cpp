// SPDX-License-Identifier: MIT
// The saved-data store's memory side and its write-through. The statements are prepared once
// per store and only ever take keys and values as bound parameters. A lone change is one
// statement in SQLite's autocommit mode, its own committed transaction, so a write is durable
// when Set returns; held-back changes go in together in one transaction, so a file that takes
// writes again goes from one state the game had to the latest in one step.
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
constexpr const char* kBeginSql = "BEGIN IMMEDIATE";
constexpr const char* kCommitSql = "COMMIT";
constexpr const char* kRollbackSql = "ROLLBACK";
// An exit message names this many changes at most, then how many more.
constexpr std::size_t kChangesNamed = 24;
constexpr const char* kNotKept = "; changes will not be kept after this run";

std::string Quoted(std::string_view key) {
    std::string s = "\"";  // built by appending: GCC 12 misreports "literal" + temporary
    s += key;
    s += '"';
    return s;
}

// Runs a statement that returns no rows; SQLITE_OK when it did.
int Step(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A FIFO or device found in the place of a companion file and moved out of the way.
void ReportMovedCompanions(const storefile::OpenResult& opened, const std::string& file) {
    if (opened.moved.empty()) return;
    Log::Error("Saved data: " + opened.moved + " (it held nothing the game wrote); the store " +
               file + " is kept");
}

std::string CodeText(int rc) {
    return sqlite3_errstr(rc) + std::string(", SQLite code ") + std::to_string(rc);
}
}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& dataDir) {
    const fs::path dir(dataDir);
    const fs::path file = dir / kFileName;
    const std::string name = file.string();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        const std::string cause = "its folder cannot be created: " + ec.message();
        Log::Error("Saved data folder " + dir.string() + " cannot be created (" + ec.message() +
                   ")" + kNotKept);
        return MemoryOnly(name, cause);
    }

    storefile::OpenResult opened = storefile::OpenFile(file);
    ReportMovedCompanions(opened, name);
    if (opened.health == Health::Good) {
        Log::Info("Saved data: " + std::to_string(opened.values.size()) + " values read from " +
                  name + (opened.readOnly ? " (read-only: " + opened.cause + ")" : ""));
        return std::unique_ptr<KeyValueStore>(new KeyValueStore(name, std::move(opened), true));
    }
    if (opened.health == Health::Unavailable) {
        Log::Error("Saved data file " + name + " cannot be used (" + opened.cause +
                   "); starting empty" + kNotKept);
        return MemoryOnly(name, opened.cause);
    }

    // Broken: keep the player's bytes under a new name, never write over them.
    const std::string problem = "Saved data file " + name + " is unusable (" + opened.cause + ")";
    std::string error;
    const std::string movedTo = storefile::MoveAside(file, error);
    if (movedTo.empty()) {
        Log::Error(problem + " and could not be moved aside (" + error + "); starting empty" +
                   kNotKept);
        return MemoryOnly(name, "it could not be moved aside: " + error);
    }
    if (!error.empty()) {
        Log::Error(problem + "; moved it aside to " + movedTo + ", but " + error +
                   "; starting empty" + kNotKept);
        return MemoryOnly(name, error);
    }
    storefile::OpenResult fresh = storefile::OpenFile(file);
    if (fresh.health != Health::Good || fresh.readOnly) {
        Log::Error(problem + "; moved it aside to " + movedTo +
                   ", but a new file cannot be made (" + fresh.cause + ")" + kNotKept);
        return MemoryOnly(name, "a new file cannot be made: " + fresh.cause);
    }
    Log::Error(problem + "; moved it aside to " + movedTo + " and started with empty saved data");
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(name, std::move(fresh), true));
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() { return MemoryOnly({}, {}); }

// A store that should have had a file and has none keeps the run's changes as held back, so the
// end of the run can say what was not saved.
std::unique_ptr<KeyValueStore> KeyValueStore::MemoryOnly(std::string path, std::string cause) {
    std::unique_ptr<KeyValueStore> store(
        new KeyValueStore(std::move(path), storefile::OpenMemory(), false));
    store->failureCause_ = std::move(cause);
    return store;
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

// A store dropped with changes held back says what they were (the program's own exit has
// tried and said so already).
KeyValueStore::~KeyValueStore() {
    if (!exitTried_) SaveBeforeExit(0);
    FinalizeStatements();
}

void KeyValueStore::PrepareStatements() {
    sqlite3* db = connection_.Get();
    prepareError_ = 0;
    if (!db) {
        prepareError_ = SQLITE_CANTOPEN;
        return;
    }
    // A frame never waits for another program's lock: a busy file is tried again later.
    sqlite3_busy_timeout(db, busyMs_);
    for (auto [sql, stmt] : {std::pair{kUpsertSql, &upsert_},
                             {kDeleteSql, &delete_},
                             {kDeleteAllSql, &deleteAll_},
                             {kBeginSql, &begin_},
                             {kCommitSql, &commit_},
                             {kRollbackSql, &rollback_}}) {
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK && prepareError_ == 0) prepareError_ = rc;
    }
}

void KeyValueStore::FinalizeStatements() {
    for (sqlite3_stmt** stmt : {&upsert_, &delete_, &deleteAll_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
}

// A store opened read-only may only have met a full disk or a folder that was briefly not
// writable: each try opens the file for writing again. Once that works, every key whose value
// in memory differs from the file is held back, so the file catches up with the run.
void KeyValueStore::TryWritable() {
    storefile::OpenResult reopened = storefile::OpenFile(path_, busyMs_);
    ReportMovedCompanions(reopened, path_);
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
        if (it == reopened.values.end() || !same(it->second, value)) HoldBack(key);
    }
    for (const auto& entry : reopened.values)
        if (values_.find(entry.first) == values_.end()) HoldBack(entry.first);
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
    Changed(key);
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
    Changed(key);
}

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Changed(key);
}

void KeyValueStore::DeleteAll() {
    values_.clear();
    if (path_.empty()) return;
    const bool waiting = HasHeldBack();
    heldBack_.clear();
    deleteAllHeldBack_ = true;
    if (!waiting) WriteHeldBack();
}

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool KeyValueStore::ChangesAreSaved() const { return persistent_ && upsert_ && !HasHeldBack(); }

void KeyValueStore::Put(std::string_view key, StoredValue value) {
    auto it = values_.find(key);
    if (it != values_.end())
        it->second = value;
    else
        values_.emplace(std::string(key), value);
}

void KeyValueStore::HoldBack(std::string_view key) {
    if (std::find(heldBack_.begin(), heldBack_.end(), key) == heldBack_.end())
        heldBack_.emplace_back(key);
}

void KeyValueStore::Changed(std::string_view key) {
    if (path_.empty()) return;  // lives in memory by design
    if (HasHeldBack()) {
        HoldBack(key);  // after the ones before it, at their next try
        return;
    }
    // The usual case: the one change, in its own transaction, with nothing kept aside.
    if (persistent_ && !readOnly_ && upsert_ && delete_) {
        const int rc = WriteRow(key);
        if (rc == SQLITE_OK) {
            if (logWrites_) LogCommitted(key);
            return;
        }
        HoldBack(key);
        Failed(rc);
        return;
    }
    HoldBack(key);
    WriteHeldBack();
}

// A line in the log is a promise that the value is in the file, which the crash tests hold the
// store to: written after the commit, one a change.
void KeyValueStore::LogCommitted(std::string_view key) const {
    auto it = values_.find(key);
    Log::Info("Saved data: committed " +
              ChangeText(key, it == values_.end() ? nullptr : &it->second));
}

void KeyValueStore::Failed(int rc) {
    nextTry_ = now_ + kRetrySeconds;
    ReportFailure(rc);
}

void KeyValueStore::RetryHeldBack(double nowSeconds) {
    now_ = nowSeconds;
    if (!HasHeldBack() || !persistent_ || nowSeconds < nextTry_) return;
    WriteHeldBack();
}

// The row for `key` brought in line with memory. Not logged: the caller logs once committed.
int KeyValueStore::WriteRow(std::string_view key) {
    // A default-constructed view has no data pointer, which SQLite would bind as NULL.
    const char* text = key.data() ? key.data() : "";
    const int length = static_cast<int>(key.size());
    sqlite3_stmt* stmt;
    auto it = values_.find(key);
    if (it == values_.end()) {
        stmt = delete_;
        sqlite3_bind_text(stmt, 1, text, length, SQLITE_STATIC);
    } else if (it->second.kind == StoredValue::Kind::Other ||
               (it->second.kind == StoredValue::Kind::Float && std::isnan(it->second.f))) {
        return SQLITE_OK;  // a row another tool wrote, or a NaN the file cannot keep
    } else {
        stmt = upsert_;
        sqlite3_bind_text(stmt, 1, text, length, SQLITE_STATIC);
        if (it->second.kind == StoredValue::Kind::Int)
            sqlite3_bind_int(stmt, 2, it->second.i);
        else
            sqlite3_bind_double(stmt, 2, it->second.f);
    }
    return Step(stmt);
}

std::string KeyValueStore::ChangeText(std::string_view key, const StoredValue* value) const {
    std::string text(key);
    if (!value) return text + " deleted";
    if (value->kind == StoredValue::Kind::Int) return text + " = " + std::to_string(value->i);
    char number[32];
    std::snprintf(number, sizeof number, " = %.9g", static_cast<double>(value->f));
    return text + number;
}

bool KeyValueStore::WriteHeldBack() {
    if (!persistent_) return false;  // the file was never opened; the open said why
    if (readOnly_) TryWritable();
    sqlite3* db = connection_.Get();
    int rc = prepareError_;
    if (upsert_ && delete_ && deleteAll_ && begin_ && commit_ && rollback_) {
        const bool together = deleteAllHeldBack_ || heldBack_.size() > 1;
        rc = together ? Step(begin_) : SQLITE_OK;
        if (rc == SQLITE_OK && deleteAllHeldBack_) rc = Step(deleteAll_);
        for (std::size_t i = 0; rc == SQLITE_OK && i < heldBack_.size(); ++i)
            rc = WriteRow(heldBack_[i]);
        if (rc == SQLITE_OK && together) rc = Step(commit_);
        // A failed statement may leave the transaction open (SQLite rolls some back itself).
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) Step(rollback_);
    }
    if (rc != SQLITE_OK) {
        Failed(rc);
        return false;
    }
    if (logWrites_) {
        if (deleteAllHeldBack_) Log::Info("Saved data: committed the deletion of all keys");
        for (const std::string& key : heldBack_) LogCommitted(key);
    }
    if (failing_)
        Log::Info("Saved data: writing to " + path_ + " works again; " +
                  std::to_string(heldBack_.size() + (deleteAllHeldBack_ ? 1 : 0)) +
                  " held-back changes saved");
    heldBack_.clear();
    deleteAllHeldBack_ = false;
    failing_ = false;
    return true;
}

bool KeyValueStore::SaveBeforeExit(int waitMs) {
    exitTried_ = true;
    if (!HasHeldBack()) return true;
    busyMs_ = waitMs;
    if (connection_) sqlite3_busy_timeout(connection_.Get(), busyMs_);
    const bool saved = WriteHeldBack();
    busyMs_ = 0;
    if (connection_) sqlite3_busy_timeout(connection_.Get(), 0);
    if (saved) return true;

    const std::size_t count = heldBack_.size() + (deleteAllHeldBack_ ? 1 : 0);
    std::string named = deleteAllHeldBack_ ? "every key deleted" : "";
    for (std::size_t i = 0; i < heldBack_.size() && i < kChangesNamed; ++i) {
        if (!named.empty()) named += ", ";
        auto it = values_.find(heldBack_[i]);
        named += ChangeText(heldBack_[i], it == values_.end() ? nullptr : &it->second);
    }
    if (heldBack_.size() > kChangesNamed)
        named += " and " + std::to_string(heldBack_.size() - kChangesNamed) + " more";
    Log::Error("Saved data file " + path_ + ": " + std::to_string(count) +
               (count == 1 ? " change" : " changes") + " of this run could not be saved (" +
               failureCause_ + ") and " + (count == 1 ? "is" : "are") + " lost: " + named);
    return false;
}

void KeyValueStore::ReportFailure(int rc) {
    failing_ = true;
    // A read-only connection says only "readonly"; the reason it is read-only is what helps.
    failureCause_ = readOnly_ && !readOnlyCause_.empty() ? readOnlyCause_ : CodeText(rc);
    if (!reportedFailures_.insert(rc & 0xff).second) return;
    const std::string what =
        heldBack_.size() == 1 && !deleteAllHeldBack_ ? Quoted(heldBack_.front())
        : heldBack_.empty()
            ? std::string("the deletion of all keys")
            : std::to_string(heldBack_.size() + (deleteAllHeldBack_ ? 1 : 0)) + " changes";
    Log::Error("Saved data file " + path_ + ": could not save " + what + " (" + failureCause_ +
               "); the game keeps its values for this run and tries again every second");
}

}  // namespace engine

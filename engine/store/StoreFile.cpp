// SPDX-License-Identifier: MIT
// Opening the saved-data file. A file is trusted only after SQLite's quick integrity check, a look
// at the prefs table's shape and a full read of its rows; anything less is reported as Broken with
// its cause so the caller can move the file aside instead of writing over it. A file that cannot
// be opened for writing is read through an immutable read-only connection so the player still
// gets their values for the run.
#include "engine/store/StoreFile.h"
#include "engine/store/StorePersist.h"

#include <sqlite3.h>

#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <vector>

namespace engine::storefile {
namespace fs = std::filesystem;

Connection::~Connection() { Close(); }

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        Close();
        db_ = other.db_;
        other.db_ = nullptr;
    }
    return *this;
}

void Connection::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

namespace {

// How a failed SQLite call is treated. Inaccessible failures get a second, read-only try.
enum class Verdict { Good, Broken, Unavailable, Inaccessible };

Verdict Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE: return Verdict::Good;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT: return Verdict::Unavailable;
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_AUTH:
        case SQLITE_FULL:
        case SQLITE_NOLFS:
        case SQLITE_PROTOCOL: return Verdict::Inaccessible;
        default:  // NOTADB, CORRUPT, and schema errors of a file that is not our store
            return Verdict::Broken;
    }
}

struct Attempt {
    Verdict verdict = Verdict::Good;
    std::string cause;
    Connection connection;
    ValueMap values;
    bool needsTable = false;
    bool readOnly = false;
};

std::string Describe(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (SQLite code " + std::to_string(rc) + ")";
}

bool Fail(Attempt& a, int rc) {
    a.verdict = Classify(rc);
    if (a.verdict == Verdict::Good) a.verdict = Verdict::Broken;
    a.cause = Describe(a.connection.Get(), rc);
    return false;
}

bool Reject(Attempt& a, std::string cause) {
    a.verdict = Verdict::Broken;
    a.cause = std::move(cause);
    return false;
}

// A prepared statement that finalizes itself.
class Query {
public:
    Query(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Query() { sqlite3_finalize(stmt_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    int Prepared() const { return rc_; }
    int Step() { return sqlite3_step(stmt_); }
    sqlite3_stmt* Get() const { return stmt_; }
    std::string Text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)))
                 : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

bool IEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool CheckIntegrity(Attempt& a) {
    Query q(a.connection.Get(), "PRAGMA quick_check(1)");
    if (q.Prepared() != SQLITE_OK) return Fail(a, q.Prepared());
    int rc = q.Step();
    if (rc != SQLITE_ROW) return Fail(a, rc);
    std::string verdict = q.Text(0);
    if (verdict != "ok") return Reject(a, "integrity check failed: " + verdict);
    return true;
}

// The table must be exactly prefs(key TEXT PRIMARY KEY, value). A database without it is a new
// store only when it holds nothing else at all.
bool CheckShape(Attempt& a) {
    sqlite3* db = a.connection.Get();
    {
        Query q(db, "SELECT type FROM sqlite_schema WHERE lower(name) = 'prefs'");
        if (q.Prepared() != SQLITE_OK) return Fail(a, q.Prepared());
        int rc = q.Step();
        if (rc == SQLITE_ROW) {
            if (q.Text(0) != "table")
                return Reject(a, "\"prefs\" is a " + q.Text(0) + ", not a table");
        } else if (rc == SQLITE_DONE) {
            Query others(db, "SELECT count(*) FROM sqlite_schema");
            if (others.Prepared() != SQLITE_OK) return Fail(a, others.Prepared());
            rc = others.Step();
            if (rc != SQLITE_ROW) return Fail(a, rc);
            if (sqlite3_column_int64(others.Get(), 0) != 0)
                return Reject(a, "the database holds other tables and no prefs table");
            a.needsTable = true;
            return true;
        } else {
            return Fail(a, rc);
        }
    }
    Query q(db, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid");
    if (q.Prepared() != SQLITE_OK) return Fail(a, q.Prepared());
    std::string shape;
    bool matches = true;
    int column = 0;
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) {
        std::string name = q.Text(0), type = q.Text(1);
        int pk = sqlite3_column_int(q.Get(), 2);
        if (!shape.empty()) shape += ", ";
        shape += name + (type.empty() ? "" : " " + type) + (pk ? " PRIMARY KEY" : "");
        if (column == 0)
            matches = matches && IEquals(name, "key") && IEquals(type, "TEXT") && pk == 1;
        else if (column == 1)
            matches = matches && IEquals(name, "value") && type.empty() && pk == 0;
        else
            matches = false;
        ++column;
    }
    if (rc != SQLITE_DONE) return Fail(a, rc);
    if (!matches || column != 2)
        return Reject(a, "table prefs has the columns (" + shape +
                             ") instead of (key TEXT PRIMARY KEY, value)");
    return true;
}

StoredValue ToValue(sqlite3_stmt* row, int col) {
    StoredValue v;
    switch (sqlite3_column_type(row, col)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 n = sqlite3_column_int64(row, col);
            if (n >= INT_MIN && n <= INT_MAX) {
                v.kind = StoredValue::Kind::Int;
                v.i = static_cast<int>(n);
            }
            break;
        }
        case SQLITE_FLOAT: {
            double d = sqlite3_column_double(row, col);
            if (!std::isfinite(d) || std::fabs(d) <= FLT_MAX) {
                v.kind = StoredValue::Kind::Float;
                v.f = static_cast<float>(d);
            }
            break;
        }
        default: break;  // text, blob or NULL: kept as Other
    }
    return v;
}

bool ReadRows(Attempt& a) {
    Query q(a.connection.Get(), "SELECT key, value FROM prefs");
    if (q.Prepared() != SQLITE_OK) return Fail(a, q.Prepared());
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) {
        if (sqlite3_column_type(q.Get(), 0) == SQLITE_NULL)
            continue;  // no key the game could ask for
        a.values.insert_or_assign(q.Text(0), ToValue(q.Get(), 1));
    }
    if (rc != SQLITE_DONE) return Fail(a, rc);
    return true;
}

bool Exec(Attempt& a, const char* sql) {
    int rc = sqlite3_exec(a.connection.Get(), sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK || Fail(a, rc);
}

// WAL keeps each commit to an append to one file; NORMAL syncs at checkpoints only, which keeps
// every committed write through a crash or kill of the process (a power cut may lose the last
// few, never the file). A small checkpoint threshold keeps the WAL of this tiny table small.
bool Prepare(Attempt& a) {
    return Exec(a, "PRAGMA journal_mode = WAL") && Exec(a, "PRAGMA synchronous = NORMAL") &&
           Exec(a, "PRAGMA wal_autocheckpoint = 64") &&
           Exec(a, "PRAGMA journal_size_limit = 262144") &&
           (!a.needsTable ||
            Exec(a, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)"));
}

Attempt Try(const std::string& name, int flags, bool writable, int busyMs) {
    Attempt a;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    a.connection = Connection(db);
    if (rc != SQLITE_OK) {
        Fail(a, db ? sqlite3_extended_errcode(db) : rc);
        a.connection.Close();
        return a;
    }
    sqlite3_extended_result_codes(db, 1);
    WatchCommits(db);
    // Closing the last connection normally checkpoints the WAL into the file and deletes it. Until
    // the file has proved sound that would write into a bad file (or drop its WAL) before it is
    // moved aside, so closing leaves both alone until then.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Another copy of the game holding a write lock is waited for briefly, never forever.
    sqlite3_busy_timeout(db, busyMs);
    a.readOnly = !writable || sqlite3_db_readonly(db, "main") == 1;
    bool ok = CheckIntegrity(a) && CheckShape(a) && (a.needsTable || ReadRows(a));
    if (ok && !a.readOnly) ok = Prepare(a);
    if (!ok) {
        a.connection.Close();
        return a;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return a;
}

std::string FileUri(const fs::path& path) {
    std::string uri = "file:";
    for (char c : fs::absolute(path).string()) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    return uri + "?mode=ro&immutable=1";
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

OpenResult Finish(Attempt&& a) {
    OpenResult r;
    switch (a.verdict) {
        case Verdict::Good: r.health = Health::Good; break;
        case Verdict::Unavailable: r.health = Health::Unavailable; break;
        default: r.health = Health::Broken; break;
    }
    r.cause = std::move(a.cause);
    r.connection = std::move(a.connection);
    r.values = std::move(a.values);
    r.readOnly = a.readOnly && r.health == Health::Good;
    return r;
}

// SQLite would open a FIFO and wait for ever for a writer, and a device or socket is no store
// either: anything but a plain file (or a folder, which SQLite itself refuses) in the place of
// the store or its companions is found before SQLite sees it. Empty when there is none.
std::string NotAPlainFile(const fs::path& p) {
    std::error_code ec;
    const fs::file_type type = fs::status(p, ec).type();
    const char* what = type == fs::file_type::fifo        ? "a FIFO"
                       : type == fs::file_type::socket    ? "a socket"
                       : type == fs::file_type::character ? "a character device"
                       : type == fs::file_type::block     ? "a block device"
                                                          : nullptr;
    return what ? p.filename().string() + " is " + what + ", not a file" : std::string();
}

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

// "<base>", else "<base>-2", "<base>-3"...: the first name in `folder` that neither it nor any
// of its companions holds.
fs::path FreeName(const fs::path& folder, const std::string& base) {
    for (int n = 1;; ++n) {
        fs::path target = folder / (n == 1 ? base : base + "-" + std::to_string(n));
        bool taken = Exists(target);
        for (const char* suffix : kCompanions) taken = taken || Exists(target.string() + suffix);
        if (!taken) return target;
    }
}

// A companion that is no file holds nothing SQLite wrote: it alone is moved out of the way and
// the store beside it is kept. False, with `why`, when one is there and cannot be moved.
bool MoveOddCompanions(const fs::path& path, std::string& moved, std::string& why) {
    for (const char* suffix : kCompanions) {
        const fs::path companion = path.string() + suffix;
        const std::string odd = NotAPlainFile(companion);
        if (odd.empty()) continue;
        const fs::path target =
            FreeName(path.parent_path(), companion.filename().string() + ".corrupt-" + Stamp());
        std::error_code ec;
        fs::rename(companion, target, ec);
        if (ec) {
            why = odd + " and cannot be moved aside (" + ec.message() + ")";
            return false;
        }
        if (!moved.empty()) moved += "; ";
        moved += odd + "; moved aside to " + target.filename().string();
    }
    return true;
}

}  // namespace

OpenResult OpenFile(const fs::path& path, int busyMs) {
    if (std::string odd = NotAPlainFile(path); !odd.empty()) {
        OpenResult r;
        r.health = Health::Broken;
        r.cause = std::move(odd);
        return r;
    }
    std::string moved, why;
    if (!MoveOddCompanions(path, moved, why)) {
        OpenResult r;
        r.health = Health::Unavailable;
        r.cause = std::move(why);
        return r;
    }
    auto finish = [&moved](Attempt&& a) {
        OpenResult r = Finish(std::move(a));
        r.moved = moved;
        return r;
    };
    bool existed = Exists(path);
    Attempt first = Try(path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, true, busyMs);
    if (first.verdict != Verdict::Inaccessible) return finish(std::move(first));
    if (!existed) {
        first.verdict = Verdict::Unavailable;
        first.cause = "could not create it: " + first.cause;
        return finish(std::move(first));
    }
    // Readable but not writable (read-only file or folder), or not readable at all.
    Attempt second = Try(FileUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, false, busyMs);
    if (second.verdict == Verdict::Inaccessible) {
        second.verdict = Verdict::Broken;
        second.cause = "cannot be read: " + first.cause;
    } else if (second.verdict == Verdict::Good) {
        second.cause = "it could not be opened for writing: " + first.cause;
    }
    return finish(std::move(second));
}

OpenResult OpenMemory() {
    Attempt a =
        Try(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY, true, 0);
    return Finish(std::move(a));
}

std::string MoveAside(const fs::path& path, std::string& error) {
    const fs::path target =
        FreeName(path.parent_path(), path.filename().string() + ".corrupt-" + Stamp());
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // The companions go along: a -wal left behind would be replayed into the fresh store.
    for (const char* suffix : kCompanions) {
        fs::path companion = path.string() + suffix;
        if (!Exists(companion)) continue;
        fs::rename(companion, target.string() + suffix, ec);
        if (ec)
            error = "its " + companion.filename().string() + " could not be moved: " + ec.message();
    }
    return target.filename().string();
}

}  // namespace engine::storefile

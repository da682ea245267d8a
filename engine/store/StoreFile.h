// SPDX-License-Identifier: MIT
// The file side of the saved-data store: opening prefs.sqlite, proving it is a sound store
// (integrity check, table shape, every row readable), loading its rows, and moving a bad file
// aside so nothing the player saved is ever overwritten. Used only by KeyValueStore.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;

namespace engine::storefile {

// One stored value as the store holds it in memory. `Other` marks a row whose value is neither
// a 32-bit integer nor a float (text, blob, NULL, out of range): the key exists, both reads give
// the default, and the row is left untouched in the file until the game writes that key.
struct StoredValue {
    enum class Kind : std::uint8_t { Int, Float, Other };
    Kind kind = Kind::Other;
    int i = 0;
    float f = 0.0f;
};

// Lookup by std::string_view without building a std::string.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const {
        return std::hash<std::string_view>{}(key);
    }
};
using ValueMap = std::unordered_map<std::string, StoredValue, KeyHash, std::equal_to<>>;

// Owns one SQLite connection; closing it checkpoints and removes the WAL of the last connection.
class Connection {
public:
    Connection() = default;
    explicit Connection(sqlite3* db) : db_(db) {}
    ~Connection();
    Connection(Connection&& other) noexcept : db_(other.db_) { other.db_ = nullptr; }
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* Get() const { return db_; }
    explicit operator bool() const { return db_ != nullptr; }
    void Close();

private:
    sqlite3* db_ = nullptr;
};

// What opening the file found.
enum class Health {
    Good,         // a sound store (possibly new and empty, possibly only readable)
    Broken,       // not a database, damaged, wrong shape or unreadable: move it aside
    Unavailable,  // cannot be used now but is not proven bad (busy, out of memory, folder not
                  // writable for a new file): leave it where it is
};

struct OpenResult {
    Health health = Health::Unavailable;
    std::string cause;      // why it is not Good, or why a Good one is only readable, for the log
    Connection connection;  // set when Good
    ValueMap values;        // the rows, when Good
    bool readOnly = false;  // Good, but only readable (read-only file or folder)
    std::string moved;      // "prefs.sqlite-journal is a FIFO, not a file; moved aside to ..."
};

// Opens the store file at `path`, creating it (in WAL mode, with the prefs table) when absent.
// Another program's lock on it is waited for up to `busyMs`; longer, it is Unavailable. A FIFO,
// socket or device in the place of its -wal, -shm or -journal companion (no file SQLite wrote)
// is moved aside on its own, as "<companion>.corrupt-YYYYMMDD-HHMMSS", and noted in `moved`;
// one that cannot be moved leaves the store Unavailable. The same in the place of the store
// itself makes it Broken.
OpenResult OpenFile(const std::filesystem::path& path, int busyMs = 1000);

// Opens an empty store that lives only in memory.
OpenResult OpenMemory();

// Moves `path` and its -wal, -shm and -journal companions to "<name>.corrupt-YYYYMMDD-HHMMSS"
// (local time, with "-2", "-3"... when that name is taken) in the same folder. Returns the new
// file name, or an empty string with `error` set when the main file could not be moved.
std::string MoveAside(const std::filesystem::path& path, std::string& error);

}  // namespace engine::storefile

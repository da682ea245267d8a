// SPDX-License-Identifier: MIT
// Helpers shared by the saved-data store tests: a temporary data folder, file bytes, a plain
// SQLite connection to look at the file the way an outside tool would, and running a check in a
// forked child (for kills and resource limits that must not touch the test process).
#pragma once

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace storetest {
namespace fs = std::filesystem;

// A fresh folder under the test temp dir, removed (with its permissions restored) at the end.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::path(testing::TempDir()) / "plovarn-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        for (auto& p : fs::recursive_directory_iterator(path_, ec))
            fs::permissions(p.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& Path() const { return path_; }
    std::string Dir() const { return path_.string(); }
    fs::path File() const { return path_ / "prefs.sqlite"; }

private:
    fs::path path_;
};

inline std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Files in `dir` whose names start with `prefix`, sorted.
inline std::vector<std::string> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The moved-aside store files (without their -wal/-shm companions).
inline std::vector<std::string> MovedAside(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& name : FilesStartingWith(dir, "prefs.sqlite.corrupt-")) {
        auto ends = [&](const std::string& s) {
            return name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
        };
        if (!ends("-wal") && !ends("-shm") && !ends("-journal")) names.push_back(name);
    }
    return names;
}

// A plain SQLite connection, as a tool like the sqlite3 shell would open the file.
class RawDb {
public:
    explicit RawDb(const fs::path& file, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
        if (sqlite3_open_v2(file.string().c_str(), &db_, flags, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "open";
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Leaves the -wal in place on close, as a killed process would.
    void KeepWalOnClose() { sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

    void Exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << err;
        sqlite3_free(err);
    }
    // Every row of a query, each column as text ("NULL" for NULL), columns joined by '|'.
    std::vector<std::string> Rows(const std::string& sql) {
        std::vector<std::string> rows;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return rows;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                if (c) row += '|';
                const unsigned char* t = sqlite3_column_text(stmt, c);
                row += t ? reinterpret_cast<const char*>(t) : "NULL";
            }
            rows.push_back(row);
        }
        sqlite3_finalize(stmt);
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
};

// Runs `body` in a forked child and returns its exit code (0 = all checks passed), or
// 128 + signal when it died of one.
inline int RunInChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Inside a child: a failed check prints where it failed and ends the child with its line number.
#define CHILD_CHECK(cond)                                                                 \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "child check failed at line %d: %s\n", __LINE__, #cond); \
            return __LINE__ % 250 + 1;                                                    \
        }                                                                                 \
    } while (0)

}  // namespace storetest

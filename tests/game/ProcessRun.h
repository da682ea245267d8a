// Running the real game program from a test: a fresh folder for its data and files, and one run
// of the program with its exit code and everything it printed.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace processrun {

namespace fs = std::filesystem;

// An empty folder of the system's temporary space, unique to this test process and `name`.
inline fs::path TempDir(const std::string& name) {
    fs::path p =
        fs::temp_directory_path() / ("plovarn-run-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

struct ProcessResult {
    int code = -1;  // the exit status; -1 when the program did not exit by itself
    std::string output;
};

// Runs the game with `args` (shell words) and waits for it; a run longer than `seconds` is ended.
inline ProcessResult RunGame(const std::string& args, int seconds = 300) {
    ProcessResult r;
    const std::string cmd =
        "timeout -s KILL " + std::to_string(seconds) + " " + PLOVARN_EXE + " " + args + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) && WEXITSTATUS(status) != 128 + 9 ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace processrun

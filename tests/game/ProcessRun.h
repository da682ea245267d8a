// SPDX-License-Identifier: MIT
// Running the real game program from a test: a fresh folder for its data and files, and one run
// of the program with its exit code and everything it printed.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// Runs a shell command, returning what it printed and its exit status (-1 when it was killed).
inline ProcessResult RunShell(const std::string& cmd) {
    ProcessResult r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) && WEXITSTATUS(status) != 128 + 9 ? WEXITSTATUS(status) : -1;
    return r;
}

// Runs the game with `args` (shell words) and waits for it; a run longer than `seconds` is ended.
inline ProcessResult RunGame(const std::string& args, int seconds = 300) {
    return RunShell("timeout -s KILL " + std::to_string(seconds) + " " + PLOVARN_EXE + " " + args +
                    " 2>&1");
}

// Starts the program with `args` (output to `log`) and returns its process id.
inline pid_t SpawnGame(const std::vector<std::string>& args, const fs::path& log) {
    pid_t pid = ::fork();
    if (pid != 0) return pid;
    FILE* out = std::freopen(log.c_str(), "w", stdout);
    if (out) ::dup2(::fileno(stdout), 2);
    std::vector<char*> argv;
    std::string exe = PLOVARN_EXE;
    argv.push_back(exe.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(exe.c_str(), argv.data());
    ::_exit(127);
}

struct SplitResult {
    int code = -1;    // as ProcessResult's
    std::string out;  // standard output
    std::string err;  // standard error
};

// As RunGame, with the two streams kept apart; `env` (shell words such as "DISPLAY=:9") goes in
// front of the program.
inline SplitResult RunGameSplit(const std::string& args, const std::string& env = "",
                                int seconds = 300) {
    const fs::path errFile = TempDir("stderr") / "err.txt";
    const ProcessResult run =
        RunShell("timeout -s KILL " + std::to_string(seconds) + " env " + env + " " + PLOVARN_EXE +
                 " " + args + " 2>" + errFile.string());
    SplitResult r{run.code, run.output, {}};
    std::ifstream err(errFile);
    r.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    fs::remove_all(errFile.parent_path());
    return r;
}

}  // namespace processrun

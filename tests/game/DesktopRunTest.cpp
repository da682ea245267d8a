// SPDX-License-Identifier: MIT
// The program as a desktop user and a packager meet it, run as a process: what goes to standard
// output and what to standard error, the exit statuses, a display that cannot be reached, one copy
// per data folder, the consent query switched off, and the pictures folder screenshots go to.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include "app/App.h"
#include "app/Modules.h"
#include "app/PicturesFolder.h"
#include "engine/store/DataFolderLock.h"
#include "engine/store/KeyValueStore.h"
#include "game/MainScript.h"
#include "tests/game/ProcessRun.h"

namespace fs = std::filesystem;

namespace {

using processrun::RunGameSplit;
using processrun::SpawnGame;
using processrun::TempDir;

int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Standard output holds only what was asked for (help, version, a demo's scores); diagnostics go
// to standard error with their prefixes, and a usage error gives its hint once.
TEST(DesktopRun, OutputAndDiagnosticsKeepToTheirStreamsWithTheirExitStatus) {
    const fs::path dir = TempDir("streams");
    const std::string data = " --data-dir " + dir.string();
    struct Case {
        const char* args;
        int code;
        const char* out;  // a regular expression the whole of standard output matches
        const char* err;  // one standard error contains
    } cases[] = {
        {"--frames ten", 2, "",
         "plovarn: --frames: 'ten' is not a whole number (see plovarn --help)\n"},
        {"-x", 2, "", "plovarn: unknown option '-x' (see plovarn --help)\n"},
        {"--version", 0, "plovarn 1\\.8\n", ""},
        {"-V", 0, "plovarn 1\\.8\n", ""},
        {"-h", 0, "Usage: plovarn \\[options\\]\n[^]*\nExit status:\n[^]*", ""},
        {"--headless --frames 5 --scene nowhere", 1, "", "KS Error: "},
        {"--headless --demo --scene start --frames 3", 0, "KS Debug: Best scores: [^\n]*\n",
         "KS Debug: OpenGL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const bool runs = std::string(c.args).find("--headless") != std::string::npos;
        const processrun::SplitResult r = RunGameSplit(c.args + (runs ? data : ""));
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_TRUE(std::regex_match(r.out, std::regex(c.out))) << r.out;
        if (*c.err) {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.err, "");
        }
        EXPECT_LE(Occurrences(r.err, "--help"), 1) << r.err;
    }
    fs::remove_all(dir);
}

// DISPLAY names a server that is not there: without --headless the run ends at once with the
// reason and status 1 (it used to run invisibly until killed); headless the same display is no
// matter.
TEST(DesktopRun, AnUnreachableDisplayEndsAWindowedRunWithStatusOne) {
    const std::string display = ":238";
    if (fs::exists("/tmp/.X11-unix/X238")) GTEST_SKIP() << "a display " << display << " exists";
    const fs::path dir = TempDir("display");
    const std::string env = "-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=" + display;
    const processrun::SplitResult windowed =
        RunGameSplit("--frames 60 --data-dir " + dir.string(), env, 60);
    EXPECT_EQ(windowed.code, 1) << windowed.err;
    EXPECT_NE(windowed.err.find("KS Error: no display could be reached (DISPLAY=:238, "
                                "WAYLAND_DISPLAY unset), so no window can open"),
              std::string::npos)
        << windowed.err;
    EXPECT_NE(windowed.err.find("--headless runs without one"), std::string::npos);
    EXPECT_EQ(windowed.out, "");

    const processrun::SplitResult headless =
        RunGameSplit("--headless --scene start --frames 2 --data-dir " + dir.string(), env, 60);
    EXPECT_EQ(headless.code, 0) << headless.err;
    fs::remove_all(dir);
}

// The value each --log-saves line acknowledged last, by key.
std::map<std::string, int> LastAcknowledged(const std::string& log) {
    std::map<std::string, int> last;
    const std::regex line("Saved data: committed (\\w+) = (-?\\d+)\n");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator();
         ++it)
        last[(*it)[1]] = std::stoi((*it)[2]);
    return last;
}

// A first copy plays a demo; a second started on the same data folder says the game is already
// running, names the first, touches nothing and ends with status 1; the first plays on, and when
// it ends every value it acknowledged is in the file. Then the folder is free again.
TEST(DesktopRun, ASecondCopyOnTheSameDataFolderEndsAndTheFirstPlaysOn) {
    const fs::path dir = TempDir("two-copies");
    const fs::path log = dir / "first.log";
    const pid_t first = SpawnGame({"--headless", "--demo", "--log-saves", "--size", "90x160",
                                   "--consent-url", "off", "--data-dir", dir.string()},
                                  log);
    ASSERT_GT(first, 0);
    // Waits (in wall time, for another process) until the first has taken the folder and saved
    // something of its play.
    auto playedOnTo = [&](int putts) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(3);
        while (std::chrono::steady_clock::now() < until) {
            const auto acknowledged = LastAcknowledged(ReadText(log));
            if (auto it = acknowledged.find("totalPutts");
                it != acknowledged.end() && it->second >= putts)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    };
    ASSERT_TRUE(playedOnTo(1)) << ReadText(log);
    const int puttsBefore = LastAcknowledged(ReadText(log))["totalPutts"];

    const processrun::SplitResult second =
        RunGameSplit("--headless --demo --frames 600 --consent-url off --data-dir " + dir.string());
    EXPECT_EQ(second.code, 1);
    EXPECT_NE(second.err.find("KS Error: the game is already running (process " +
                              std::to_string(first) + ") on the data folder " + dir.string()),
              std::string::npos)
        << second.err;
    EXPECT_EQ(second.out, "") << "no scores of its own";

    EXPECT_TRUE(playedOnTo(puttsBefore + 1)) << "the first copy plays on";
    ::kill(first, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string firstLog = ReadText(log);
    auto store = engine::KeyValueStore::Open(dir.string());
    for (const auto& [key, value] : LastAcknowledged(firstLog))
        EXPECT_EQ(store->GetInt(key), value) << key;
    store.reset();

    const processrun::SplitResult after =
        RunGameSplit("--headless --scene start --frames 2 --data-dir " + dir.string());
    EXPECT_EQ(after.code, 0) << after.err;
    fs::remove_all(dir);
}

TEST(DataFolderLock, OneHolderAtATimeUntilItLetsGo) {
    const fs::path dir = TempDir("lock") / "not-yet-made";
    engine::DataFolderLock first = engine::DataFolderLock::Acquire(dir.string());
    ASSERT_EQ(first.state(), engine::DataFolderLock::State::Held) << first.message();
    // Another open file is another holder, even in the same process.
    engine::DataFolderLock second = engine::DataFolderLock::Acquire(dir.string());
    EXPECT_EQ(second.state(), engine::DataFolderLock::State::Busy);
    EXPECT_EQ(second.message(), "the game is already running (process " +
                                    std::to_string(::getpid()) + ") on the data folder " +
                                    dir.string());
    engine::DataFolderLock moved = std::move(first);
    EXPECT_EQ(engine::DataFolderLock::Acquire(dir.string()).state(),
              engine::DataFolderLock::State::Busy)
        << "a moved lock still holds";
    moved.Release();
    EXPECT_EQ(engine::DataFolderLock::Acquire(dir.string()).state(),
              engine::DataFolderLock::State::Held);

    // A lock file that cannot be opened leaves the run unlocked, and says so.
    const fs::path blocked = TempDir("lock-blocked");
    fs::create_directories(blocked / engine::DataFolderLock::kFileName);
    engine::DataFolderLock none = engine::DataFolderLock::Acquire(blocked.string());
    EXPECT_EQ(none.state(), engine::DataFolderLock::State::Unavailable);
    EXPECT_NE(none.message().find("no lock on the data folder"), std::string::npos);
    fs::remove_all(dir.parent_path());
    fs::remove_all(blocked);
}

// Sets an environment variable (or unsets it, for nullptr) for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ConsentSetting, TheOptionWinsOverTheVariableAndOffSendsNothing) {
    const std::string kDefault = MainScript::CONSENT_URL_DEFAULT;
    struct Case {
        const char* option;  // --consent-url
        const char* env;     // PLOVARN_CONSENT_URL
        std::string base;    // empty: no query at all
    } cases[] = {
        {nullptr, nullptr, kDefault},
        {nullptr, "http://127.0.0.1:9/", "http://127.0.0.1:9"},
        {nullptr, "off", ""},
        {nullptr, "ftp://nowhere", kDefault},
        {"off", "http://127.0.0.1:9", ""},
        {"https://consent.test", "off", "https://consent.test"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option ? c.option : "-") + " / " + (c.env ? c.env : "-"));
        std::vector<std::string_view> args;
        if (c.option) args = {"--consent-url", c.option};
        const app::CommandLineResult parsed = app::ParseArguments(args);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        ScopedEnv env("PLOVARN_CONSENT_URL", c.env);
        app::ModuleContext m;
        m.options = &parsed.options;
        MainScript::consentBaseUrl = "unset";
        app::ConfigureGame(m);
        EXPECT_EQ(MainScript::consentBaseUrl, c.base);
    }
    MainScript::consentBaseUrl = kDefault;
}

TEST(PicturesFolder, ReadFromUserDirsAsXdgUserDirReadsIt) {
    struct Case {
        const char* text;
        const char* folder;
    } cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/h/Bilder"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"/srv/pics\"", "/srv/pics"},
        {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/h/B"},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", "/h"},
        {"#XDG_PICTURES_DIR=\"$HOME/Off\"\n", ""},
        {"XDG_PICTURES_DIR=relative/pics\n", ""},
        {"XDG_PICTURES_DIR=\"pics\"\n", ""},
        {"XDG_PICTURES_DIR=\"$HOME/unterminated\n", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::PicturesFolderFromUserDirs(c.text, "/h"), c.folder) << c.text;
}

// F12's screenshots go where the desktop's pictures folder is: user-dirs.dirs first, then the
// variable, then ~/Pictures; one that does not exist leaves them in the data folder.
TEST(PicturesFolder, PlayerScreenshotsGoThereElseToTheDataFolder) {
    const fs::path dir = TempDir("pictures");
    const fs::path home = dir / "home";
    fs::create_directories(home / ".config");
    fs::create_directories(home / "Bilder");
    fs::create_directories(home / "Pictures");
    fs::create_directories(dir / "xdg");
    ScopedEnv homeEnv("HOME", home.c_str());
    ScopedEnv configEnv("XDG_CONFIG_HOME", nullptr);
    ScopedEnv picturesEnv("XDG_PICTURES_DIR", (dir / "xdg").c_str());
    auto folder = [&] {
        return fs::path(app::PlayerScreenshotPath((dir / "data").string())).parent_path();
    };
    std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(folder(), home / "Bilder");
    const fs::path p = app::PlayerScreenshotPath((dir / "data").string());
    EXPECT_TRUE(p.filename().string().starts_with("plovarn-"));
    EXPECT_EQ(p.extension(), ".png");
    fs::remove(home / ".config" / "user-dirs.dirs");
    EXPECT_EQ(folder(), dir / "xdg");
    unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(folder(), home / "Pictures");
    fs::remove_all(home / "Pictures");
    EXPECT_EQ(folder(), dir / "data");
    fs::remove_all(dir);
}

}  // namespace

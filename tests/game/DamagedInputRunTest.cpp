// SPDX-License-Identifier: MIT
// The real program given damaged content and hostile input: a broken font or sound leaves the
// game running and says so; a broken scene, an input that is no script and a screenshot that
// cannot be written end the run with a clear message and a failing exit code; a FIFO where the
// saved data should be does not hold up the start.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "tests/game/ProcessRun.h"
#include "tests/support/LocalHttpServer.h"

namespace {

namespace fs = std::filesystem;
using processrun::ProcessResult;
using processrun::RunGame;
using processrun::TempDir;

void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// A copy of the game's content that links to the real files, so single ones can be replaced.
fs::path LinkedAssets(const fs::path& dir) {
    const fs::path assets = dir / "assets";
    for (const auto& e : fs::recursive_directory_iterator(PLOVARN_TEST_ASSETS)) {
        const fs::path to = assets / fs::relative(e.path(), PLOVARN_TEST_ASSETS);
        if (e.is_directory())
            fs::create_directories(to);
        else
            fs::create_symlink(e.path(), to);
    }
    return assets;
}

void Replace(const fs::path& file, const std::string& bytes) {
    fs::remove(file);
    Write(file, bytes);
}

const std::string kSmall = " --headless --size 180x320 ";

TEST(DamagedInput, ABrokenFontAndSoundLeaveTheGameRunningAndAreNamed) {
    const fs::path dir = TempDir("broken-assets");
    const fs::path assets = LinkedAssets(dir);
    const fs::path font = assets / "Fonts" / "DejaVuSans-Bold.ttf";
    std::string head(4096, '\0');
    std::ifstream(fs::read_symlink(font), std::ios::binary).read(head.data(), head.size());
    Replace(font, head);  // the first 4 KiB of the real font
    Replace(assets / "Resources" / "Sounds" / "strike.wav",
            std::string("RIFF\x10\0\0\0WAVEfmt \xff\xff\xff\xff", 20));
    // The game scene's sounds load once the loader has handed over, about 6 s in.
    const ProcessResult r = RunGame(
        kSmall + "--frames 420 --play ten-shots --assets " + assets.string() +
        " --consent-url http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) +
        " --data-dir " + (dir / "data").string() + " --screenshot " + (dir / "shot.png").string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(
        r.output.find("KS Error: Font file \"" + font.string() + "\" is cut short or damaged"),
        std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("text will not be drawn"), std::string::npos);
    EXPECT_NE(r.output.find("audio clip \"Sounds/strike\" could not be read"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("past the end of the file; it plays nothing"), std::string::npos)
        << r.output;
    EXPECT_TRUE(fs::exists(dir / "shot.png"));
    EXPECT_EQ(engine::KeyValueStore::Open((dir / "data").string())->GetInt("startupCounter"), 1);
    fs::remove_all(dir);
}

TEST(DamagedInput, ABrokenSceneEndsTheRunNamingTheFileAndTheFault) {
    const fs::path dir = TempDir("broken-scene");
    const fs::path assets = LinkedAssets(dir);
    struct {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"a number beyond a double", R"({"comment": 1e400, "objects": []})",
         "not usable JSON: 'number overflow"},
        {"nesting 20,000 deep", std::string(20000, '[') + std::string(20000, ']'),
         "nest more than 512 deep"},
        {"binary bytes",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         "not valid JSON at byte 1, near '\\x7fELF\\x02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(assets / "scenes" / "broken.json", c.text);
        const ProcessResult r = RunGame(kSmall + "--frames 5 --scene broken --assets " +
                                        assets.string() + " --data-dir " + (dir / "data").string());
        EXPECT_EQ(r.code, 1) << r.output;
        EXPECT_NE(r.output.find("broken.json: "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_LT(r.output.size(), 4000u);
    }
    fs::remove_all(dir);
}

TEST(DamagedInput, InputThatIsNoScriptOrAnUnwritableScreenshotFailsTheRun) {
    const fs::path dir = TempDir("bad-files");
    fs::create_directories(dir / "folder.input");
    std::ofstream(dir / "window.input") << "# a recording's header\noption --fullscreen\n";
    std::ofstream(dir / "seed.input") << "0 tap 5 5\noption --seed=ten\n";
    const std::string data = " --data-dir " + (dir / "data").string();
    struct {
        const char* what;
        std::string args;
        int code;
        std::string says;
    } cases[] = {
        {"a device without end", "--frames 5 --input /dev/zero", 2,
         "/dev/zero: the input script is larger than 16 MiB"},
        {"a folder", "--frames 5 --input " + (dir / "folder.input").string(), 2,
         (dir / "folder.input").string() + ": the input script is a folder, not a file"},
        {"an option a script does not set", "--frames 5 --input " + (dir / "window.input").string(),
         2, (dir / "window.input").string() + ":2: option --fullscreen is not one a script sets"},
        {"a script's option with a bad value",
         "--frames 5 --input " + (dir / "seed.input").string(), 2,
         (dir / "seed.input").string() + ":2: --seed: 'ten' is not a whole number"},
        {"a recording into a missing folder", "--frames 5 --record /nonexistent/folder/run.input",
         2, "--record /nonexistent/folder/run.input: cannot be written: No such file or directory"},
        {"a screenshot into a missing folder",
         "--frames 5 --screenshot /nonexistent/folder/shot.png", 3, "/nonexistent/folder/shot.png"},
        {"a screenshot onto a device that is always full", "--frames 5 --screenshot /dev/full", 3,
         "cannot write /dev/full (it is a character device, not a file)"},
        {"a screenshot onto a file of the kernel's", "--frames 5 --screenshot /proc/version", 3,
         "cannot write /proc/version (creating version.partial: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProcessResult r = RunGame(kSmall + c.args + data);
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
    fs::remove_all(dir);
}

TEST(DamagedInput, AFifoWhereTheSavedDataShouldBeDoesNotHoldUpTheStart) {
    const fs::path dir = TempDir("fifo");
    ASSERT_EQ(mkfifo((dir / "prefs.sqlite").c_str(), 0600), 0);
    // Straight into the game scene, which counts the start in the saved data.
    const ProcessResult r = RunGame(
        kSmall + "--frames 5 --scene main --data-dir " + dir.string() +
            " --consent-url http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()),
        60);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("prefs.sqlite is a FIFO, not a file"), std::string::npos) << r.output;
    EXPECT_EQ(engine::KeyValueStore::Open(dir.string())->GetInt("startupCounter"), 1);
    fs::remove_all(dir);
}

// Another program holds the saved data locked for writing from before the start to after the
// end: the run goes on at its pace, and its end names the changes that could not be saved and
// fails, instead of dropping them with a clean exit.
TEST(DamagedInput, AStoreLockedForTheWholeRunNamesItsUnsavedChangesAndFails) {
    const fs::path dir = TempDir("locked");
    engine::KeyValueStore::Open(dir.string())->SetInt("tutorialShown", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const ProcessResult r =
        RunGame(kSmall + "--frames 200 --scene main --data-dir " + dir.string() +
                " --consent-url http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(r.code, 5) << r.output;
    EXPECT_NE(r.output.find("could not save \"startupCounter\" (database is locked"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("of this run could not be saved (database is locked"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("is lost: startupCounter = 1"), std::string::npos) << r.output;
    auto store = engine::KeyValueStore::Open(dir.string());
    EXPECT_FALSE(store->HasKey("startupCounter"));
    EXPECT_EQ(store->GetInt("tutorialShown"), 1);
    fs::remove_all(dir);
}

}  // namespace

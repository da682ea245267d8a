// SPDX-License-Identifier: MIT
// Same seed and input, same run: a headless game drawn on every frame and the same game drawn
// only for its last picture must play out alike, however differently fast they go. The music is
// cut short so that tracks end (and the playlist draws its next one from the shared random
// numbers) many times within the run.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "tests/game/ProcessRun.h"
#include "tests/support/LocalHttpServer.h"

namespace fs = std::filesystem;

namespace {

using processrun::RunGame;
using processrun::TempDir;

void WriteLe(std::ofstream& f, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A quiet mono 16-bit WAV of `seconds`.
void WriteTrack(const fs::path& file, double seconds) {
    const uint32_t rate = 8000, frames = static_cast<uint32_t>(seconds * rate), bytes = frames * 2;
    std::ofstream f(file, std::ios::binary);
    f.write("RIFF", 4);
    WriteLe(f, 36 + bytes, 4);
    f.write("WAVEfmt ", 8);
    WriteLe(f, 16, 4);
    WriteLe(f, 1, 2);  // PCM
    WriteLe(f, 1, 2);  // mono
    WriteLe(f, rate, 4);
    WriteLe(f, rate * 2, 4);
    WriteLe(f, 2, 2);
    WriteLe(f, 16, 2);
    f.write("data", 4);
    WriteLe(f, bytes, 4);
    for (uint32_t i = 0; i < frames; ++i) WriteLe(f, (i / 20) % 2 ? 300 : 65236, 2);
}

// The game's content with its music tracks replaced by short ones.
fs::path AssetsWithShortMusic(const fs::path& at) {
    const fs::path real = PLOVARN_TEST_ASSETS;
    fs::create_directories(at / "Resources" / "Music");
    for (const auto& e : fs::directory_iterator(real))
        if (e.path().filename() != "Resources")
            fs::create_directory_symlink(e.path(), at / e.path().filename());
    for (const auto& e : fs::directory_iterator(real / "Resources"))
        if (e.path().filename() != "Music")
            fs::create_directory_symlink(e.path(), at / "Resources" / e.path().filename());
    for (const auto& e : fs::directory_iterator(real / "Resources" / "Music"))
        WriteTrack(at / "Resources" / "Music" / e.path().stem().concat(".wav"), 1.5);
    return at;
}

std::string Bytes(const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::string StoreDump(const fs::path& dir) {
    auto store = engine::KeyValueStore::Open(dir.string());
    std::string out;
    for (const std::string& key : store->Keys())
        out += key + "=" + std::to_string(store->GetInt(key)) + "/" +
               std::to_string(store->GetFloat(key)) + "\n";
    return out;
}

TEST(RepeatableRun, DrawnOrNotTheSameSeedPlaysTheSameGame) {
    fs::path dir = TempDir("run");
    fs::path assets = AssetsWithShortMusic(dir / "assets");
    // Ten seconds of the loader and the first-loading overlay, then ten of play (a seed whose
    // demo holes putts and misses one); the consent query fails at once, as with no network,
    // whatever network the machine has.
    const std::string common =
        "--headless --demo --seed 3 --frames 1200 --size 144x256 --assets " + assets.string() +
        " --consent-url http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort());
    for (const char* kind : {"drawn", "undrawn"}) {
        fs::create_directories(dir / kind);
        std::string args = common + " --data-dir " + (dir / kind).string() + " --screenshot " +
                           (dir / kind / "last.png").string();
        if (std::string(kind) == "drawn") args += " --draw-all";
        const processrun::ProcessResult run = RunGame(args);
        ASSERT_EQ(run.code, 0) << kind << ":\n" << run.output;
    }
    std::string drawn = StoreDump(dir / "drawn"), undrawn = StoreDump(dir / "undrawn");
    EXPECT_NE(drawn.find("totalPutts="), std::string::npos) << "the demo played:\n" << drawn;
    EXPECT_EQ(drawn, undrawn);
    std::string a = Bytes(dir / "drawn" / "last.png"), b = Bytes(dir / "undrawn" / "last.png");
    EXPECT_GT(a.size(), 1000u);
    EXPECT_TRUE(a == b) << "the last pictures differ";
    fs::remove_all(dir);
}

// The seed a run logged ("Random seed: N"), or "" when it logged none.
std::string LoggedSeed(const std::string& log) {
    const std::string mark = "Random seed: ";
    const size_t at = log.find(mark);
    if (at == std::string::npos) return "";
    const size_t from = at + mark.size();
    return log.substr(from, log.find_first_not_of("0123456789", from) - from);
}

// Without --seed every launch draws a new course: three launches on one data folder open their
// first shot on three different tilts, each naming its seed, and the first seed given back with
// --seed opens on that launch's tilt again, to the pixel.
TEST(RepeatableRun, EachLaunchDrawsANewSeedThatPlaysAgain) {
    const fs::path dir = TempDir("seeds");
    std::ofstream(dir / "returning.input") << "saved tutorialShown int 1\n";
    auto launch = [&](const fs::path& data, const fs::path& picture, const std::string& extra) {
        return RunGame("--headless --play ten-shots --frames 900 --size 144x256 --data-dir '" +
                       data.string() + "' --input '" + (dir / "returning.input").string() +
                       "' --screenshot '" + picture.string() + "' --consent-url http://127.0.0.1:" +
                       std::to_string(LocalHttpServer::ClosedPort()) + extra);
    };
    std::vector<std::string> seeds, pictures;
    for (int i = 0; i < 3; ++i) {
        const fs::path picture = dir / ("first-" + std::to_string(i) + ".png");
        const processrun::ProcessResult run = launch(dir / "data", picture, "");
        ASSERT_EQ(run.code, 0) << run.output;
        seeds.push_back(LoggedSeed(run.output));
        ASSERT_FALSE(seeds.back().empty()) << "no seed logged:\n" << run.output;
        pictures.push_back(Bytes(picture));
        ASSERT_GT(pictures.back().size(), 1000u);
    }
    EXPECT_TRUE(seeds[0] != seeds[1] && seeds[1] != seeds[2] && seeds[0] != seeds[2])
        << seeds[0] << " " << seeds[1] << " " << seeds[2];
    EXPECT_TRUE(pictures[0] != pictures[1] && pictures[1] != pictures[2] &&
                pictures[0] != pictures[2])
        << "two launches opened on the same tilt";

    const fs::path again = dir / "again.png";
    const processrun::ProcessResult run = launch(dir / "fresh", again, " --seed " + seeds[0]);
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(LoggedSeed(run.output), seeds[0]);
    EXPECT_TRUE(Bytes(again) == pictures[0]) << "--seed " << seeds[0] << " opened on another tilt";
    fs::remove_all(dir);
}

// A consent server that says consent is to be asked: every run on the fixed clock has its reply
// before the first-loading overlay's decision and shows the consent notice, however the server's
// answer and the run's frames fall in wall time; so does a server slower than the run's 4 s of
// frames take to go by. The player's click on the notice's button finds it shown.
TEST(RepeatableRun, WithAConsentServerEveryRunShowsTheConsentNotice) {
    fs::path dir = TempDir("consent");
    {
        std::ofstream s(dir / "start.input");
        s << "250 click FirstLoadingParent/CanvasFirstLoading/ConsentGroup/StartBtn\n";
    }
    const std::vector<LocalHttpServer::Reply> replies = {
        LocalHttpServer::Reply(200, "true"),
        LocalHttpServer::Reply(200, "true").After(std::chrono::milliseconds(400))};
    for (const LocalHttpServer::Reply& reply : replies) {
        LocalHttpServer consent(reply);
        const int runs = reply.delay.count() == 0 ? 12 : 2;
        for (int run = 0; run < runs; ++run) {
            SCOPED_TRACE("run " + std::to_string(run) + ", answered after " +
                         std::to_string(reply.delay.count()) + " ms");
            const fs::path data =
                dir / ("data-" + std::to_string(reply.delay.count()) + "-" + std::to_string(run));
            const processrun::ProcessResult r = RunGame(
                "--headless --scene main --frames 260 --size 144x256 --seed 5 "
                "--data-dir " +
                data.string() + " --consent-url " + consent.BaseUrl() + " --input " +
                (dir / "start.input").string());
            EXPECT_EQ(r.code, 0) << r.output;
            EXPECT_EQ(engine::KeyValueStore::Open(data.string())->GetInt("gdprConsentDone"), 1)
                << r.output;
        }
        EXPECT_EQ(consent.Requests().size(), static_cast<size_t>(runs));
    }
    fs::remove_all(dir);
}

}  // namespace

// SPDX-License-Identifier: MIT
// Crash safety, proven on the real program: the game plays by itself and saves its scores and
// statistics, logging each value once it is committed; it is killed with SIGKILL at a random
// moment, again and again. After every kill the saved data must open without a complaint, move
// nothing aside, and hold every value the log had acknowledged (or a later one: counters and
// best scores only grow). PLOVARN_KILLS sets the number of kills (scripts/soak runs hundreds),
// PLOVARN_KILL_SEED the random moments; the seed used is printed so a failure can be replayed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/game/ProcessRun.h"
#include "tests/support/LocalHttpServer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// The game, started with its output on a pipe.
class GameProcess {
public:
    GameProcess(const fs::path& dataDir, unsigned seed) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 1);
            dup2(fds[1], 2);
            close(fds[0]);
            close(fds[1]);
            const std::string data = dataDir.string(), seedText = std::to_string(seed);
            // The consent query goes nowhere, as with no network.
            const std::string consent =
                "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort());
            execl(PLOVARN_EXE, PLOVARN_EXE, "--headless", "--demo", "--log-saves", "--size",
                  "90x160", "--data-dir", data.c_str(), "--seed", seedText.c_str(), "--consent-url",
                  consent.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        out_ = fds[0];
    }
    ~GameProcess() {
        if (pid_ > 0) Kill();
        if (out_ >= 0) close(out_);
    }

    // Reads what the game prints until `until`; false once its output has ended.
    bool ReadUntil(Clock::time_point until) {
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0) return true;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            char buf[8192];
            const ssize_t n = read(out_, buf, sizeof buf);
            if (n <= 0) return false;
            output_.append(buf, static_cast<size_t>(n));
        }
    }
    // SIGKILL, then everything the game printed before it died.
    int Kill() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        char buf[8192];
        ssize_t n;
        while ((n = read(out_, buf, sizeof buf)) > 0) output_.append(buf, static_cast<size_t>(n));
        return status;
    }
    const std::string& Output() const { return output_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string output_;
};

// Every "Saved data: committed KEY = VALUE" line of whole lines, the last value of each key.
std::map<std::string, int> Acknowledged(const std::string& output, int& lines) {
    static const std::string kMark = "KS Debug: Saved data: committed ";
    std::map<std::string, int> acked;
    size_t at = 0;
    for (size_t end; (end = output.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = output.substr(at, end - at);
        if (line.rfind(kMark, 0) != 0) continue;
        const size_t eq = line.find(" = ", kMark.size());
        if (eq == std::string::npos) continue;
        acked[line.substr(kMark.size(), eq - kMark.size())] = std::atoi(line.c_str() + eq + 3);
        ++lines;
    }
    return acked;
}

TEST(KillTest, EveryAcknowledgedSaveSurvivesSigkillAtRandomMoments) {
    const int kills = EnvInt("PLOVARN_KILLS", 20);
    const unsigned seed = static_cast<unsigned>(
        EnvInt("PLOVARN_KILL_SEED", static_cast<int>(std::random_device{}())));
    RecordProperty("seed", std::to_string(seed));
    std::printf("kill test: %d kills, PLOVARN_KILL_SEED=%u\n", kills, seed);
    std::mt19937 random(seed);
    const fs::path dir = processrun::TempDir("kill");
    // A returning player, so play (and saving scores) starts without the tutorial.
    engine::KeyValueStore::Open(dir.string())->SetInt("tutorialShown", 1);
    std::map<std::string, int> expected{
        {"tutorialShown", 1}};                    // the last value acknowledged, per key
    int acknowledgedLines = 0, killsMidGame = 0;  // kills after a saved statistic
    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k + 1) + " of " + std::to_string(kills));
        GameProcess game(dir, random());
        // Anywhere from the opening of the store to a few shots into play.
        game.ReadUntil(Clock::now() + std::chrono::milliseconds(100 + random() % 7900));
        const int status = game.Kill();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the game ended by itself:\n"
            << game.Output();
        int lines = 0;
        for (const auto& [key, value] : Acknowledged(game.Output(), lines)) expected[key] = value;
        acknowledgedLines += lines;
        if (game.Output().find("committed total") != std::string::npos) ++killsMidGame;

        engine::LogCapture log;
        auto store = engine::KeyValueStore::Open(dir.string());
        ASSERT_EQ(log.Count("KS Error"), 0) << log.Lines().front();
        for (const auto& [key, value] : expected) {
            ASSERT_TRUE(store->HasKey(key)) << key << " was acknowledged and is gone";
            EXPECT_GE(store->GetInt(key), value) << key << " lost its acknowledged value";
        }
        for (const auto& e : fs::directory_iterator(dir))
            ASSERT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos)
                << e.path();
    }
    std::printf("kill test: %d values acknowledged, %d kills after play had saved statistics\n",
                acknowledgedLines, killsMidGame);
    EXPECT_GE(killsMidGame, 1) << "no kill landed after the game had saved its statistics";
    EXPECT_GE(expected["startupCounter"], 1);
    fs::remove_all(dir);
}

}  // namespace

// SPDX-License-Identifier: MIT
// Every clip the build writes, written the way the build writes it (into a temporary Resources
// folder) and read back: valid files of the promised form, length and level, with no clipping
// and no click at either end, identical from run to run; the music, as Ogg Vorbis, a fraction of
// its WAV size and the synthesiser's samples to within the codec's error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/soundgen/ClipFiles.h"
#include "tests/soundgen/SignalMeasures.h"
#include "tools/soundgen/Catalogue.h"
#include "tools/soundgen/Mastering.h"
#include "tools/soundgen/Music.h"
#include "tools/soundgen/Wav.h"

namespace soundgen {
namespace {

struct ClipPromise {
    const char* path;
    int sampleRate;
    double minSec, maxSec;
    double minPeakDb, maxPeakDb;  // effects under the loudness ceiling, music near -9 dBFS
    double minRmsDb;              // clearly not silent
};

const ClipPromise kPromises[] = {
    {"Sounds/strike.wav", 44100, 0.06, 0.12, -20.0, -0.99, -35.0},
    {"Sounds/throw.wav", 44100, 0.2, 0.32, -20.0, -0.99, -35.0},
    {"Sounds/ballPot1.wav", 44100, 0.4, 0.6, -20.0, -0.99, -35.0},
    {"Sounds/ballPot2.wav", 44100, 0.4, 0.6, -20.0, -0.99, -35.0},
    {"Sounds/ballPot3.wav", 44100, 0.4, 0.6, -20.0, -0.99, -35.0},
    {"Sounds/bonus.wav", 44100, 0.6, 0.85, -20.0, -0.99, -35.0},
    {"Sounds/miss.wav", 44100, 0.4, 0.6, -20.0, -0.99, -35.0},
    {"Sounds/button.wav", 44100, 0.025, 0.06, -20.0, -0.99, -35.0},
    {"Music/track1.ogg", 32000, 60.0, 120.0, -10.0, -8.0, -40.0},
    {"Music/track2.ogg", 32000, 60.0, 120.0, -10.0, -8.0, -40.0},
    {"Music/track3.ogg", 32000, 60.0, 120.0, -10.0, -8.0, -40.0},
};

constexpr uintmax_t kMaxFileBytes = 6'000'000;

// One temporary folder per test process. The clips are written into "first" only when a test
// asks for them (writing them all takes about a second), and the folder goes at the end.
class GeneratedClips : public ::testing::Test {
protected:
    static void TearDownTestSuite() {
        if (root_ != nullptr) std::filesystem::remove_all(*root_);
        delete root_;
        root_ = nullptr;
        firstWritten_ = false;
        firstClips_.clear();
    }

    static const std::filesystem::path& Root() {
        if (root_ == nullptr) {
            root_ = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                              ("soundgen-clips-" + std::to_string(::getpid())));
            std::filesystem::remove_all(*root_);
        }
        return *root_;
    }

    // The folder holding one complete run of the generator; fails the test if it cannot be written.
    static std::filesystem::path First() {
        if (!firstWritten_) {
            std::string error;
            EXPECT_TRUE(WriteCatalogue(Root() / "first", firstClips_, error)) << error;
            firstWritten_ = true;
        }
        return Root() / "first";
    }
    // What the generator said of each clip it wrote into First().
    static const WrittenClip* Written(const std::string& path) {
        First();
        for (const WrittenClip& c : firstClips_)
            if (c.path == path) return &c;
        return nullptr;
    }

    static std::filesystem::path* root_;
    static bool firstWritten_;
    static std::vector<WrittenClip> firstClips_;
};

std::filesystem::path* GeneratedClips::root_ = nullptr;
bool GeneratedClips::firstWritten_ = false;
std::vector<WrittenClip> GeneratedClips::firstClips_;

TEST_F(GeneratedClips, ThePromisesCoverExactlyTheGeneratedFiles) {
    std::set<std::string> promised, generated;
    for (const ClipPromise& p : kPromises) promised.insert(p.path);
    for (const ClipEntry& e : Catalogue()) generated.insert(e.path);
    EXPECT_EQ(promised, generated);
}

TEST_F(GeneratedClips, EachIsAValidCleanClipOfThePromisedLengthAndLevel) {
    for (const ClipPromise& p : kPromises) {
        SCOPED_TRACE(p.path);
        const std::filesystem::path file = First() / p.path;
        const WavDecodeResult r = test::ReadClipFile(file);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.pcm.sampleRate, p.sampleRate);
        EXPECT_EQ(r.pcm.channels, 1);
        EXPECT_GE(r.pcm.Seconds(), p.minSec);
        EXPECT_LE(r.pcm.Seconds(), p.maxSec);
        EXPECT_LT(std::filesystem::file_size(file), kMaxFileBytes);

        const std::vector<float> x = test::ToMono(r.pcm);
        EXPECT_GT(test::RmsDbfs(x), p.minRmsDb);
        const double peak = test::PeakDbfs(x);
        EXPECT_GE(peak, p.minPeakDb);
        EXPECT_LE(peak, p.maxPeakDb);
        EXPECT_LT(test::LongestFullScaleRun(r.pcm), 2u);
        // No click: the clip leaves and returns to silence.
        EXPECT_LE(test::EdgeLevel(x, 1, false), 0.01);
        EXPECT_LE(test::EdgeLevel(x, 1, true), 0.01);
        EXPECT_LE(test::EdgeLevel(x, 4, false), 0.05);
        EXPECT_LE(test::EdgeLevel(x, 4, true), 0.05);
    }
}

double Loudness(const std::filesystem::path& file) {
    const WavDecodeResult r = ReadWavFile(file);
    EXPECT_TRUE(r.ok) << r.error;
    return ShortTermLoudness(test::ToMono(r.pcm), r.pcm.sampleRate);
}

TEST_F(GeneratedClips, EffectsAreBalancedByLoudness) {
    std::map<std::string, double> lufs;
    for (const char* name :
         {"strike", "throw", "ballPot1", "ballPot2", "ballPot3", "bonus", "miss"})
        lufs[name] = Loudness(First() / "Sounds" / (std::string(name) + ".wav"));
    double loudest = -1e9, quietest = 1e9;
    for (const auto& [name, l] : lufs) {
        if (name == "throw") continue;  // it plays under the strike, never on its own
        loudest = std::max(loudest, l);
        quietest = std::min(quietest, l);
    }
    EXPECT_LE(loudest - quietest, 3.5) << "the game's own effects are heard at about one loudness";
    for (const char* success : {"ballPot1", "ballPot2", "ballPot3", "bonus"})
        EXPECT_GE(lufs[success], lufs["miss"]) << success << " is quieter than the miss";
    EXPECT_LT(lufs["throw"], lufs["strike"]) << "the throw covers the strike it follows";
}

TEST_F(GeneratedClips, MusicEndsInAFadeAfterTheFinalChord) {
    for (const char* path : {"Music/track1.ogg", "Music/track2.ogg", "Music/track3.ogg"}) {
        SCOPED_TRACE(path);
        const WavDecodeResult r = test::ReadOggFile(First() / path);
        ASSERT_TRUE(r.ok) << r.error;
        const std::vector<float> x = test::ToMono(r.pcm);
        const size_t second = static_cast<size_t>(r.pcm.sampleRate);
        const double body = test::RmsDbfs(x, x.size() / 4, 3 * x.size() / 4);
        // The final chord still sounds five seconds from the end, then it dies away.
        EXPECT_GT(test::RmsDbfs(x, x.size() - 5 * second, x.size() - 4 * second), body - 12.0);
        EXPECT_LT(test::RmsDbfs(x, x.size() - second / 2, x.size()), body - 30.0);
    }
}

// Each track decodes to every frame the synthesiser made, no more, in a fraction of what the same
// samples take as a WAV (the browser downloads them).
TEST_F(GeneratedClips, MusicIsOggVorbisOfEveryFrameInAFractionOfTheWavSize) {
    for (const char* path : {"Music/track1.ogg", "Music/track2.ogg", "Music/track3.ogg"}) {
        SCOPED_TRACE(path);
        const WrittenClip* made = Written(path);
        ASSERT_NE(made, nullptr);
        const WavDecodeResult r = test::ReadOggFile(First() / path);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.pcm.sampleRate, kMusicSampleRate);
        EXPECT_EQ(r.pcm.channels, 1);
        const size_t synthesised =
            static_cast<size_t>(std::llround(made->seconds * kMusicSampleRate));
        EXPECT_EQ(r.pcm.Frames(), synthesised);
        const size_t wavBytes = 44 + 2 * synthesised;
        EXPECT_EQ(made->bytes, std::filesystem::file_size(First() / path));
        EXPECT_LT(made->bytes, wavBytes / 6);
    }
}

TEST_F(GeneratedClips, ASecondRunWritesIdenticalBytes) {
    std::vector<WrittenClip> written;
    std::string error;
    const std::filesystem::path first = First();
    ASSERT_TRUE(WriteCatalogue(Root() / "second", written, error)) << error;
    ASSERT_EQ(written.size(), Catalogue().size());
    for (const ClipEntry& e : Catalogue()) {
        SCOPED_TRACE(e.path);
        std::string e1, e2;
        const std::vector<uint8_t> once = ReadFileBytes(first / e.path, e1);
        const std::vector<uint8_t> twice = ReadFileBytes(Root() / "second" / e.path, e2);
        ASSERT_TRUE(e1.empty() && e2.empty()) << e1 << e2;
        EXPECT_FALSE(once.empty());
        EXPECT_TRUE(once == twice);
    }
}

TEST_F(GeneratedClips, WritingIntoAnUnwritablePlaceFailsWithTheFileNamed) {
    // A plain file where the Sounds folder should be.
    const std::filesystem::path blocked = Root() / "blocked";
    std::filesystem::create_directories(blocked);
    { std::ofstream(blocked / "Sounds") << "not a folder"; }
    std::vector<WrittenClip> written;
    std::string error;
    EXPECT_FALSE(WriteCatalogue(blocked, written, error));
    EXPECT_NE(error.find("Sounds"), std::string::npos) << error;
    EXPECT_TRUE(written.empty());
}

}  // namespace
}  // namespace soundgen

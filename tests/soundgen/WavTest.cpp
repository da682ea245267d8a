// SPDX-License-Identifier: MIT
// The WAV writer and reader: what the game's audio loader will be handed, and how the reader
// refuses files it cannot trust.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tools/soundgen/Wav.h"

namespace soundgen {
namespace {

// Pins the encoded header byte by byte, then the round trip, the reader's refusals and the
// behaviour on disk. Sample supplies the values to encode, among them both 16-bit extremes and
// small steps around zero. They make 8 mono frames or 4 stereo ones, and the rate changes with the
// channel count, so a value fixed in either field would show. The broken cases damage a valid file
// in memory, while the file tests work in a temporary folder.
PcmBuffer Sample(int channels) {
    PcmBuffer pcm;
    pcm.sampleRate = channels == 1 ? 44100 : 32000;
    pcm.channels = channels;
    pcm.samples = {0, 1, -1, 32767, -32768, 12345, -12345, 256};
    return pcm;
}

// Bytes promote to int, so the top one is cast first: shifting 0x80 or more by 24 would reach the
// sign bit. The caller must make sure that at + 3 is inside the buffer.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

void PutU32At(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(Wav, EncodesTheCanonicalHeaderAndLittleEndianSamples) {
    const std::vector<uint8_t> bytes = EncodeWav(Sample(2));
    // 44 header bytes plus 8 samples of 2 bytes. An assertion, because the fixed offsets below
    // would read past a shorter buffer.
    ASSERT_EQ(bytes.size(), 44u + 16u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes, its tag and the size itself: 60 - 8 = 52.
    EXPECT_EQ(U32At(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(U32At(bytes, 16), 16u);
    EXPECT_EQ(bytes[20] | (bytes[21] << 8), 1);  // PCM
    EXPECT_EQ(bytes[22] | (bytes[23] << 8), 2);  // channels
    EXPECT_EQ(U32At(bytes, 24), 32000u);
    EXPECT_EQ(U32At(bytes, 28), 32000u * 4u);    // bytes per second
    EXPECT_EQ(bytes[32] | (bytes[33] << 8), 4);  // bytes per frame
    EXPECT_EQ(bytes[34] | (bytes[35] << 8), 16);
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    EXPECT_EQ(U32At(bytes, 40), 16u);
    // 32767 then -32768, low byte first.
    EXPECT_EQ(bytes[44 + 6], 0xff);
    EXPECT_EQ(bytes[44 + 7], 0x7f);
    EXPECT_EQ(bytes[44 + 8], 0x00);
    EXPECT_EQ(bytes[44 + 9], 0x80);
}

TEST(Wav, DecodeGivesBackWhatWasEncoded) {
    for (int channels : {1, 2}) {
        const PcmBuffer original = Sample(channels);
        const WavDecodeResult r = DecodeWav(EncodeWav(original));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.pcm.sampleRate, original.sampleRate);
        EXPECT_EQ(r.pcm.channels, channels);
        EXPECT_EQ(r.pcm.samples, original.samples);
        EXPECT_EQ(r.pcm.Frames(), 8u / static_cast<size_t>(channels));
    }
}

TEST(Wav, DecodeSkipsUnknownChunksIncludingTheirPadByte) {
    std::vector<uint8_t> bytes = EncodeWav(Sample(1));
    // An odd-sized "LIST" chunk between "fmt " and "data" is padded to an even length.
    const std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is where "data" starts, after 12 bytes of RIFF header and 24 of format chunk. The
    // size field says 3 without the pad, so a reader that stepped only 3 bytes would look for the
    // next chunk one byte early.
    bytes.insert(bytes.begin() + 36, list.begin(), list.end());
    PutU32At(bytes, 4, static_cast<uint32_t>(bytes.size() - 8));
    const WavDecodeResult r = DecodeWav(bytes);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.pcm.samples, Sample(1).samples);
}

// One way to damage a valid file and a fragment of the error expected for it. The name ends up in
// the test's name, so it must be unique and made of plain letters or digits.
struct BrokenCase {
    const char* name;
    void (*spoil)(std::vector<uint8_t>&);
    const char* message;
};

// GoogleTest finds this by argument type; without it a failure would print the struct's raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class WavRejects : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(WavRejects, BrokenFilesWithAMessageNamingTheFault) {
    std::vector<uint8_t> bytes = EncodeWav(Sample(2));
    GetParam().spoil(bytes);
    const WavDecodeResult r = DecodeWav(bytes);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(GetParam().message), std::string::npos) << r.error;
}

// Header offsets used here: 20 format tag, 22 channels, 24 rate, 32 bytes per frame, 34 bits per
// sample, 40 data size. Three channels or 8 bits also disagree with the 4 bytes per frame, so the
// expected messages need those checks to come before the alignment check. Where data is cut off
// the RIFF size stays as it was, and the complaint must still be about the chunks. HalfFrame
// claims 6 bytes, one and a half stereo frames.
INSTANTIATE_TEST_SUITE_P(
    Wav, WavRejects,
    ::
        testing::
            Values(
                BrokenCase{"Empty", [](std::vector<uint8_t>& b) { b.clear(); }, "too short"},
                BrokenCase{"NotRiff", [](std::vector<uint8_t>& b) { b[0] = 'X'; },
                           "not a RIFF/WAVE"},
                BrokenCase{"NotWave", [](std::vector<uint8_t>& b) { b[8] = 'A'; },
                           "not a RIFF/WAVE"},
                BrokenCase{"Float", [](std::vector<uint8_t>& b) { b[20] = 3; }, "not PCM"},
                BrokenCase{"EightBit", [](std::vector<uint8_t>& b) { b[34] = 8; }, "not 16-bit"},
                BrokenCase{"ThreeChannels", [](std::vector<uint8_t>& b) { b[22] = 3; },
                           "channel count 3"},
                BrokenCase{"NoRate", [](std::vector<uint8_t>& b) { PutU32At(b, 24, 0); },
                           "sample rate is 0"},
                BrokenCase{"BadAlignment", [](std::vector<uint8_t>& b) { b[32] = 2; },
                           "block alignment"},
                BrokenCase{"TruncatedData",
                           [](std::vector<uint8_t>& b) { b.erase(b.end() - 5, b.end()); },
                           "claims 16 bytes"},
                BrokenCase{"HalfFrame", [](std::vector<uint8_t>& b) { PutU32At(b, 40, 6); },
                           "whole number of frames"},
                BrokenCase{"NoDataChunk",
                           [](std::vector<uint8_t>& b) { b.erase(b.begin() + 36, b.end()); },
                           "no data chunk"},
                BrokenCase{"NoFormatChunk",
                           [](std::vector<uint8_t>& b) {
                               // Renaming "fmt " makes it an unknown chunk. The data chunk goes
                               // too, otherwise the reader would meet data before any format,
                               // which is the DataFirst case.
                               b[12] = 'x';
                               b.erase(b.begin() + 36, b.end());
                           },
                           "no format chunk"},
                BrokenCase{
                    "DataFirst",
                    [](std::vector<uint8_t>& b) {
                        // The 24-byte format chunk is copied before the erase and put back after
                        // the data, so both chunks stay whole and only their order is wrong.
                        std::vector<uint8_t> fmt(b.begin() + 12, b.begin() + 36);
                        b.erase(b.begin() + 12, b.begin() + 36);
                        b.insert(b.end(), fmt.begin(), fmt.end());
                    },
                    "data chunk before the format chunk"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

class WavFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at once out of each other's folder.
        dir_ =
            std::filesystem::temp_directory_path() / ("soundgen-wav-" + std::to_string(::getpid()));
        // Clears leftovers without creating the folder, so the write test depends on WriteWavFile
        // to make each parent.
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(WavFiles, WriteCreatesFoldersAndLeavesNoTemporaryFile) {
    const std::filesystem::path path = dir_ / "Sounds" / "deep" / "clip.wav";
    std::string error;
    ASSERT_TRUE(WriteWavFile(path, Sample(1), error)) << error;
    const WavDecodeResult r = ReadWavFile(path);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.pcm.samples, Sample(1).samples);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(path.parent_path()))
        ++entries;
    EXPECT_EQ(entries, 1);  // the clip, and no ".part" left behind
}

TEST_F(WavFiles, WriteOverAFolderFailsWithAReason) {
    const std::filesystem::path path = dir_ / "clip.wav";
    // A folder with something in it cannot be replaced by renaming a file over it.
    std::filesystem::create_directories(path / "inside");
    std::string error;
    EXPECT_FALSE(WriteWavFile(path, Sample(1), error));
    EXPECT_NE(error.find("clip.wav"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "clip.wav.part"));
}

TEST_F(WavFiles, ReadingAMissingFileSaysWhichFile) {
    const WavDecodeResult r = ReadWavFile(dir_ / "nothing.wav");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("nothing.wav"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace soundgen

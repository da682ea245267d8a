// Long sounds streamed from their files instead of held decoded. WavStream, read a piece at a
// time, gives the file's signal at the device's rate and speaker count, for each sample format,
// speaker count and rate a WAV may have, and the same samples however it is read. Through the
// mixer (SDL's disk driver), a streamed track sounds sample for sample as the same track decoded
// whole, across many refills of its ring and up to its end, at the volume it was given; a
// restart replaces the stream instead of doubling it and a stop silences it; a file cut short
// while it plays ends the track there with a message. On the silent device a streamed track keeps the game's clock.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "engine/audio/SoundFile.h"
#include "engine/audio/WavStream.h"
#include "engine/core/Log.h"
#include "tests/audio/AudioRig.h"

using namespace engine;
using namespace audiotest;

namespace {

struct WavShape {
    const char* name;
    int bits;
    bool isFloat;
    int channels;
    int rate;
};

void PrintTo(const WavShape& s, std::ostream* os) { *os << s.name; }

// Two tones and an offset, so no stretch is silent and the first sample is not 0.
double Signal(double t, int channel) {
    return 0.35 * std::cos(2 * M_PI * 440 * t) + 0.2 * std::sin(2 * M_PI * (97 + channel) * t) +
           0.05;
}

// A RIFF file of `seconds` of Signal in the given shape.
std::string ShapedWav(const WavShape& s, double seconds) {
    std::string data;
    const int frames = static_cast<int>(seconds * s.rate);
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < s.channels; ++c) {
            const double v = Signal(double(i) / s.rate, c);
            if (s.isFloat) {
                float f = static_cast<float>(v);
                data.append(reinterpret_cast<const char*>(&f), 4);
                continue;
            }
            if (s.bits == 8) {
                data.push_back(static_cast<char>(std::lround(v * 127) + 128));
                continue;
            }
            const int64_t scaled = std::llround(v * double((int64_t(1) << (s.bits - 1)) - 1));
            for (int b = 0; b < s.bits / 8; ++b) data.push_back(char((scaled >> (8 * b)) & 0xff));
        }
    }
    std::string b = "RIFF";
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint32_t v) {
        b.push_back(char(v & 0xff));
        b.push_back(char((v >> 8) & 0xff));
    };
    const int frameBytes = s.channels * s.bits / 8;
    u32(static_cast<uint32_t>(36 + data.size()));
    b += "WAVEfmt ";
    u32(16);
    u16(s.isFloat ? 3 : 1);
    u16(static_cast<uint32_t>(s.channels));
    u32(static_cast<uint32_t>(s.rate));
    u32(static_cast<uint32_t>(s.rate * frameBytes));
    u16(static_cast<uint32_t>(frameBytes));
    u16(static_cast<uint32_t>(s.bits));
    b += "data";
    u32(static_cast<uint32_t>(data.size()));
    return b + data;
}

// Everything `stream` gives, `pull` frames at a time.
std::vector<float> ReadAll(WavStream& stream, size_t pull) {
    std::vector<float> out;
    std::vector<float> piece(pull * 2);
    for (;;) {
        const size_t got = stream.Read(piece.data(), pull);
        out.insert(out.end(), piece.begin(), piece.begin() + static_cast<long>(got * 2));
        if (got < pull) return out;
    }
}

class WavStreamShapes : public testing::TestWithParam<WavShape> {};

TEST_P(WavStreamShapes, ReadInPiecesItGivesTheSignalAtTheDeviceRate) {
    const WavShape& shape = GetParam();
    const double seconds = 1.3;
    const fs::path dir =
        fs::path(testing::TempDir()) / ("plovarn-wavstream-" + std::to_string(getpid()));
    const fs::path file = dir / (std::string(shape.name) + ".wav");
    WriteBytes(file, ShapedWav(shape, seconds));

    SoundHeader header;
    std::string why;
    ASSERT_TRUE(ReadSoundHeader(file.string(), header, why)) << why;
    EXPECT_NEAR(header.wav.Seconds(), seconds, 1e-3);
    WavStream stream;
    ASSERT_TRUE(stream.Open(file.string(), header, kSpeakers, kRate, why)) << why;
    // Every frame whose time falls inside the file, at the device's rate.
    const uint64_t fileFrames = static_cast<uint64_t>(seconds * shape.rate);
    const uint64_t expected = (fileFrames * kRate + shape.rate - 1) / shape.rate;
    EXPECT_EQ(stream.OutputFrames(), expected);
    // An odd pull size, so pieces of the file and reads never line up.
    const std::vector<float> pieces = ReadAll(stream, 997);
    EXPECT_TRUE(stream.Finished());
    EXPECT_FALSE(stream.Failed());
    ASSERT_EQ(pieces.size(), expected * kSpeakers);

    // The signal itself, each speaker from its channel (a mono file on both), to within the
    // file's own quantisation and the interpolation.
    const float tolerance = shape.bits == 8 ? 0.012f : 0.002f;
    float largest = 0;
    for (size_t f = 0; f < expected; ++f)
        for (int c = 0; c < kSpeakers; ++c) {
            const double want = Signal(double(f) / kRate, shape.channels == 1 ? 0 : c);
            largest = std::max(largest, std::fabs(pieces[f * kSpeakers + c] - float(want)));
        }
    EXPECT_LT(largest, tolerance);

    // Rewound and read in one go, it gives the very same samples.
    ASSERT_TRUE(stream.Rewind());
    EXPECT_EQ(ReadAll(stream, 1 << 18), pieces);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Formats, WavStreamShapes,
                         testing::Values(WavShape{"Mono16At32k", 16, false, 1,
                                                  32000},  // the game's music
                                         WavShape{"Stereo16AtTheDeviceRate", 16, false, 2, 44100},
                                         WavShape{"Mono8At22k", 8, false, 1, 22050},
                                         WavShape{"Stereo24At48k", 24, false, 2, 48000},
                                         WavShape{"Mono32At44k", 32, false, 1, 44100},
                                         WavShape{"StereoFloatAt32k", 32, true, 2, 32000}),
                         [](const auto& info) { return std::string(info.param.name); });

// Plays `track` on the music source of a disk-driver rig to its end and returns all the mixer
// wrote. `streamed`: played from its file through the player's ring of 16384 frames, refilled
// every half ring, so a 2.5 s track refills it a dozen times; else decoded whole.
std::vector<float> PlayedToItsEnd(const std::string& track, bool streamed, float volume) {
    AudioDeviceConfig device;
    device.streamLongerThan = streamed ? 1.0 : 1000.0;
    // A buffer every 10 ms, about twice real time: the worker has 80 ms to answer a call for
    // more, room enough under a sanitizer on a busy machine.
    AudioRig rig("disk", device, 10);
    WriteBytes(rig.Dir() / "Resources" / "Music" / "track.wav", track);
    const AudioClip* clip = rig.audio().Load("Music/track");
    EXPECT_NEAR(clip->length(), 2.5, 1e-3);
    rig.MakeScene();
    rig.music().SetVolume(volume);
    rig.music().SetClip(clip);
    rig.music().Play();
    EXPECT_TRUE(rig.music().isPlaying());
    EXPECT_TRUE(rig.PollUntil([&] { return !rig.music().isPlaying(); })) << "the track ends";
    EXPECT_TRUE(rig.WaitForOutput(0.1));
    return rig.FinishAndReadFloats();
}

// From the first sample that is not silence on.
std::vector<float> FromFirstSound(const std::vector<float>& s) {
    size_t first = 0;
    while (first < s.size() && s[first] == 0.f) ++first;
    first -= first % kSpeakers;
    return std::vector<float>(s.begin() + static_cast<long>(first), s.end());
}

TEST(MusicStream, AStreamedTrackSoundsAsTheTrackDecodedWholeToItsEnd) {
    const std::string track = ShapedWav({"track", 16, false, 1, 32000}, 2.5);
    LogCapture log;
    const std::vector<float> streamed = FromFirstSound(PlayedToItsEnd(track, true, 0.5f));
    const std::vector<float> whole = FromFirstSound(PlayedToItsEnd(track, false, 0.5f));
    EXPECT_EQ(log.Count("ran dry"), 0) << "the worker kept ahead of the mixer";
    ASSERT_GT(whole.size(), size_t(2.4 * kRate * kSpeakers));
    // Heard for the same length, then silence.
    auto sounding = [](const std::vector<float>& s) {
        size_t last = 0;
        for (size_t i = 0; i < s.size(); ++i)
            if (s[i] != 0.f) last = i;
        return last / kSpeakers + 1;
    };
    EXPECT_EQ(sounding(streamed), sounding(whole));
    EXPECT_NEAR(double(sounding(whole)), 2.5 * kRate, 1.0);
    // Sample for sample, at the volume given (half: the samples are half the file's).
    const size_t both = std::min(streamed.size(), whole.size());
    ASSERT_GE(both, sounding(whole) * kSpeakers);
    size_t differ = 0;
    for (size_t i = 0; i < both; ++i) differ += streamed[i] != whole[i] ? 1 : 0;
    EXPECT_EQ(differ, 0u) << "samples that differ";
    float peak = 0;
    for (float v : whole) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.5f * 0.6f, 0.01f);
}

TEST(MusicStream, ARestartReplacesTheStreamAndAStopSilencesIt) {
    AudioDeviceConfig device;
    device.streamLongerThan = 1.0;
    AudioRig rig("disk", device);
    const AudioClip* hum = rig.Clip("hum", Level(3.0, 8000));
    rig.MakeScene();
    rig.music().SetClip(hum);
    // Three starts in one frame: each takes a slot, the earlier two are let go.
    for (int i = 0; i < 3; ++i) rig.music().Play();
    EXPECT_EQ(rig.audio().SoundingVoiceCount(), 1);
    ASSERT_TRUE(rig.WaitForOutput(0.5));
    rig.music().Stop();
    EXPECT_FALSE(rig.music().isPlaying());
    EXPECT_EQ(rig.audio().SoundingVoiceCount(), 0);
    // What is written from two buffers after the stop on is silence.
    const uintmax_t stoppedAt = rig.OutputBytes() + 2 * 1024 * kBytesPerFrame;
    ASSERT_TRUE(rig.WaitForOutput(0.3));
    // The slots are free again: more restarts than there are slots, over a few frames.
    for (int i = 0; i < 8; ++i) {
        rig.music().Play();
        ASSERT_TRUE(rig.music().isPlaying()) << "restart " << i;
        ASSERT_TRUE(rig.WaitForOutput(0.05));
    }
    rig.music().Stop();
    const uintmax_t restartedAt = rig.OutputBytes();
    auto out = rig.FinishAndReadOutput();
    EXPECT_EQ(Peak(out), 8000) << "never two streams at once";
    ASSERT_GT(restartedAt, stoppedAt);
    std::vector<int16_t> quiet(out.begin() + static_cast<long>(stoppedAt / kBytesPerSample),
                               out.begin() + static_cast<long>(stoppedAt / kBytesPerSample) +
                                   static_cast<long>(0.2 * kRate * kSpeakers));
    EXPECT_EQ(Peak(quiet), 0);
}

TEST(MusicStream, ATrackCutShortUnderThePlayerEndsThereAndSaysSo) {
    AudioDeviceConfig device;
    device.streamLongerThan = 1.0;
    AudioRig rig("disk", device);
    const AudioClip* track = rig.Clip("track", Level(4.0, 1000));
    // Another program truncates the file after it was loaded.
    fs::resize_file(rig.Dir() / "Resources" / "Sounds" / "track.wav", 44 + 2 * kSpeakers * 4410);
    rig.MakeScene();
    LogCapture log;
    rig.music().SetClip(track);
    rig.music().Play();
    ASSERT_TRUE(rig.PollUntil([&] { return !rig.music().isPlaying(); }))
        << "it ends where the file ends";
    rig.Frames(1);
    EXPECT_EQ(log.Count("Sounds/track.wav could not be read to its end"), 1);
    auto out = rig.FinishAndReadOutput();
    EXPECT_NEAR(double(SoundingSpanFrames(out)) / kRate, 0.1, 0.01);
}

TEST(MusicStream, OnTheSilentDeviceAStreamedTrackKeepsTheGameClock) {
    AudioDeviceConfig device;
    device.silent = true;
    device.streamLongerThan = 1.0;
    AudioRig rig("dummy", device);
    const AudioClip* track = rig.Clip("track", Level(2.0, 1000, 32000, 1));
    EXPECT_NEAR(track->length(), 2.0, 1e-3) << "read from the header alone";
    rig.MakeScene();
    rig.music().SetClip(track);
    rig.music().Play();
    rig.Frames(119);
    EXPECT_TRUE(rig.music().isPlaying());
    rig.Frames(2);
    EXPECT_FALSE(rig.music().isPlaying()) << "ended after its length of game clock";
}

}  // namespace

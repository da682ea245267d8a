// SPDX-License-Identifier: MIT
// Long sounds streamed from their files instead of held decoded. SoundStream, read a piece at a
// time, gives the file's signal at the device's rate and speaker count, for each sample format,
// speaker count and rate a WAV may have and for Ogg Vorbis, and the same samples however it is
// read and after a rewind from anywhere. Through the mixer (SDL's disk driver), a streamed track
// sounds sample for sample as the same track decoded whole, across many refills of its ring and
// up to its end, at the volume it was given; a restart replaces the stream instead of doubling it
// and a stop silences it; a file cut short while it plays ends the track there with a message.
// On the silent device a streamed track, WAV or Ogg, keeps the game's clock.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "engine/audio/SoundFile.h"
#include "engine/audio/SoundStream.h"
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
    bool ogg = false;  // 16-bit samples encoded as Ogg Vorbis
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

// The file of `seconds` of Signal in the given shape, and its name.
std::string ShapedFile(const WavShape& s, double seconds) {
    if (!s.ogg) return ShapedWav(s, seconds);
    Samples pcm{{}, s.rate, s.channels};
    const int frames = static_cast<int>(seconds * s.rate);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < s.channels; ++c)
            pcm.data.push_back(
                static_cast<int16_t>(std::lround(Signal(double(i) / s.rate, c) * 32767)));
    return OggBytes(pcm);
}

// Everything `stream` gives, `pull` frames at a time.
std::vector<float> ReadAll(SoundStream& stream, size_t pull) {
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
    const fs::path file = dir / (std::string(shape.name) + (shape.ogg ? ".ogg" : ".wav"));
    WriteBytes(file, ShapedFile(shape, seconds));

    SoundHeader header;
    std::string why;
    ASSERT_TRUE(ReadSoundHeader(file.string(), header, why)) << why;
    EXPECT_NEAR(header.Seconds(), seconds, 1e-3);
    SoundStream stream;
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
    // file's own quantisation (or the codec's error) and the interpolation.
    const float tolerance = shape.ogg ? 0.03f : shape.bits == 8 ? 0.012f : 0.002f;
    float largest = 0;
    for (size_t f = 0; f < expected; ++f)
        for (int c = 0; c < kSpeakers; ++c) {
            const double want = Signal(double(f) / kRate, shape.channels == 1 ? 0 : c);
            largest = std::max(largest, std::fabs(pieces[f * kSpeakers + c] - float(want)));
        }
    EXPECT_LT(largest, tolerance);

    // Rewound and read in one go, it gives the very same samples; so it does when rewound from
    // part way, where the decoder stood inside a block.
    ASSERT_TRUE(stream.Rewind());
    EXPECT_EQ(ReadAll(stream, 1 << 18), pieces);
    std::vector<float> part(1234 * kSpeakers);
    ASSERT_EQ(stream.Rewind() ? stream.Read(part.data(), 1234) : 0, 1234u);
    ASSERT_TRUE(stream.Rewind());
    EXPECT_EQ(ReadAll(stream, 4096), pieces);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, WavStreamShapes,
    testing::Values(WavShape{"Mono16At32k", 16, false, 1, 32000},
                    WavShape{"Stereo16AtTheDeviceRate", 16, false, 2, 44100},
                    WavShape{"Mono8At22k", 8, false, 1, 22050},
                    WavShape{"Stereo24At48k", 24, false, 2, 48000},
                    WavShape{"Mono32At44k", 32, false, 1, 44100},
                    WavShape{"StereoFloatAt32k", 32, true, 2, 32000},
                    WavShape{"OggMonoAt32k", 16, false, 1, 32000, true},  // the game's music
                    WavShape{"OggStereoAtTheDeviceRate", 16, false, 2, 44100, true},
                    WavShape{"OggMonoAt48k", 16, false, 1, 48000, true}),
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
    struct Cut {
        const char* file;  // under Resources/Music
        std::string bytes;
        uintmax_t cutTo;            // bytes left by the other program
        double heardMin, heardMax;  // seconds
    };
    const std::string wav = WavBytes(Level(4.0, 1000));
    const std::string ogg = ShapedFile({"track", 16, false, 2, 44100, true}, 3.0);
    // The WAV keeps a tenth of a second of samples; the Ogg file 60 % of its 13 KiB, a third of
    // them its headers: some of its sound, but not all.
    for (const Cut& c : {Cut{"track.wav", wav, 44 + 2 * kSpeakers * 4410, 0.09, 0.11},
                         Cut{"track.ogg", ogg, ogg.size() * 6 / 10, 0.3, 2.5}}) {
        SCOPED_TRACE(c.file);
        AudioDeviceConfig device;
        device.streamLongerThan = 1.0;
        AudioRig rig("disk", device, 10);
        const fs::path file = rig.Dir() / "Resources" / "Music" / c.file;
        WriteBytes(file, c.bytes);
        const AudioClip* track = rig.audio().Load("Music/track");
        // Another program truncates the file after it was loaded.
        fs::resize_file(file, c.cutTo);
        rig.MakeScene();
        LogCapture log;
        rig.music().SetClip(track);
        rig.music().Play();
        ASSERT_TRUE(rig.PollUntil([&] { return !rig.music().isPlaying(); }))
            << "it ends where the file ends";
        rig.Frames(1);
        EXPECT_EQ(log.Count(std::string(c.file) + " could not be read to its end"), 1);
        const double heard = double(SoundingSpanFrames(rig.FinishAndReadOutput())) / kRate;
        EXPECT_GT(heard, c.heardMin);
        EXPECT_LT(heard, c.heardMax);
    }
}

TEST(MusicStream, OnTheSilentDeviceAStreamedTrackKeepsTheGameClock) {
    AudioDeviceConfig device;
    device.silent = true;
    device.streamLongerThan = 1.0;
    AudioRig rig("dummy", device);
    const Samples two = Level(2.0, 1000, 32000, 1);
    WriteBytes(rig.Dir() / "Resources" / "Music" / "track.ogg", OggBytes(two));
    // A WAV's length from its chunks, an Ogg file's from its last page.
    for (const AudioClip* track : {rig.Clip("track", two), rig.audio().Load("Music/track")}) {
        SCOPED_TRACE(track->path());
        EXPECT_NEAR(track->length(), 2.0, 1e-6) << "read from the header alone";
        rig.MakeScene();
        rig.music().SetClip(track);
        rig.music().Play();
        rig.Frames(119);
        EXPECT_TRUE(rig.music().isPlaying());
        rig.Frames(2);
        EXPECT_FALSE(rig.music().isPlaying()) << "ended after its length of game clock";
    }
}

}  // namespace

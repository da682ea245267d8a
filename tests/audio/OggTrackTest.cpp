// SPDX-License-Identifier: MIT
// The music as Ogg Vorbis. A track the build generated decodes to the samples the synthesiser
// made, frame for frame in time and to within the codec's error in level; a looping track comes
// round to its first sample with no gap; damaged files are refused at load with the reason,
// leaving nothing behind.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/OggFile.h"
#include "engine/audio/SoundFile.h"
#include "engine/audio/SoundStream.h"
#include "engine/core/Log.h"
#include "tests/audio/AudioRig.h"
#include "tools/soundgen/Music.h"

using namespace engine;
using namespace audiotest;

namespace {

// A chord with a slow swell, quiet enough that the mixer's limiter leaves it alone.
Samples Chord(double seconds, int rate, int channels) {
    Samples s{{}, rate, channels};
    const size_t frames = static_cast<size_t>(seconds * rate);
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const double swell = 0.5 + 0.4 * std::sin(2 * M_PI * 0.7 * t);
        for (int c = 0; c < channels; ++c) {
            const double v = swell * (0.3 * std::sin(2 * M_PI * 220 * t) +
                                      0.2 * std::sin(2 * M_PI * (330 + c) * t));
            s.data.push_back(static_cast<int16_t>(std::lround(v * 12000)));
        }
    }
    return s;
}

// The Ogg pages of a file, each as where it starts and ends and its granule position.
struct OggPage {
    size_t at, end;
    uint64_t granule;
};
std::vector<OggPage> Pages(const std::string& b) {
    std::vector<OggPage> pages;
    for (size_t at = 0; at + 27 <= b.size();) {
        const size_t count = uint8_t(b[at + 26]);
        size_t end = at + 27 + count;
        for (size_t i = 0; i < count; ++i) end += uint8_t(b[at + 27 + i]);
        uint64_t granule = 0;
        for (int i = 7; i >= 0; --i) granule = granule << 8 | uint8_t(b[at + 6 + size_t(i)]);
        pages.push_back({at, end, granule});
        at = end;
    }
    return pages;
}

// `b` with the checksum of its page at `at` made right again after an edit.
std::string Resealed(std::string b, size_t at, size_t end) {
    const uint32_t crc = OggChecksum(std::string_view(b).substr(at, end - at));
    for (size_t i = 0; i < 4; ++i) b[at + 22 + i] = char((crc >> (8 * i)) & 0xff);
    return b;
}

const std::string& GoodOgg() {
    static const std::string bytes = OggBytes(Chord(2.0, 32000, 1));
    return bytes;
}

// The good file with its identification packet (the first page's body, 28 bytes in) edited.
std::string WithIdentification(size_t offset, const std::string& with) {
    std::string b = GoodOgg();
    b.replace(28 + offset, with.size(), with);
    return Resealed(b, 0, Pages(b)[0].end);
}

TEST(OggTrack, AGeneratedTrackDecodesToTheSamplesTheSynthesiserMade) {
    const fs::path file = fs::path(PLOVARN_TEST_ASSETS) / "Resources" / "Music" / "track1.ogg";
    SoundHeader header;
    std::string why;
    ASSERT_TRUE(ReadSoundHeader(file.string(), header, why)) << why;
    ASSERT_EQ(header.kind, SoundKind::Ogg);
    const soundgen::PcmBuffer made = soundgen::RenderTrack(soundgen::MusicTracks()[0]);
    EXPECT_EQ(header.ogg.channels, made.channels);
    EXPECT_EQ(header.ogg.sampleRate, made.sampleRate);
    EXPECT_EQ(header.ogg.frames, made.Frames()) << "the length, from the last page alone";

    // At the file's own rate and speaker count the converter passes the samples through as
    // they are decoded.
    SoundStream stream;
    ASSERT_TRUE(stream.Open(file.string(), header, 1, made.sampleRate, why)) << why;
    std::vector<float> decoded(made.Frames() + 100);
    ASSERT_EQ(stream.Read(decoded.data(), decoded.size()), made.Frames());
    EXPECT_FALSE(stream.Failed());
    decoded.resize(made.Frames());

    // In time: the decoded samples line up with the synthesised ones at no offset.
    auto correlation = [&](long lag) {
        double ab = 0, aa = 0, bb = 0;
        for (size_t i = 100; i + 100 < decoded.size(); ++i) {
            const double a = decoded[i],
                         b = made.samples[static_cast<size_t>(long(i) + lag)] / 32768.0;
            ab += a * b, aa += a * a, bb += b * b;
        }
        return ab / std::sqrt(aa * bb);
    };
    const double aligned = correlation(0);
    EXPECT_GT(aligned, 0.99);
    for (long lag : {-2L, -1L, 1L, 2L}) EXPECT_LT(correlation(lag), aligned) << "lag " << lag;

    // In level: every tenth of a second that is heard keeps its loudness within 1 dB, and the
    // codec's error stays far under the music.
    const size_t block = static_cast<size_t>(made.sampleRate / 10);
    double signal = 0, error = 0;
    int blocksHeard = 0;
    for (size_t at = 0; at + block <= decoded.size(); at += block) {
        double want = 0, got = 0;
        for (size_t i = at; i < at + block; ++i) {
            const double w = made.samples[i] / 32768.0;
            want += w * w;
            got += double(decoded[i]) * decoded[i];
            error += (decoded[i] - w) * (decoded[i] - w);
        }
        signal += want;
        if (10 * std::log10(want / double(block)) < -45) continue;  // the fade's last breath
        ++blocksHeard;
        EXPECT_NEAR(10 * std::log10(got / want), 0.0, 1.0) << "block at " << at;
    }
    EXPECT_GT(blocksHeard, 700);
    const double snrDb = 10 * std::log10(signal / error);
    EXPECT_GT(snrDb, 25.0) << "30 dB at the quality the build encodes at";
}

TEST(OggTrack, ALoopingTrackComesRoundToItsFirstSampleWithNoGap) {
    AudioDeviceConfig device;
    device.streamLongerThan = 0.2;
    AudioRig rig("disk", device, 10);
    const Samples chord = Chord(0.6, kRate, kSpeakers);
    WriteBytes(rig.Dir() / "Resources" / "Music" / "loop.ogg", OggBytes(chord));
    const AudioClip* clip = rig.audio().Load("Music/loop");
    EXPECT_NEAR(clip->length(), 0.6, 1e-6);
    // The track as the stream decodes it, at the device's rate and speakers already.
    SoundHeader header;
    std::string why;
    const std::string file = (rig.Dir() / "Resources" / "Music" / "loop.ogg").string();
    ASSERT_TRUE(ReadSoundHeader(file, header, why)) << why;
    SoundStream stream;
    ASSERT_TRUE(stream.Open(file, header, kSpeakers, kRate, why)) << why;
    const size_t frames = static_cast<size_t>(stream.OutputFrames());
    ASSERT_EQ(frames, chord.data.size() / kSpeakers);
    std::vector<float> track(frames * kSpeakers);
    ASSERT_EQ(stream.Read(track.data(), frames), frames);

    LogCapture log;
    rig.MakeScene();
    rig.music().loop = true;
    rig.music().SetClip(clip);
    rig.music().Play();
    ASSERT_TRUE(rig.WaitForOutput(2.2));
    EXPECT_TRUE(rig.music().isPlaying());
    const std::vector<float> out = rig.FinishAndReadFloats();
    EXPECT_EQ(log.Count("ran dry"), 0);

    auto firstSound = [](const std::vector<float>& s, size_t from) {
        while (from < s.size() && s[from] == 0.f) ++from;
        return from;
    };
    const size_t lead = firstSound(track, 0);
    const size_t start = firstSound(out, 0) - lead;
    ASSERT_EQ(start % kSpeakers, 0u);
    ASSERT_GE(out.size(), start + 3 * track.size());
    // Each pass is the track at the source's volume...
    double gain = 0;
    for (size_t i = 0; i < track.size(); ++i)
        if (std::fabs(track[i]) > 0.05f) gain = double(out[start + i]) / track[i];
    ASSERT_GT(gain, 0.1);
    size_t off = 0;
    for (size_t pass = 0; pass < 3; ++pass)
        for (size_t i = 0; i < track.size(); ++i)
            off += std::fabs(out[start + pass * track.size() + i] - gain * track[i]) > 1e-6 ? 1 : 0;
    // ... and the next follows on its last sample with no frame between.
    EXPECT_EQ(off, 0u) << "samples off the track in three passes";
}

struct DamagedOgg {
    const char* name;
    std::string bytes;
    const char* says;
};

void PrintTo(const DamagedOgg& c, std::ostream* os) { *os << c.name; }

class OggTrackDamaged : public testing::TestWithParam<DamagedOgg> {};

// Refused when it loads, on the mixer (which would stream it) and without a device alike: one
// error naming the file and the fault, a silent clip, and nothing leaked (the sanitizer build
// checks that at exit).
TEST_P(OggTrackDamaged, IsRefusedAtLoadWithTheReason) {
    const DamagedOgg& c = GetParam();
    for (bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "silent device" : "mixer");
        AudioDeviceConfig device;
        device.silent = silent;
        device.streamLongerThan = 0.1;
        AudioRig rig("dummy", device);
        WriteBytes(rig.Dir() / "Resources" / "Music" / "bad.ogg", c.bytes);
        rig.MakeScene();
        LogCapture log;
        const AudioClip* clip = rig.audio().Load("Music/bad");
        EXPECT_TRUE(clip->isSilent());
        ASSERT_EQ(log.Count("KS Error"), 1);
        EXPECT_EQ(log.Count("bad.ogg: " + std::string(c.says)), 1) << log.Lines()[0];
        rig.music().SetClip(clip);
        rig.music().Play();
        EXPECT_FALSE(rig.music().isPlaying());
    }
}

std::string HeadersOnly() {
    const std::string& b = GoodOgg();
    size_t end = 0;
    for (const OggPage& p : Pages(b))
        if (p.granule == 0) end = p.end;
    return b.substr(0, end);
}

// The tags' vendor string claiming two gigabytes, its page's checksum made good: the decoder
// would allocate that before reading it.
std::string TagsPastThemselves() {
    std::string b = GoodOgg();
    const OggPage second = Pages(b)[1];
    const size_t packet = second.at + 27 + uint8_t(b[second.at + 26]);
    b.replace(packet + 7, 4, "\xff\xff\xff\x7f");
    return Resealed(b, second.at, second.end);
}

// Followed by the starts of pages of its stream, each claiming a full page that never comes: each
// would cost a checksum of up to 64 KiB to pass.
std::string TrailedByFalsePages() {
    std::string b = GoodOgg();
    const std::string head = b.substr(0, 27);
    for (int i = 0; i < 40; ++i) b += head.substr(0, 26) + "\xff" + std::string(255, '\xff');
    return b;
}

// Ended inside its last page, as a download broken off would be.
std::string CutShort() {
    const std::vector<OggPage> pages = Pages(GoodOgg());
    EXPECT_GT(pages.back().granule, pages[pages.size() - 2].granule);
    EXPECT_GT(pages[pages.size() - 2].granule, 0u) << "two pages of sound";
    return GoodOgg().substr(0, pages[pages.size() - 2].end + 100);
}

// The setup header (the codebooks) overwritten and its pages' checksums made good: only the
// decoder reads that far into it.
std::string CodebooksGarbled() {
    std::string b = GoodOgg();
    const size_t setup = b.find("\x05vorbis");
    for (size_t i = setup + 7; i < setup + 600; ++i) b[i] = char(0xa5 ^ (i * 37));
    for (const OggPage& p : Pages(b)) b = Resealed(b, p.at, p.end);
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OggTrackDamaged,
    testing::Values(
        DamagedOgg{"ShorterThanTwelveBytes", std::string("OggS\0\2\0\0\0\0\0", 11),
                   "it is too short to hold an Ogg page"},
        DamagedOgg{"FirstPageDamaged", GoodOgg().substr(0, 40) + "x" + GoodOgg().substr(41),
                   "an Ogg page of it is damaged (its checksum does not match)"},
        DamagedOgg{"OpusNotVorbis", WithIdentification(0, "OpusHead"),
                   "it is an Ogg file but not Ogg Vorbis"},
        DamagedOgg{"NineChannels", WithIdentification(11, "\x09"), "it claims 9 channels"},
        DamagedOgg{"NoRate", WithIdentification(12, std::string(4, '\0')),
                   "it claims 0 samples per second"},
        DamagedOgg{"TagsPastThemselves", TagsPastThemselves(),
                   "its Vorbis tags are damaged (their lengths run past them)"},
        DamagedOgg{"CutShort", CutShort(), "it is cut short"},
        DamagedOgg{"TrailedByFalsePages", TrailedByFalsePages(), "its last pages are damaged"},
        DamagedOgg{"HeadersOnly", HeadersOnly(), "it holds no samples"},
        DamagedOgg{"CodebooksGarbled", CodebooksGarbled(), "its Vorbis headers are damaged"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

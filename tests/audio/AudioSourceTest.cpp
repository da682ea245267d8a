// SPDX-License-Identifier: MIT
// The AudioSource rules the game leans on: Play() owns one voice that restarts, stops, ends and
// is never confused with a voice reused by another sound; one-shots overlap and outlive a
// hidden source; clips load once by resource path, and a missing or broken one logs one error
// and plays nothing; voices grow when all are busy; and without a device or without an audio
// system every call is a harmless no-op.
#include <gtest/gtest.h>

#include "engine/audio/AudioComponents.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "tests/audio/AudioRig.h"

using namespace engine;
using namespace audiotest;

namespace {

// Two sources play the same 0.05 s clip, one looping and one not, so an end tracked per clip
// instead of per voice would show up here.
TEST(AudioSource, IsPlayingTurnsFalseWhenANonLoopingClipEnds) {
    AudioRig rig("disk");
    const AudioClip* track1 = rig.Clip("track1", Level(0.05, 1000));
    const AudioClip* track2 = rig.Clip("track2", Level(0.05, 1000));
    rig.MakeScene();
    rig.music().SetClip(track1);
    rig.music().Play();
    rig.fx().loop = true;
    rig.fx().SetClip(track1);
    rig.fx().Play();
    EXPECT_TRUE(rig.music().isPlaying()) << "playing from the moment Play() returns";
    // The end only comes as frames run, so this steps them and gives up after 3 s. The steps below
    // presume a stopped source, hence ASSERT.
    ASSERT_TRUE(rig.PollUntil([&] { return !rig.music().isPlaying(); }))
        << "a non-looping clip must end";
    EXPECT_TRUE(rig.fx().isPlaying()) << "the same clip looping is still going";
    // What the music playlist does next: another track once the last one has stopped.
    rig.music().SetClip(track2);
    rig.music().Play();
    EXPECT_TRUE(rig.music().isPlaying());
    // Stop() takes effect at once, with no frame in between, and must not touch the looping
    // source.
    rig.music().Stop();
    EXPECT_FALSE(rig.music().isPlaying());
    EXPECT_TRUE(rig.fx().isPlaying());
}

// A source may still remember the voice its ended clip used. Once another sound has taken that
// voice, calls on the first source must not reach it.
TEST(AudioSource, AVoiceReusedAfterTheClipEndedIsNoLongerTheSources) {
    AudioRig rig("disk");
    const AudioClip* blip = rig.Clip("blip", Level(0.03, 1000));
    // The disk driver mixes far faster than real time, so the clip is long enough to be still
    // sounding when the last count is taken.
    const AudioClip* longer = rig.Clip("long", Level(2.0, 1000));
    rig.MakeScene();
    rig.music().SetClip(blip);
    rig.music().Play();
    ASSERT_TRUE(rig.PollUntil([&] { return !rig.music().isPlaying(); }));
    // The freed channel goes to the next sound, a one-shot of another source.
    rig.fx().PlayOneShot(longer);
    // The blip is gone and only the one-shot sounds. Without that the checks below would prove
    // nothing.
    ASSERT_EQ(rig.audio().SoundingVoiceCount(), 1);
    EXPECT_FALSE(rig.music().isPlaying());
    // Acting on the remembered voice here would end the one-shot and drop the count to 0.
    rig.music().Stop();
    rig.music().SetVolume(0);
    EXPECT_EQ(rig.audio().SoundingVoiceCount(), 1) << "the music source stopped someone else";
}

// The 1 s clip outlasts the few steps here, so the voice count changes only through the calls
// made.
TEST(AudioSource, PlayRestartsOnItsOwnVoiceAndStopLeavesOneShotsAlone) {
    AudioRig rig("dummy");
    ASSERT_FALSE(rig.audio().IsSilent());
    const AudioClip* clip = rig.Clip("hum", Level(1.0, 1000));
    rig.MakeScene();
    rig.music().SetClip(clip);
    rig.music().Play();
    rig.music().Play();
    EXPECT_EQ(rig.audio().SoundingVoiceCount(), 1) << "Play() restarts, it does not overlap";
    rig.music().PlayOneShot(clip);
    rig.fx().PlayOneShot(clip);
    // One voice from Play() plus one one-shot from each source. Stop() then takes away only the
    // first, leaving 2, although one of the remaining one-shots came from the same source.
    EXPECT_EQ(rig.audio().SoundingVoiceCount(), 3);
    rig.music().Stop();
    EXPECT_FALSE(rig.music().isPlaying());
    EXPECT_EQ(rig.audio().SoundingVoiceCount(), 2);
    // The count must also hold once the engine has updated, not just right after the call.
    rig.Frames(3);
    EXPECT_EQ(rig.audio().SoundingVoiceCount(), 2);
}

// Covers both ways to silence a source, deactivating its object and disabling the component, and
// what a hidden source does when asked to play.
TEST(AudioSource, HidingStopsThePlayClipAndOneShotsFinish) {
    AudioRig rig("dummy");
    const AudioClip* clip = rig.Clip("hum", Level(1.0, 1000));
    rig.MakeScene();
    rig.fx().SetClip(clip);
    rig.fx().Play();
    rig.fx().PlayOneShot(clip);
    rig.fx().gameObject().SetActive(false);
    EXPECT_FALSE(rig.fx().isPlaying());
    EXPECT_EQ(rig.audio().SoundingVoiceCount(), 1) << "the one-shot plays on";

    // A hidden source does not start: nothing could stop it short of its end.
    LogCapture log;
    // Two refused calls, one message: the capture starts after the source was hidden, so it holds
    // just what these calls log.
    rig.fx().Play();
    rig.fx().PlayOneShot(clip);
    EXPECT_EQ(rig.audio().SoundingVoiceCount(), 1);
    EXPECT_EQ(log.Count("KS Error: AudioSource on \"fx\""), 1) << "told once, not every frame";

    rig.fx().gameObject().SetActive(true);
    EXPECT_FALSE(rig.fx().isPlaying()) << "showing it again starts nothing without playOnAwake";
    rig.fx().SetEnabled(true);
    rig.fx().Play();
    // The object stays active this time, so the stop has to come from the component's own switch.
    rig.fx().SetEnabled(false);
    EXPECT_FALSE(rig.fx().isPlaying()) << "disabling the component stops it too";
}

// The copy is made while the original is sounding, the moment when a copied voice would do harm.
TEST(AudioSource, ACloneHasItsOwnVoices) {
    AudioRig rig("dummy");
    const AudioClip* clip = rig.Clip("hum", Level(1.0, 1000));
    rig.MakeScene();
    rig.music().SetClip(clip);
    rig.music().Play();
    GameObject* copy = rig.engine().scene()->AddRoot(rig.music().gameObject().Clone());
    auto* twin = copy->GetComponent<AudioSource>();
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->Clip(), clip) << "the settings are copied";
    EXPECT_FALSE(twin->isPlaying()) << "the voice is not";
    // Stopping, muting and hiding the copy are each a chance to reach the original's voice by
    // mistake. The original must play on through them.
    twin->Stop();
    twin->SetVolume(0);
    EXPECT_TRUE(rig.music().isPlaying());
    copy->SetActive(false);
    EXPECT_TRUE(rig.music().isPlaying());
}

// Goes through the scene loader instead of building objects by hand, so the component's fields
// arrive from JSON.
TEST(AudioSource, PlayOnAwakeFromASceneFile) {
    AudioRig rig("dummy");
    // Must come before LoadScene(), which needs the type registered to create the "AudioSource"
    // named in the file.
    RegisterAudioComponents(ComponentRegistry::Global());
    WriteBytes(rig.Dir() / "Resources" / "Music" / "track1.wav", WavBytes(Level(1.0, 1000)));
    WriteBytes(rig.Dir() / "scenes" / "main.json", R"({"objects": [{"name": "music",
        "components": [{"type": "AudioSource", "clip": "Music/track1", "volume": 0.6,
                        "loop": false, "playOnAwake": true, "spatial": false}]}]})");
    ASSERT_TRUE(rig.engine().LoadScene("main"));
    GameObject* music = rig.engine().scene()->Find("music");
    auto* source = music->GetComponent<AudioSource>();
    EXPECT_FLOAT_EQ(source->volume, 0.6f);
    // Load() gives the same pointer for the same path, so equality shows that the source holds the
    // shared clip.
    EXPECT_EQ(source->Clip(), rig.audio().Load("Music/track1")) << "loaded when it woke";
    EXPECT_TRUE(source->isPlaying());
    music->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    // Unlike a source without playOnAwake, this one starts again each time its object is shown.
    music->SetActive(true);
    EXPECT_TRUE(source->isPlaying()) << "enabled again: plays again";
    rig.Frames(5);
}

// Starts with 4 voices and allows 8, so the fifth one-shot already needs the pool to grow.
TEST(AudioSource, VoicesGrowWhenAllAreBusyUpToTheirLimit) {
    AudioDeviceConfig device;
    device.voices = 4;
    device.maxVoices = 8;
    AudioRig rig("dummy", device);
    const AudioClip* clip = rig.Clip("hum", Level(1.0, 1000));
    rig.MakeScene();
    for (int i = 0; i < 8; ++i) rig.fx().PlayOneShot(clip);
    EXPECT_EQ(rig.audio().SoundingVoiceCount(), 8) << "none of the earlier ones was cut";
    EXPECT_EQ(rig.audio().VoiceCount(), 8);
    // Capturing starts only now, with all 8 voices taken. The ninth and tenth sounds are dropped,
    // and the two refusals share one message.
    LogCapture log;
    rig.fx().PlayOneShot(clip);
    rig.fx().PlayOneShot(clip);
    EXPECT_EQ(rig.audio().SoundingVoiceCount(), 8);
    EXPECT_EQ(log.Count("voices are busy"), 1);
}

TEST(AudioSource, ClipsLoadOnceByPathAndKnowTheirLength) {
    AudioRig rig("dummy");
    const AudioClip* tone = rig.Clip("tone", Level(0.2, 1000));
    EXPECT_FALSE(tone->isSilent());
    EXPECT_EQ(tone->path(), "Sounds/tone");
    EXPECT_NEAR(tone->length(), 0.2, 1e-3);
    // Cached: the file is not read again.
    std::filesystem::remove(rig.Dir() / "Resources" / "Sounds" / "tone.wav");
    LogCapture log;
    // With the file gone, only a cached clip can give the same pointer without an error.
    EXPECT_EQ(rig.audio().Load("Sounds/tone"), tone);
    EXPECT_EQ(log.Count("KS Error"), 0);
    // Another rate and speaker count is converted to the device's; the length stays.
    const AudioClip* mono = rig.Clip("mono", Level(0.5, 1000, 22050, 1));
    // The file holds 11025 mono samples. Read as 44100 Hz stereo without conversion they would
    // last 0.125 s, not 0.5 s.
    EXPECT_NEAR(mono->length(), 0.5, 1e-3);
    // A path may name its file in full.
    WriteBytes(rig.Dir() / "Resources" / "Sounds" / "full.wav", WavBytes(Level(0.1, 1000)));
    // The other paths here leave the extension off, so this one must not get a second one added.
    EXPECT_FALSE(rig.audio().Load("Sounds/full.wav")->isSilent());
}

// One unusable sound: what to put on disk, the path to ask for, and a piece of text the error must
// contain.
struct BadClip {
    const char* name;
    const char* file;  // written under Resources/ ("" for none)
    // A std::string because WAV bytes contain zeros, where a C string would end.
    std::string bytes;
    const char* resourcePath;
    const char* says;
};

// GoogleTest finds this by argument type and prints the case name instead of a dump of the
// struct's bytes.
void PrintTo(const BadClip& c, std::ostream* os) { *os << c.name; }

class AudioBadClip : public testing::TestWithParam<BadClip> {};

// Each case loads its path twice, then tries to play the result both ways.
TEST_P(AudioBadClip, LogsOneErrorNamingThePathAndPlaysNothing) {
    const BadClip& c = GetParam();
    AudioRig rig("dummy");
    // No file name means nothing is written. EmptyFile differs: it names a file and writes zero
    // bytes to it.
    if (*c.file) WriteBytes(rig.Dir() / "Resources" / c.file, c.bytes);
    rig.MakeScene();
    LogCapture log;
    const AudioClip* clip = rig.audio().Load(c.resourcePath);
    // A failed load still gives a clip object, so the calls below need no null check.
    ASSERT_NE(clip, nullptr);
    // The failure is cached like a success, which is why the second request adds no error.
    EXPECT_EQ(rig.audio().Load(c.resourcePath), clip);
    EXPECT_TRUE(clip->isSilent());
    EXPECT_EQ(clip->length(), 0.f);
    // ASSERT also ensures there is a line for Lines()[0] to print below.
    ASSERT_EQ(log.Count("KS Error"), 1) << "once, however often the path is asked for";
    EXPECT_EQ(log.Count(std::string("\"") + c.resourcePath + "\""), 1);
    EXPECT_EQ(log.Count(c.says), 1) << log.Lines()[0];
    rig.fx().PlayOneShot(clip);
    rig.music().SetClip(clip);
    rig.music().Play();
    EXPECT_FALSE(rig.music().isPlaying());
    EXPECT_EQ(rig.audio().SoundingVoiceCount(), 0);
    // Playing the bad clip reports nothing further; the load has already said it.
    EXPECT_EQ(log.Count("KS Error"), 1);
}

// Twenty bytes end right after the format chunk's size field, so the 16 bytes it promises are
// absent.
std::string TruncatedWav() { return WavBytes(Level(0.1, 1000)).substr(0, 20); }

// A good file with the little-endian value `v` written over `bytes` bytes at `at` (the header:
// 16 format size, 20 format tag, 22 channels, 24 rate, 32 frame size, 34 bits, 40 data size).
std::string PatchedWav(size_t at, uint32_t v, int bytes) {
    std::string b = WavBytes(Level(0.1, 1000));
    // Lowest byte first: 0x7fffffff at 40 becomes ff ff ff 7f in bytes 40 to 43. The caller must
    // keep at + bytes inside the file, as nothing checks it.
    for (int i = 0; i < bytes; ++i) b[at + i] = char((v >> (8 * i)) & 0xff);
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioBadClip,
    testing::Values(
        BadClip{"Missing", "", "", "Sounds/strike", "not found"},
        BadClip{"NotASound", "Sounds/junk.wav", "this is no sound at all", "Sounds/junk",
                "could not be read from"},
        BadClip{"EmptyFile", "Sounds/empty.wav", "", "Sounds/empty", "could not be read from"},
        BadClip{"TruncatedHeader", "Sounds/cut.wav", TruncatedWav(), "Sounds/cut",
                "could not be read from"},
        BadClip{"NoSamples", "Sounds/hollow.wav", WavBytes(Samples{}), "Sounds/hollow",
                "could not be read from"},
        BadClip{"CompressedSamples", "Sounds/adpcm.wav", PatchedWav(20, 2, 2), "Sounds/adpcm",
                "its samples are in a compressed format (2); use plain PCM"},
        BadClip{"ThousandsOfChannels", "Sounds/wide.wav", PatchedWav(22, 0xffff, 2), "Sounds/wide",
                "it claims 65535 channels"},
        BadClip{"NoRate", "Sounds/still.wav", PatchedWav(24, 0, 4), "Sounds/still",
                "it claims 0 samples per second"},
        BadClip{"SevenBitSamples", "Sounds/odd.wav", PatchedWav(34, 7, 2), "Sounds/odd",
                "it claims 7-bit samples"},
        BadClip{"FrameSizeMismatch", "Sounds/skew.wav", PatchedWav(32, 3, 2), "Sounds/skew",
                "its frame size does not match"},
        BadClip{"SamplesPastTheEnd", "Sounds/long.wav", PatchedWav(40, 0x7fffffff, 4),
                "Sounds/long", "its samples run past the end of the file"},
        BadClip{"FormatPastTheEnd", "Sounds/fmt.wav", PatchedWav(16, 0xffffffff, 4), "Sounds/fmt",
                "its chunks run past the end of the file"},
        BadClip{"BrokenOggFoundAfterTheWav", "Music/track9.ogg", "OggS and then nothing useful",
                "Music/track9", "track9.ogg"},
        // Too short for the mixer to tell its kind: it gives up, and the reader must still close.
        BadClip{"OggOfElevenBytes", "Sounds/short.ogg", std::string("OggS\0\2\0\0\0\0\0", 11),
                "Sounds/short", "short.ogg"},
        BadClip{"EmptyPath", "", "", "", "empty resource path"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a device nothing is heard, but a sound lasts its length of the engine's clock, so a
// playlist moves on at the same frame however fast the run goes.
TEST(AudioWithoutDevice, LogsOneErrorThenSoundsKeepTheGameClock) {
    // Created before the rig, because the device is opened, and its failure logged, while the rig
    // is being built.
    LogCapture log;
    AudioRig rig("no-such-driver");
    EXPECT_TRUE(rig.audio().IsSilent());
    ASSERT_EQ(log.Count("KS Error"), 1);
    EXPECT_EQ(log.Count("KS Error: audio: "), 1);
    // Files are still checked, so the same mistakes are reported with or without a device.
    const AudioClip* tone = rig.Clip("tone", Level(0.2, 1000));
    EXPECT_NEAR(tone->length(), 0.2, 1e-3);
    EXPECT_EQ(log.Count("KS Error"), 1);
    EXPECT_TRUE(rig.audio().Load("Sounds/none")->isSilent());
    // The missing file adds its own error to the one about the device.
    EXPECT_EQ(log.Count("KS Error"), 2);
    rig.MakeScene();
    rig.fx().PlayOneShot(tone);
    rig.music().SetClip(tone);
    rig.music().Play();
    rig.music().SetVolume(0.3f);
    EXPECT_TRUE(rig.music().isPlaying());
    EXPECT_EQ(rig.audio().SoundingVoiceCount(), 2);
    rig.Frames(11);  // 0.183 s of the 0.2 s tone
    EXPECT_TRUE(rig.music().isPlaying());
    // Thirteen frames of 1/60 s make about 0.217 s, clearly past the end. Twelve would land on 0.2
    // s itself, where rounding could decide.
    rig.Frames(2);
    EXPECT_FALSE(rig.music().isPlaying()) << "ended after its length of game clock";
    EXPECT_EQ(rig.audio().SoundingVoiceCount(), 0);
    rig.music().loop = true;
    rig.music().Play();
    // A full second, five times the tone's length.
    rig.Frames(60);
    EXPECT_TRUE(rig.music().isPlaying()) << "a looping sound goes on";
    rig.music().Stop();
    EXPECT_EQ(rig.audio().SoundingVoiceCount(), 0);
    // Still the device and the missing file: playing without a device logs nothing more.
    EXPECT_EQ(log.Count("KS Error"), 2);
}

// The engine gets no AudioSystem at all, so sources have nowhere to load from or play to.
TEST(AudioWithoutSystem, ClipsAreSilentAndSourcesDoNothing) {
    Engine engine(Engine::Config{});
    auto scene = std::make_unique<Scene>("quiet");
    auto* source = scene->CreateObject("fx")->AddComponent<AudioSource>();
    source->clip = "Sounds/strike";
    // The engine takes over the scene here. The object does not move, so the source pointer stays
    // valid.
    engine.SetScene(std::move(scene));
    EXPECT_EQ(engine.GetSystem<AudioSystem>(), nullptr);
    source->PlayOneShot(AudioClip::Silent());
    source->Play();
    source->SetVolume(0.5f);
    EXPECT_FALSE(source->isPlaying());
    // Runs the source through a frame as well, since the calls above do not cover its updates.
    engine.Frame();
}

}  // namespace

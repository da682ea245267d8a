// The list of generated clips and writing them.
#include "tools/soundgen/Catalogue.h"

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Music.h"

namespace soundgen {

// Pairs each output path with a function that renders its clip, and turns that list into WAV
// files. Nothing is rendered until WriteCatalogue walks the list, which makes, writes and records
// one clip at a time and stops at the first failure.
const std::vector<ClipEntry>& Catalogue() {
    static const std::vector<ClipEntry> entries = {
        {"Sounds/strike.wav", MakeStrike},
        {"Sounds/throw.wav", MakeThrow},
        {"Sounds/ballPot1.wav", [] { return MakeBallPot(1); }},
        {"Sounds/ballPot2.wav", [] { return MakeBallPot(2); }},
        {"Sounds/ballPot3.wav", [] { return MakeBallPot(3); }},
        {"Sounds/bonus.wav", MakeBonus},
        {"Sounds/miss.wav", MakeMiss},
        {"Sounds/button.wav", MakeButton},
        {"Music/track1.wav", [] { return RenderTrack(MusicTracks()[0]); }},
        {"Music/track2.wav", [] { return RenderTrack(MusicTracks()[1]); }},
        {"Music/track3.wav", [] { return RenderTrack(MusicTracks()[2]); }},
    };
    return entries;
}

bool WriteCatalogue(const std::filesystem::path& resourcesDir, std::vector<WrittenClip>& written,
                    std::string& error) {
    for (const ClipEntry& entry : Catalogue()) {
        const PcmBuffer pcm = entry.make();
        if (!WriteWavFile(resourcesDir / entry.path, pcm, error)) return false;
        // Recorded only after a successful write. The size is a 44-byte WAV header plus two bytes
        // per sample, so 1000 samples give 2044.
        written.push_back({entry.path, pcm.Seconds(), 44 + pcm.samples.size() * 2});
    }
    return true;
}

}  // namespace soundgen

// SPDX-License-Identifier: MIT
// The list of generated clips and writing them: the effects as WAV (short, and played from
// memory), the music as Ogg Vorbis (a tenth of the size, streamed as it plays).
#include "tools/soundgen/Catalogue.h"

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Music.h"
#include "tools/soundgen/OggVorbis.h"

namespace soundgen {

// Pairs each output path with a callable that synthesises its samples, then renders, encodes and
// saves the clips one after another. The table is built on the first call and shared by reference
// afterwards; no sound is made until WriteCatalogue calls an entry's `make`. The path's ending
// alone picks the encoder, and the first failure ends the run with the earlier files left in
// place.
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
        {"Music/track1.ogg", [] { return RenderTrack(MusicTracks()[0]); }},
        {"Music/track2.ogg", [] { return RenderTrack(MusicTracks()[1]); }},
        {"Music/track3.ogg", [] { return RenderTrack(MusicTracks()[2]); }},
    };
    return entries;
}

bool IsOggPath(const std::string& path) {
    // The size test keeps `size() - 4` from wrapping on short paths, and a bare ".ogg" with no
    // name before it does not count.
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
}

bool WriteCatalogue(const std::filesystem::path& resourcesDir, std::vector<WrittenClip>& written,
                    std::string& error) {
    for (const ClipEntry& entry : Catalogue()) {
        const PcmBuffer pcm = entry.make();
        std::vector<uint8_t> bytes;
        if (IsOggPath(entry.path)) {
            if (!EncodeOggVorbis(pcm, kMusicVorbisQuality, bytes, error)) {
                error = entry.path + ": " + error;
                return false;
            }
        } else {
            bytes = EncodeWav(pcm);
        }
        if (!WriteFileAtomically(resourcesDir / entry.path, bytes, error)) return false;
        // Appended only once the file is written, so a failed clip never shows up here.
        written.push_back({entry.path, pcm.Seconds(), bytes.size()});
    }
    return true;
}

}  // namespace soundgen

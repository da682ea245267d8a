// SPDX-License-Identifier: MIT
// The game's music tracks: for each, a song plan (key, tempo, sections, seed) and the tones that
// play it. RenderTrack composes the song (Composer.h), plays every note and drum hit into a mono
// mix with a little reverb, and masters it near -9 dBFS with a fade-out over the final chord.
// 32000 Hz mono keeps a 60-90 s track under 6 MB (stereo at that length would not fit).
#pragma once

#include <vector>

#include "tools/soundgen/Composer.h"
#include "tools/soundgen/Drums.h"
#include "tools/soundgen/Instruments.h"
#include "tools/soundgen/Reverb.h"
#include "tools/soundgen/Wav.h"

namespace soundgen {

constexpr int kMusicSampleRate = 32000;

struct TrackDesign {
    SongPlan song;
    LeadTone lead;
    BassTone bass;
    KeysTone keys;
    PadTone pad;
    DrumLevels drums;
    ReverbSettings reverb;
    float reverbLevel = 0.3f;  // wet signal added to the dry mix
    float tailSec = 3.0f;      // seconds of ring after the final chord's bar
    float fadeOutSec = 4.5f;   // the last seconds fade to silence
};

// The three tracks, in file order (track1, track2, track3).
const std::vector<TrackDesign>& MusicTracks();

PcmBuffer RenderTrack(const TrackDesign& design);

}  // namespace soundgen

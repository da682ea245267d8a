// SPDX-License-Identifier: MIT
// The game's sound effects, each synthesised from a fixed seed so the build always writes the same
// bytes: the putter strike, the throw whoosh, three cup drops, the returning-putt bonus, the miss
// tone and the button click. 44100 Hz mono, peak near -3 dBFS, silent first and last sample.
#pragma once

#include "tools/soundgen/Wav.h"

namespace soundgen {

constexpr int kEffectSampleRate = 44100;

// Club on ball: a bright tick over a tiny resonant knock, about 80 ms.
PcmBuffer MakeStrike();
// The ball leaving: a band of noise sweeping up and back down, about 250 ms.
PcmBuffer MakeThrow();
// The ball dropping into the plastic cup: a few bounces with a hollow ring and a short rattle.
// variant 1, 2 or 3 (other values fall back to 1); each has its own pitch and bounce pattern,
// 450 to 580 ms.
PcmBuffer MakeBallPot(int variant);
// A bright rising bell arpeggio (G major), about 700 ms.
PcmBuffer MakeBonus();
// A soft tone gliding down about an octave, about 500 ms.
PcmBuffer MakeMiss();
// A short soft click for menu buttons, about 40 ms.
PcmBuffer MakeButton();

}  // namespace soundgen

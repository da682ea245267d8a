// SPDX-License-Identifier: MIT
// The Ogg Vorbis form of the music: the mastered 16-bit samples encoded by libvorbisenc at a
// quality level, in one logical stream of a fixed serial number and with no tags of our own,
// so the same samples give the same bytes on every build (the tracks would otherwise change
// with each rebuild). Catalogue.cpp writes the tracks through here; the game decodes them with
// its own reader (engine/audio/VorbisStream.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/soundgen/Wav.h"

namespace soundgen {

// Vorbis quality from -0.1 to 1.0 (oggenc's -q 5 is 0.5). At 0.5 a mono track at 32 kHz takes
// about 70 kbit/s; the synthesiser's music keeps its quiet fade and reverb tail without the
// warble lower levels bring in.
constexpr float kMusicVorbisQuality = 0.4f;
// The stream's serial number. Any fixed value does; a random one would change every file.
constexpr uint32_t kVorbisSerial = 0x506c6f76;

// The whole file. False with `error` set when the encoder refuses the format (an empty
// buffer, a rate or speaker count libvorbis has no mode for).
bool EncodeOggVorbis(const PcmBuffer& pcm, float quality, std::vector<uint8_t>& out,
                     std::string& error);

}  // namespace soundgen

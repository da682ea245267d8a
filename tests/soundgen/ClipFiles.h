// SPDX-License-Identifier: MIT
// Reading back what the generator wrote, whatever its form: WAV through soundgen's own strict
// reader, Ogg Vorbis through the reference decoder (libvorbisfile), so the encoder is checked by
// a decoder other than the game's.
#pragma once

#include <filesystem>

#include "tools/soundgen/Wav.h"

namespace soundgen::test {

WavDecodeResult ReadOggFile(const std::filesystem::path& path);
// By the file's ending: ".ogg" through ReadOggFile, anything else through ReadWavFile.
WavDecodeResult ReadClipFile(const std::filesystem::path& path);

}  // namespace soundgen::test

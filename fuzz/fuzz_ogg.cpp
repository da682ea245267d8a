// SPDX-License-Identifier: MIT
// Ogg Vorbis files: checked by their first and last pages, and when accepted, decoded to their
// end by the game's own decoder from memory as the music stream reads them, then rewound. Every
// page's checksum is made right first, so the fuzzer's changes reach the decoder (whose setup
// header, the codebooks, is where damage matters) instead of stopping at a checksum: anyone can
// write a damaged file with good checksums.
#include <stdio.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/OggFile.h"
#include "engine/audio/SoundFile.h"
#include "engine/audio/VorbisFrames.h"

namespace {

void Reseal(std::string& b) {
    for (size_t at = 0; at + 27 <= b.size();) {
        const size_t count = uint8_t(b[at + 26]);
        if (at + 27 + count > b.size()) return;
        size_t end = at + 27 + count;
        for (size_t i = 0; i < count; ++i) end += uint8_t(b[at + 27 + i]);
        if (end > b.size() || b.compare(at, 4, "OggS") != 0) return;
        const uint32_t crc = engine::OggChecksum(std::string_view(b).substr(at, end - at));
        for (size_t i = 0; i < 4; ++i) b[at + 22 + i] = char((crc >> (8 * i)) & 0xff);
        at = end;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string sealed(reinterpret_cast<const char*>(data), size);
    Reseal(sealed);
    const std::string_view bytes(sealed);
    engine::SoundHeader header;
    header.kind = engine::SoundKind::Ogg;
    std::string why;
    if (!engine::CheckOgg(bytes, header.ogg, why)) {
        if (why.empty()) __builtin_trap();  // a refusal must say why
        return 0;
    }
    // fmemopen wants a buffer it may treat as its own.
    std::vector<char> copy(bytes.begin(), bytes.end());
    FILE* file = fmemopen(copy.data(), copy.size(), "rb");
    if (!file) return 0;
    engine::VorbisFrames frames;
    if (!frames.Open(file, header, why)) {
        if (why.empty()) __builtin_trap();
        return 0;
    }
    // At most a minute of the sound, a piece at a time as the stream asks for it.
    std::vector<float> piece(4096 * static_cast<size_t>(header.ogg.channels));
    const uint64_t most = std::min<uint64_t>(header.ogg.frames, 60u * 48000u);
    uint64_t read = 0;
    while (read < most) {
        const size_t got = frames.Read(piece.data(), 4096);
        if (got == 0) break;
        for (size_t i = 0; i < got * static_cast<size_t>(header.ogg.channels); ++i)
            if (!std::isfinite(piece[i])) __builtin_trap();  // it would poison the mix
        read += got;
    }
    if (frames.Rewind()) frames.Read(piece.data(), 4096);
    return 0;
}

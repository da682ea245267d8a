// SPDX-License-Identifier: MIT
// What an Ogg Vorbis file holds, read from its first and last pages without decoding it: the
// speaker count and rate its identification header announces, and its length, the sample
// position the last whole page of the stream reaches. Every page read is checked (its header
// inside the bytes, its checksum), so a file cut short, one that is not Vorbis or one that claims
// an impossible format is refused here with the reason, before a decoder is asked to set up for
// it. The silent device takes a track's length from here; VorbisStream.h decodes the samples.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct OggFormat {
    int channels = 0;
    int sampleRate = 0;   // frames per second
    uint64_t frames = 0;  // frames the stream decodes to
    float Seconds() const {
        return sampleRate > 0 ? static_cast<float>(double(frames) / sampleRate) : 0.f;
    }
};

// `head` is the file's first bytes (at least its first page), `tail` its last ones (the last
// whole page inside them), `fileBytes` its size. False with `why` when it is no Vorbis stream
// this game can play.
bool CheckOggHeader(std::string_view head, std::string_view tail, uint64_t fileBytes,
                    OggFormat& format, std::string& why);
// The same on the whole file in memory.
bool CheckOgg(std::string_view bytes, OggFormat& format, std::string& why);

// The checksum an Ogg page (its header and body, `page`) carries: CRC-32 of polynomial
// 0x04c11db7 over the page with its checksum field counted as zeros.
uint32_t OggChecksum(std::string_view page);

// The bytes of the file's tail that CheckOggHeader looks for the last page in: a page is at most
// 65,307 bytes, so a tail of two holds a whole page even when the file ends inside the last one.
constexpr std::size_t kOggTailBytes = 2 * 65307;

}  // namespace engine

// SPDX-License-Identifier: MIT
#include "tests/soundgen/ClipFiles.h"

#include <vorbis/vorbisfile.h>

namespace soundgen::test {

// Decodes clips to 16-bit samples, with channels interleaved, choosing the Ogg Vorbis or WAV
// reader by the file's ending. The Ogg path reads in pieces until the decoder reports the end, and
// only then sets ok; a failed open or a damaged stretch returns early with an error text.
WavDecodeResult ReadOggFile(const std::filesystem::path& path) {
    WavDecodeResult r;
    OggVorbis_File file;
    if (ov_fopen(path.string().c_str(), &file) != 0) {
        r.error = path.string() + ": not an Ogg Vorbis file";
        return r;
    }
    const vorbis_info* info = ov_info(&file, -1);
    r.pcm.sampleRate = static_cast<int>(info->rate);
    r.pcm.channels = info->channels;
    std::vector<char> piece(1 << 15);
    for (;;) {
        int section = 0;
        const long got =
            ov_read(&file, piece.data(), static_cast<int>(piece.size()), 0, 2, 1, &section);
        if (got == 0) break;
        if (got < 0) {
            r.error = path.string() + ": damaged at sample " + std::to_string(r.pcm.samples.size());
            ov_clear(&file);
            return r;
        }
        // The decoder was asked for little-endian signed 16-bit samples, so the low byte comes
        // first: 0x34, 0x12 becomes 0x1234.
        for (long i = 0; i + 1 < got; i += 2)
            r.pcm.samples.push_back(static_cast<int16_t>(
                static_cast<uint16_t>(uint8_t(piece[i]) | uint8_t(piece[i + 1]) << 8)));
    }
    ov_clear(&file);
    r.ok = true;
    return r;
}

WavDecodeResult ReadClipFile(const std::filesystem::path& path) {
    return path.extension() == ".ogg" ? ReadOggFile(path) : ReadWavFile(path);
}

}  // namespace soundgen::test

// SPDX-License-Identifier: MIT
#include "engine/audio/VorbisFrames.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/audio/StbVorbis.h"

namespace engine {
namespace {

// The decoder's error codes as a reason a player can act on.
std::string DecoderFault(int error) {
    switch (error) {
        // The shift turns bytes into KiB: 1 << 20 becomes 1024 in the message.
        case VORBIS_outofmem:
            return "its Vorbis headers ask for more than the " +
                   std::to_string(VorbisFrames::kArenaBytes >> 10) + " KiB a track may use";
        case VORBIS_too_many_channels: return "it has more channels than the decoder takes";
        case VORBIS_unexpected_eof: return "it ends inside its Vorbis headers";
        case VORBIS_feature_not_supported:
            return "it uses a Vorbis feature the decoder does not have (floor type 0)";
        case VORBIS_missing_capture_pattern:
        case VORBIS_invalid_first_page:
        case VORBIS_invalid_stream_structure_version:
        case VORBIS_continued_packet_flag_invalid:
        case VORBIS_incorrect_stream_serial_number:
        case VORBIS_ogg_skeleton_not_supported:
            return "its Ogg pages are damaged or not one Vorbis stream";
        // These codes share the default's message, so a code not listed here still gives a reason,
        // with its number in it.
        case VORBIS_invalid_setup:
        case VORBIS_invalid_stream:
        case VORBIS_bad_packet_type:
        case VORBIS_invalid_api_mixing:
        default:
            return "its Vorbis headers are damaged (decoder error " + std::to_string(error) + ")";
    }
}

}  // namespace

// Ownership of the opened file passes to the other overload, which sees to its closing on every
// path, so there is no fclose here. A failed open still drops the track that was open before.
bool VorbisFrames::Open(const std::string& path, const SoundHeader& header, std::string& why) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        Close();
        why = std::string("the file cannot be opened: ") + std::strerror(errno);
        return false;
    }
    return Open(file, header, why);
}

bool VorbisFrames::Open(std::FILE* file, const SoundHeader& header, std::string& why) {
    // The previous decoder lives in the arena, so it must be closed before a new one is set up
    // over the same memory.
    Close();
    if (header.kind != SoundKind::Ogg || header.ogg.channels <= 0) {
        std::fclose(file);
        why = "it is not an Ogg Vorbis file that can be read";
        return false;
    }
    // Elements of max_align_t make the block aligned for whatever the decoder places in it. Close
    // leaves it allocated for the next track.
    if (!arena_) arena_.reset(new std::max_align_t[kArenaBytes / sizeof(std::max_align_t)]);
    stb_vorbis_alloc arena{reinterpret_cast<char*>(arena_.get()), static_cast<int>(kArenaBytes)};
    int error = 0;
    // The decoder closes the file when it is closed, or at once when it cannot be set up.
    decoder_ = stb_vorbis_open_file(file, 1, &error, &arena);
    if (!decoder_) {
        why = DecoderFault(error);
        return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(decoder_);
    // SoundStream sizes its read buffer from the header's channel count, so a stream with more
    // channels would make Read write past its end.
    if (info.channels != header.ogg.channels ||
        info.sample_rate != static_cast<unsigned>(header.ogg.sampleRate)) {
        why = "its stream is not the one its first page announced";
        Close();
        return false;
    }
    channels_ = info.channels;
    return true;
}

// Can be called repeatedly. Read tests decoder_ before it divides by channels_, so the zero left
// here is never a divisor.
void VorbisFrames::Close() {
    if (decoder_) stb_vorbis_close(decoder_);
    decoder_ = nullptr;
    channels_ = 0;
}

bool VorbisFrames::Rewind() { return decoder_ && stb_vorbis_seek_start(decoder_) != 0; }

size_t VorbisFrames::Read(float* out, size_t frames) {
    if (!decoder_ || frames == 0) return 0;
    // The decoder counts floats in an int, so the frames are capped first: for stereo at
    // 1073741823, which makes 2147483646 floats and still fits.
    const size_t most = static_cast<size_t>(INT_MAX / channels_);
    const int floats = static_cast<int>(std::min(frames, most)) * channels_;
    const int got = stb_vorbis_get_samples_float_interleaved(decoder_, channels_, out, floats);
    // The result counts frames, not floats: 8192 floats of stereo come back as at most 4096.
    if (got <= 0) return 0;
    // A damaged stream's codebooks can decode to infinities, and from them to NaN, which would
    // poison the whole mix (and the conversion to the device's integers): they are silence.
    for (size_t i = 0; i < static_cast<size_t>(got) * static_cast<size_t>(channels_); ++i)
        if (!std::isfinite(out[i])) out[i] = 0.f;
    return static_cast<size_t>(got);
}

}  // namespace engine

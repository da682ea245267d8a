// SPDX-License-Identifier: MIT
// libvorbisenc's usual sequence: the three header packets on pages of their own (so the first
// audio page starts a page, where a decoder rewinds to), then the samples a block at a time,
// each finished page appended as it comes. The encoder's own state is freed on every path.
#include "tools/soundgen/OggVorbis.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace soundgen {
namespace {

// Frames handed to the analyser at a time; any size gives the same stream.
constexpr int kBlockFrames = 4096;

class Encoder {
public:
    Encoder() {
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
    }
    ~Encoder() {
        if (streamOpen_) ogg_stream_clear(&stream_);
        if (blockOpen_) vorbis_block_clear(&block_);
        if (dspOpen_) vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool Encode(const PcmBuffer& pcm, float quality, std::vector<uint8_t>& out,
                std::string& error) {
        if (pcm.channels < 1 || pcm.channels > 2 || pcm.Frames() == 0) {
            error = "no samples to encode (" + std::to_string(pcm.channels) + " channels, " +
                    std::to_string(pcm.Frames()) + " frames)";
            return false;
        }
        if (vorbis_encode_init_vbr(&info_, pcm.channels, pcm.sampleRate, quality) != 0) {
            error = "the Vorbis encoder has no mode for " + std::to_string(pcm.channels) +
                    " channels at " + std::to_string(pcm.sampleRate) + " Hz";
            return false;
        }
        vorbis_analysis_init(&dsp_, &info_);
        dspOpen_ = true;
        vorbis_block_init(&dsp_, &block_);
        blockOpen_ = true;
        ogg_stream_init(&stream_, static_cast<int>(kVorbisSerial));
        streamOpen_ = true;

        ogg_packet identification, comments, codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &identification, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &identification);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0) Append(page, out);

        const size_t frames = pcm.Frames();
        const size_t channels = static_cast<size_t>(pcm.channels);
        for (size_t at = 0; at < frames; at += kBlockFrames) {
            const size_t n = std::min<size_t>(kBlockFrames, frames - at);
            float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(n));
            for (size_t f = 0; f < n; ++f)
                for (size_t c = 0; c < channels; ++c)
                    buffer[c][f] =
                        static_cast<float>(pcm.samples[(at + f) * channels + c]) / 32768.f;
            vorbis_analysis_wrote(&dsp_, static_cast<int>(n));
            Drain(out);
        }
        vorbis_analysis_wrote(&dsp_, 0);  // the end of the stream
        Drain(out);
        while (ogg_stream_flush(&stream_, &page) != 0) Append(page, out);
        return true;
    }

private:
    static void Append(const ogg_page& page, std::vector<uint8_t>& out) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }

    // Every block the analyser has ready, encoded, and every page that fills.
    void Drain(std::vector<uint8_t>& out) {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) != 0) {
                ogg_stream_packetin(&stream_, &packet);
                while (ogg_stream_pageout(&stream_, &page) != 0) Append(page, out);
            }
        }
    }

    vorbis_info info_;
    vorbis_comment comment_;
    vorbis_dsp_state dsp_;
    vorbis_block block_;
    ogg_stream_state stream_;
    bool dspOpen_ = false, blockOpen_ = false, streamOpen_ = false;
};

}  // namespace

bool EncodeOggVorbis(const PcmBuffer& pcm, float quality, std::vector<uint8_t>& out,
                     std::string& error) {
    out.clear();
    Encoder encoder;
    return encoder.Encode(pcm, quality, out, error);
}

}  // namespace soundgen

// SPDX-License-Identifier: MIT
// WAV encoding and decoding, little-endian by hand so that the bytes do not depend on the host.
#include "tools/soundgen/Wav.h"

#include <cstring>
#include <fstream>
#include <system_error>

namespace soundgen {
namespace {

// Converts PcmBuffer samples to WAV bytes and back, and moves those bytes to and from disk. The
// Put helpers append to a growing vector; the Get helpers read at a pointer without a bounds
// check, so DecodeWav tests lengths before it calls them. Writing goes from EncodeWav through a
// temporary file to a rename, reading from ReadFileBytes to DecodeWav. Detected failures come back
// as an error string.
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}

// Low half first, so 44100 (0xAC44) goes out as the bytes 44 AC 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xffff);
    PutU16(out, v >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// The result is 32 bits wide so that GetU32 can shift the upper half left by 16 without losing it.
uint32_t GetU16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
}
uint32_t GetU32(const uint8_t* p) { return GetU16(p) | (GetU16(p + 2) << 16); }
bool TagIs(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

WavDecodeResult Fail(std::string why) {
    WavDecodeResult r;
    r.error = std::move(why);
    return r;
}

}  // namespace

std::vector<uint8_t> EncodeWav(const PcmBuffer& pcm) {
    const uint32_t channels = static_cast<uint32_t>(pcm.channels);
    const uint32_t rate = static_cast<uint32_t>(pcm.sampleRate);
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out the tag and itself, 8 of the 44 header bytes: three mono samples
    // give 6 data bytes, 42 here and 50 in the whole file.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, channels);
    PutU32(out, rate);
    PutU32(out, rate * channels * 2);  // bytes per second
    PutU16(out, channels * 2);         // bytes per frame
    PutU16(out, 16);                   // bits per sample
    PutTag(out, "data");
    PutU32(out, dataBytes);
    out.resize(44 + static_cast<size_t>(dataBytes));
    uint8_t* data = out.data() + 44;
    for (size_t i = 0; i < pcm.samples.size(); ++i) {
        // Going through uint16_t keeps the two's complement bits, so -2 becomes 0xFFFE and is
        // stored as FE FF.
        const uint16_t v = static_cast<uint16_t>(pcm.samples[i]);
        data[2 * i] = static_cast<uint8_t>(v & 0xff);
        data[2 * i + 1] = static_cast<uint8_t>(v >> 8);
    }
    return out;
}

bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                         std::string& error) {
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            error = "cannot create folder " + path.parent_path().string() + ": " + ec.message();
            return false;
        }
    }
    std::filesystem::path temp = path;
    // The suffix goes after the whole name (clip.wav becomes clip.wav.part), which keeps the file
    // in the target's folder, so the rename need not cross file systems.
    temp += ".part";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file) {
            error = "cannot open " + temp.string() + " for writing";
            return false;
        }
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so a write that fails only at that point shows
        // up in the check below.
        file.close();
        if (!file) {
            error = "cannot write " + temp.string() + " (disk full?)";
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // The message is built before the removal because remove() overwrites ec.
        error = "cannot move " + temp.string() + " to " + path.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool WriteWavFile(const std::filesystem::path& path, const PcmBuffer& pcm, std::string& error) {
    return WriteFileAtomically(path, EncodeWav(pcm), error);
}

WavDecodeResult DecodeWav(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 12)
        return Fail("file too short for a RIFF header (" + std::to_string(bytes.size()) +
                    " bytes)");
    const uint8_t* base = bytes.data();
    if (!TagIs(base, "RIFF") || !TagIs(base + 8, "WAVE")) return Fail("not a RIFF/WAVE file");

    bool haveFormat = false;
    uint32_t channels = 0, rate = 0, bits = 0, blockAlign = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = base + pos;
        const uint32_t size = GetU32(chunk + 4);
        const size_t bodyStart = pos + 8;
        // Comparing with the bytes left avoids an addition that could wrap; bodyStart is at most
        // bytes.size() here, so the subtraction cannot go below zero.
        if (size > bytes.size() - bodyStart) {
            return Fail("chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                        "' claims " + std::to_string(size) + " bytes but only " +
                        std::to_string(bytes.size() - bodyStart) + " remain");
        }
        const uint8_t* body = base + bodyStart;
        if (TagIs(chunk, "fmt ")) {
            if (size < 16)
                return Fail("format chunk too short (" + std::to_string(size) + " bytes)");
            const uint32_t format = GetU16(body);
            channels = GetU16(body + 2);
            rate = GetU32(body + 4);
            blockAlign = GetU16(body + 12);
            bits = GetU16(body + 14);
            if (format != 1) return Fail("not PCM (format tag " + std::to_string(format) + ")");
            if (bits != 16)
                return Fail("not 16-bit (" + std::to_string(bits) + " bits per sample)");
            if (channels < 1 || channels > 2)
                return Fail("unsupported channel count " + std::to_string(channels));
            if (rate == 0) return Fail("sample rate is 0");
            // With 1 or 2 channels this leaves blockAlign at 2 or 4, so the modulo in the data
            // branch never divides by zero.
            if (blockAlign != channels * 2)
                return Fail("block alignment " + std::to_string(blockAlign) +
                            " does not match the channels");
            haveFormat = true;
        } else if (TagIs(chunk, "data")) {
            if (!haveFormat) return Fail("data chunk before the format chunk");
            // In stereo a frame is 4 bytes, so 10 bytes of data are refused; a size of 0 passes
            // and gives an empty clip.
            if (size % blockAlign != 0)
                return Fail("data size " + std::to_string(size) +
                            " is not a whole number of frames");
            WavDecodeResult r;
            r.ok = true;
            r.pcm.sampleRate = static_cast<int>(rate);
            r.pcm.channels = static_cast<int>(channels);
            r.pcm.samples.resize(size / 2);
            for (size_t i = 0; i < r.pcm.samples.size(); ++i) {
                r.pcm.samples[i] =
                    static_cast<int16_t>(static_cast<uint16_t>(GetU16(body + 2 * i)));
            }
            return r;
        }
        // A 5-byte body moves on by 6. If the file ends without the pad byte, pos lands one past
        // the end and the loop stops.
        pos = bodyStart + size + (size & 1u);  // chunks are padded to an even length
    }
    return Fail(haveFormat ? "no data chunk" : "no format chunk");
}

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path.string();
        return {};
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    if (file.bad()) {
        error = "cannot read " + path.string();
        return {};
    }
    return bytes;
}

WavDecodeResult ReadWavFile(const std::filesystem::path& path) {
    std::string error;
    std::vector<uint8_t> bytes = ReadFileBytes(path, error);
    // An empty file sets no error and goes on to DecodeWav, which rejects it as too short.
    if (!error.empty()) return Fail(error);
    WavDecodeResult r = DecodeWav(bytes);
    // ReadFileBytes already names the path in its messages; DecodeWav sees only bytes, so the path
    // is added here.
    if (!r.ok) r.error = path.string() + ": " + r.error;
    return r;
}

}  // namespace soundgen

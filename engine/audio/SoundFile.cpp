// SPDX-License-Identifier: MIT
// A WAV file is a RIFF list of chunks; only "fmt " and "data" matter here, and every chunk's size
// is checked against what is left of the file before the next one is looked at.
#include "engine/audio/SoundFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/audio/SoundLimits.h"
#include "engine/core/FileBytes.h"

namespace engine {
namespace {

// Both readers below refuse anything larger. Sizes that pass are small enough for the casts to
// size_t, and for the negated long that the seek into a file's tail uses.
constexpr std::size_t kMaxSoundBytes = 64u << 20;

// The caller must have checked that both bytes exist. Each goes through uint8_t first because a
// signed char of 0x80 or more would spread its sign over the upper bits. Bytes 44 AC give 0xAC44,
// 44100.
uint32_t Le16(std::string_view b, std::size_t at) {
    return uint8_t(b[at]) | uint32_t(uint8_t(b[at + 1])) << 8;
}
uint32_t Le32(std::string_view b, std::size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }

constexpr uint32_t kPcm = 1, kFloat = 3, kExtensible = 0xfffe;

// Fields are stored before they are judged, so after a false return `f` may hold refused values.
bool CheckFormatChunk(std::string_view fmt, WavFormat& f, std::string& why) {
    if (fmt.size() < 16) {
        why = "its format chunk is too short";
        return false;
    }
    uint32_t tag = Le16(fmt, 0);
    if (tag == kExtensible) {
        // The sub-format GUID takes 16 bytes from offset 24, hence 40.
        if (fmt.size() < 40) {
            why = "its extensible format chunk is too short";
            return false;
        }
        tag = Le16(fmt, 24);  // the first two bytes of the sub-format's GUID
    }
    if (tag != kPcm && tag != kFloat) {
        why = "its samples are in a compressed format (" + std::to_string(tag) + "); use plain PCM";
        return false;
    }
    f.isFloat = tag == kFloat;
    f.channels = static_cast<int>(Le16(fmt, 2));
    // Clearing the top bit keeps the int from going negative: 0x80000001 becomes 1, and
    // PlayableShape judges what is left.
    f.sampleRate = static_cast<int>(Le32(fmt, 4) & 0x7fffffff);
    f.bitsPerSample = static_cast<int>(Le16(fmt, 14));
    const uint32_t blockAlign = Le16(fmt, 12);
    const bool bitsOk = f.isFloat ? f.bitsPerSample == 32
                                  : f.bitsPerSample == 8 || f.bitsPerSample == 16 ||
                                        f.bitsPerSample == 24 || f.bitsPerSample == 32;
    if (!PlayableShape(f.channels, f.sampleRate, why)) return false;
    if (!bitsOk) {
        why = "it claims " + std::to_string(f.bitsPerSample) + "-bit samples";
        return false;
    }
    if (blockAlign != static_cast<uint32_t>(f.FrameBytes())) {
        why = "its frame size does not match its channels and sample size";
        return false;
    }
    return true;
}

// Which kind of sound file the first bytes announce; false (with the reason) for neither.
bool SniffKind(std::string_view head, SoundKind& kind, std::string& why) {
    // Only the first four bytes decide, so a RIFF file of another type passes as Wav here and is
    // refused by CheckWavHeader, which also looks for "WAVE".
    if (head.size() < 4) {
        why = "the file is too short to hold a sound (" + std::to_string(head.size()) + " bytes)";
        return false;
    }
    if (head.substr(0, 4) == "OggS") {
        kind = SoundKind::Ogg;
        return true;
    }
    if (head.substr(0, 4) != "RIFF") {
        why = "it is neither a WAV nor an Ogg file";
        return false;
    }
    kind = SoundKind::Wav;
    return true;
}

}  // namespace

bool CheckWav(std::string_view b, WavFormat& f, std::string& why) {
    uint64_t dataOffset = 0;
    return CheckWavHeader(b, b.size(), f, dataOffset, why);
}

// `b` may be just the start of the file, while `fileBytes` is its full size. Chunks are walked
// until "data", whose samples need not be in `b`. `dataOffset` is set only on success.
bool CheckWavHeader(std::string_view b, uint64_t fileBytes, WavFormat& f, uint64_t& dataOffset,
                    std::string& why) {
    f = {};
    // With `b` no longer than the file, `at` stays within `fileBytes` after each chunk header, so
    // the subtraction below cannot wrap.
    if (b.size() > fileBytes) b = b.substr(0, fileBytes);
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
        why = "it is not a WAV file";
        return false;
    }
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const uint64_t size = Le32(b, at + 4);
        at += 8;
        // Comparing with what is left avoids adding an unchecked size to `at`. In a 1000-byte file
        // with `at` at 44, 956 passes and 957 is refused.
        if (size > fileBytes - at) {
            why = "its " + std::string(id == "data" ? "samples run" : "chunks run") +
                  " past the end of the file";
            return false;
        }
        // Other chunks must lie whole inside `b`, even those that are skipped, since the next
        // header is read from it. When `b` is the whole file, the check above has already ensured
        // this.
        if (id != "data" && size > b.size() - at) {
            why = "its chunks before the samples are longer than " + SizeText(b.size());
            return false;
        }
        const std::string_view body = b.substr(at, id == "data" ? 0 : size);
        if (id == "fmt ") {
            if (!CheckFormatChunk(body, f, why)) return false;
            haveFormat = true;
        } else if (id == "data") {
            // The frame size needed below comes from the format chunk, so that chunk has to
            // precede the samples.
            if (!haveFormat) {
                why = "its samples come before their format";
                return false;
            }
            if (size < static_cast<uint64_t>(f.FrameBytes())) {
                why = "it holds no samples";
                return false;
            }
            // A partial frame at the end is dropped: 1003 bytes of 4-byte frames count as 1000.
            f.dataBytes = static_cast<uint32_t>(size - size % f.FrameBytes());
            dataOffset = at;
            return true;
        }
        at += size + (size & 1);  // chunks are padded to an even length
    }
    // No data chunk turned up. If `b` is only part of the file, one may still follow, so the
    // reason names the limit instead of claiming there are no samples.
    why = b.size() < fileBytes
              ? "its chunks before the samples are longer than " + SizeText(b.size())
          : haveFormat ? "it holds no samples"
                       : "it has no format chunk";
    return false;
}

bool ReadSoundFile(const std::string& path, std::string& bytes, SoundKind& kind, WavFormat& wav,
                   std::string& why) {
    if (!ReadFileBytes(path, kMaxSoundBytes, bytes, why)) {
        why = "the file " + why;
        return false;
    }
    if (!SniffKind(bytes, kind, why)) return false;
    OggFormat ogg;
    return kind == SoundKind::Ogg ? CheckOgg(bytes, ogg, why) : CheckWav(bytes, wav, why);
}

bool ReadSoundHeader(const std::string& path, SoundHeader& header, std::string& why) {
    header = {};
    // What a track's chunks before its samples may take; the game's own have 36 bytes.
    constexpr std::size_t kHeadBytes = 64u << 10;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        // A folder, a device or a missing file: the whole-file reader says which.
        std::string bytes;
        if (!ReadSoundFile(path, bytes, header.kind, header.wav, why)) return false;
        // ReadSoundFile keeps neither the Ogg format nor the data offset, so the bytes are checked
        // again to fill them in.
        return header.kind == SoundKind::Ogg
                   ? CheckOgg(bytes, header.ogg, why)
                   : CheckWavHeader(bytes, bytes.size(), header.wav, header.dataOffset, why);
    }
    if (static_cast<uint64_t>(st.st_size) > kMaxSoundBytes) {
        why = "the file is larger than " + SizeText(kMaxSoundBytes);
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        why = std::string("the file cannot be read: ") + std::strerror(errno);
        return false;
    }
    const uint64_t fileBytes = static_cast<uint64_t>(st.st_size);
    std::string head(std::min<std::size_t>(kHeadBytes, static_cast<std::size_t>(fileBytes)), '\0');
    // A short read shrinks the view to the bytes that really arrived, so the zero filling is never
    // parsed.
    head.resize(std::fread(head.data(), 1, head.size(), f));
    std::string tail;
    // The result is held until after fclose, so an unknown kind does not leak the open file.
    const bool known = SniffKind(head, header.kind, why);
    if (known && header.kind == SoundKind::Ogg) {
        // An Ogg file's length is in its last page.
        tail.resize(std::min<std::size_t>(kOggTailBytes, static_cast<std::size_t>(fileBytes)));
        // A 200,000-byte file is read from offset 69,386, and a file under 130,614 bytes is read
        // whole again. If the seek fails, the empty tail makes CheckOggHeader refuse the file, as
        // it finds no last page.
        if (std::fseek(f, -static_cast<long>(tail.size()), SEEK_END) == 0)
            tail.resize(std::fread(tail.data(), 1, tail.size(), f));
        else
            tail.clear();
    }
    std::fclose(f);
    if (!known) return false;
    if (header.kind == SoundKind::Ogg)
        return CheckOggHeader(head, tail, fileBytes, header.ogg, why);
    return CheckWavHeader(head, fileBytes, header.wav, header.dataOffset, why);
}

}  // namespace engine

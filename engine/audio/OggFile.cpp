// SPDX-License-Identifier: MIT
// An Ogg page: "OggS", version 0, a flags byte, the granule position (the sample the last packet
// ending on the page reaches; all ones when none ends there), the stream's serial number, the
// page's number, a CRC-32 of the page with that field zeroed, and a table of segment lengths
// followed by the segments. A Vorbis stream's first page holds only its identification packet.
#include "engine/audio/OggFile.h"

#include <array>

#include "engine/audio/SoundLimits.h"

namespace engine {
namespace {

constexpr std::size_t kPageHeaderBytes = 27;
constexpr uint64_t kNoGranule = ~uint64_t(0);
constexpr uint8_t kFirstPageFlag = 0x02;
constexpr uint8_t kLastPageFlag = 0x04;
// Pages of the stream's serial number looked at from the end before the file is refused: a
// whole file's last page is the first, a file cut inside its last page has it second.
constexpr int kMostEndCandidates = 16;

uint32_t PageU32(std::string_view b, std::size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
uint64_t PageU64(std::string_view b, std::size_t at) {
    return uint64_t(PageU32(b, at)) | uint64_t(PageU32(b, at + 4)) << 32;
}

// Ogg's CRC: polynomial 0x04c11db7, most significant bit first, starting from 0.
const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = r & 0x80000000u ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    return table;
}

struct Page {
    std::size_t bytes = 0;  // header and body
    uint8_t flags = 0;
    uint64_t granule = 0;
    uint32_t serial = 0;
    std::string_view segments;  // the table of segment lengths
    std::string_view body;
};

// The page at `at` in `b`, if one starts there and lies whole inside `b` with a good checksum.
// `why` says what is wrong otherwise.
bool ReadPage(std::string_view b, std::size_t at, Page& page, std::string& why) {
    if (b.size() - at < kPageHeaderBytes || b.substr(at, 4) != "OggS") {
        why = b.size() - at < kPageHeaderBytes ? "it is too short to hold an Ogg page"
                                               : "it holds no Ogg page where one should start";
        return false;
    }
    if (b[at + 4] != 0) {
        why = "its Ogg pages are of an unknown version";
        return false;
    }
    const std::size_t count = uint8_t(b[at + 26]);
    if (b.size() - at - kPageHeaderBytes < count) {
        why = "it ends inside an Ogg page";
        return false;
    }
    std::size_t bodyBytes = 0;
    for (std::size_t i = 0; i < count; ++i) bodyBytes += uint8_t(b[at + kPageHeaderBytes + i]);
    const std::size_t pageBytes = kPageHeaderBytes + count + bodyBytes;
    if (b.size() - at < pageBytes) {
        why = "it ends inside an Ogg page";
        return false;
    }
    if (OggChecksum(b.substr(at, pageBytes)) != PageU32(b, at + 22)) {
        why = "an Ogg page of it is damaged (its checksum does not match)";
        return false;
    }
    page.bytes = pageBytes;
    page.flags = uint8_t(b[at + 5]);
    page.granule = PageU64(b, at + 6);
    page.serial = PageU32(b, at + 14);
    page.segments = b.substr(at + kPageHeaderBytes, count);
    page.body = b.substr(at + kPageHeaderBytes + count, bodyBytes);
    return true;
}

// The identification packet, the whole of the first page.
bool ReadIdentification(const Page& first, OggFormat& f, std::string& why) {
    const std::string_view id = first.body;
    if (!(first.flags & kFirstPageFlag) || id.size() < 30 || id[0] != 1 ||
        id.substr(1, 6) != "vorbis") {
        why = "it is an Ogg file but not Ogg Vorbis";
        return false;
    }
    if (PageU32(id, 7) != 0) {
        why = "its Vorbis version (" + std::to_string(PageU32(id, 7)) + ") is unknown";
        return false;
    }
    f.channels = uint8_t(id[11]);
    f.sampleRate = static_cast<int>(PageU32(id, 12) & 0x7fffffff);
    const int small = uint8_t(id[28]) & 15, large = uint8_t(id[28]) >> 4;
    if (!PlayableShape(f.channels, f.sampleRate, why)) return false;
    if (small < 6 || small > large || large > 13 || !(uint8_t(id[29]) & 1)) {
        why = "its Vorbis identification header is damaged";
        return false;
    }
    return true;
}

// The comment packet, which starts the next page (in the file's first 64 KiB, as any file's
// does): its lengths must lie inside it, since the decoder allocates what they claim before it
// reads them, and fails badly when it cannot.
bool CheckComments(std::string_view head, std::size_t at, uint32_t serial, std::string& why) {
    std::string packet;
    for (bool ended = false; !ended;) {
        Page page;
        if (!ReadPage(head, at, page, why)) return false;
        if (page.serial != serial) {
            why = "its Ogg pages are not one Vorbis stream";
            return false;
        }
        std::size_t from = 0;
        for (std::size_t i = 0; i < page.segments.size() && !ended; ++i) {
            const std::size_t lace = uint8_t(page.segments[i]);
            packet.append(page.body.substr(from, lace));
            from += lace;
            ended = lace < 255;
        }
        at += page.bytes;
    }
    std::size_t p = 7;
    auto length = [&](uint64_t& n) {
        if (packet.size() < p + 4) return false;
        n = PageU32(packet, p);
        p += 4;
        return true;
    };
    uint64_t vendor = 0, count = 0, tag = 0;
    bool whole = packet.size() > 7 && packet[0] == 3 && packet.substr(1, 6) == "vorbis" &&
                 length(vendor) && vendor <= packet.size() - p;
    if (whole) p += static_cast<std::size_t>(vendor);
    whole = whole && length(count) && count <= (packet.size() - p) / 4;
    for (uint64_t i = 0; whole && i < count; ++i) {
        whole = length(tag) && tag <= packet.size() - p;
        if (whole) p += static_cast<std::size_t>(tag);
    }
    if (!whole) {
        why = "its Vorbis tags are damaged (their lengths run past them)";
        return false;
    }
    return true;
}

}  // namespace

uint32_t OggChecksum(std::string_view page) {
    const auto& table = CrcTable();
    uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        const uint8_t byte = i >= 22 && i < 26 ? 0 : uint8_t(page[i]);
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xff];
    }
    return crc;
}

bool CheckOggHeader(std::string_view head, std::string_view tail, uint64_t fileBytes, OggFormat& f,
                    std::string& why) {
    f = {};
    if (head.size() > fileBytes) head = head.substr(0, static_cast<std::size_t>(fileBytes));
    Page first;
    if (!ReadPage(head, 0, first, why)) return false;
    if (!ReadIdentification(first, f, why)) return false;
    if (!CheckComments(head, first.bytes, first.serial, why)) return false;
    // The last whole page of this stream that ends a packet. Scanning back from the end, a page
    // cut off by the end of the file, or bytes that only look like a page's start, are passed;
    // but only a few such candidates, since each costs a checksum over up to 64 KiB (a tail made
    // of nothing else, about 15 MB of checksums).
    if (tail.size() > fileBytes)
        tail = tail.substr(tail.size() - static_cast<std::size_t>(fileBytes));
    std::string ignored;
    int candidates = 0;
    for (std::size_t at = tail.size() >= kPageHeaderBytes ? tail.size() - kPageHeaderBytes + 1 : 0;
         at-- > 0;) {
        if (tail[at] != 'O' || tail.substr(at, 4) != "OggS" ||
            PageU32(tail, at + 14) != first.serial)
            continue;
        if (++candidates > kMostEndCandidates) {
            why = "its last pages are damaged";
            return false;
        }
        Page page;
        if (!ReadPage(tail, at, page, ignored)) continue;
        if (page.serial != first.serial || page.granule == kNoGranule) continue;
        if (page.granule == 0) break;  // the headers' pages: no sound follows them
        if (!(page.flags & kLastPageFlag)) {
            why = "it is cut short (its last whole page does not end the stream)";
            return false;
        }
        if (page.granule > (uint64_t(1) << 40)) {
            why = "it claims a length of " + std::to_string(page.granule) + " samples";
            return false;
        }
        f.frames = page.granule;
        return true;
    }
    why = "it holds no samples (no page of sound follows its headers)";
    return false;
}

bool CheckOgg(std::string_view bytes, OggFormat& format, std::string& why) {
    const std::string_view tail =
        bytes.size() > kOggTailBytes ? bytes.substr(bytes.size() - kOggTailBytes) : bytes;
    return CheckOggHeader(bytes, tail, bytes.size(), format, why);
}

}  // namespace engine

// The limit is checked while reading, not only against the size the file reports, because
// devices and pipes report none.
#include "engine/core/FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace engine {

// Picks the largest unit that divides the size exactly, so nothing is rounded: 524288 gives "512
// KiB", but 1536 stays "1536 bytes".
std::string SizeText(std::size_t bytes) {
    constexpr std::size_t kKiB = 1024, kMiB = 1024 * 1024;
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + " bytes";
}

// On failure `out` is left empty and `why` is set; on success `why` is not touched.
bool ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string& out,
                   std::string& why) {
    out.clear();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        why = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        why = "is a folder, not a file";
        return false;
    }
    const std::string tooLarge = "is larger than " + SizeText(maxBytes);
    // Turns away an oversized regular file before opening it; one of exactly `maxBytes` passes.
    if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > maxBytes) {
        why = tooLarge;
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        why = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    if (S_ISREG(st.st_mode)) out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
        if (n == 0) break;
        // Tested before appending, so `out` never grows past the limit: with a limit of 100000, a
        // first piece of 65536 is kept and a second of 40000 is refused.
        if (out.size() + n > maxBytes) {
            why = tooLarge;
            ok = false;
            break;
        }
        out.append(buffer, n);
    }
    // fread returns 0 both at the end and on an error; ferror tells the two apart.
    if (ok && std::ferror(f)) {
        why = std::string("cannot be read: ") + std::strerror(errno);
        ok = false;
    }
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

}  // namespace engine

// SPDX-License-Identifier: MIT
// The limit is checked while reading, not only against the size the file reports, because
// devices and pipes report none. Writing goes through a temporary file and a rename, which
// replaces a file in one step on every file system the game runs on.
#include "engine/core/FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace engine {

// A larger unit is used only when it divides evenly, so the text is exact: 2048 is "2 KiB" but
// 1536 stays "1536 bytes".
std::string SizeText(std::size_t bytes) {
    constexpr std::size_t kKiB = 1024, kMiB = 1024 * 1024;
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + " bytes";
}

// On failure `out` is left empty and `why` holds the reason; on success `why` is not touched. A
// file of exactly `maxBytes` is accepted.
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
    // Refuses an oversized plain file before opening it or reserving memory for it.
    if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > maxBytes) {
        why = tooLarge;
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        why = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    // Only a hint from the size seen earlier; the loop below still reads to the real end if the
    // file has changed since.
    if (S_ISREG(st.st_mode)) out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
        if (n == 0) break;
        // Checked before appending, so `out` never grows past the limit. With a limit of 100000, a
        // first piece of 65536 fits, and a second of 40000 would make 105536 and is refused.
        if (out.size() + n > maxBytes) {
            why = tooLarge;
            ok = false;
            break;
        }
        out.append(buffer, n);
    }
    // fread returns 0 both at the end and on an error, and only ferror tells them apart. The
    // reason is taken before fclose, which may change errno.
    if (ok && std::ferror(f)) {
        why = std::string("cannot be read: ") + std::strerror(errno);
        ok = false;
    }
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

namespace {
std::string TypeText(std::filesystem::file_type type) {
    using std::filesystem::file_type;
    switch (type) {
        case file_type::directory: return "a folder";
        case file_type::character: return "a character device";
        case file_type::block: return "a block device";
        case file_type::fifo: return "a FIFO";
        case file_type::socket: return "a socket";
        default: return "not a plain file";
    }
}
}  // namespace

// The target keeps its old contents until the rename at the end, so a failure at an earlier step
// leaves it as it was.
bool WriteFileBytes(const std::string& path, const std::string& bytes, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    // A rename onto a link would replace the link itself, so the file it points to becomes the
    // target.
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }
    // Renaming over a device or a FIFO would put a plain file in its place, so those are refused.
    // A missing target is simply created, and when the type cannot be found out (`none`) the steps
    // below report what goes wrong.
    const fs::file_type type = fs::status(target, ec).type();
    if (type != fs::file_type::not_found && type != fs::file_type::regular &&
        type != fs::file_type::none) {
        why = "it is " + TypeText(type) + ", not a file";
        return false;
    }
    // Kept in the target's own folder, since a rename cannot cross file systems.
    const std::string partial = target.string() + ".partial";
    // Takes the error code as an argument because the calls made in between may change errno. It
    // also removes the partial file, so it is used only once that file exists.
    auto fail = [&](const char* step, int error) {
        why = std::string(step) + ": " + std::strerror(error);
        fs::remove(partial, ec);
        return false;
    };
    std::FILE* f = std::fopen(partial.c_str(), "wb");
    if (!f) {
        why = "creating " + fs::path(partial).filename().string() + ": " + std::strerror(errno);
        return false;
    }
    // The writes are buffered: a full disk may only show at the flush in fclose.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Saved before fclose can overwrite it, and used only when the write came up short. The file
    // is closed in either case before `fail` removes it.
    const int writeError = errno;
    if (std::fclose(f) != 0) return fail("closing it", errno);
    if (!written) return fail("writing it", writeError);
    fs::rename(partial, target, ec);
    if (ec) return fail("putting it in place", ec.value());
    return true;
}

}  // namespace engine

// SPDX-License-Identifier: MIT
// Reading a whole file that comes from outside the program (a scene, a font, a sound, a script)
// with a size limit, so a device, a pipe that never ends or a huge file cannot exhaust memory,
// and a folder is refused instead of being read as an empty file. Writing a whole file the
// player keeps (a screenshot) so that it is either all there or not touched at all.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Reads all of `path` into `out`. False, with `why` saying what is wrong ("is a folder", "is
// larger than 16 MiB", "cannot be read: No such file or directory"), when it cannot.
bool ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string& out,
                   std::string& why);

// Writes `bytes` to `path` through a temporary file beside it ("<name>.partial"): every write
// and the close are checked, and only then is it renamed over `path`, so a full disk or a
// failing device never leaves a cut-short file, and a file already at `path` stays as it was
// unless the new one is whole. A link at `path` is followed (the file it names is replaced).
// Anything but a plain file already at `path` (a device, a FIFO, a folder) is refused. False,
// with `why` saying what failed ("closing it: No space left on device", "it is a character
// device, not a file"), when it fails; the temporary file is removed then.
bool WriteFileBytes(const std::string& path, const std::string& bytes, std::string& why);

// "16 MiB", "512 KiB", "300 bytes": a size limit as messages give it.
std::string SizeText(std::size_t bytes);

}  // namespace engine

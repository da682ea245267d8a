// Reading a whole file that comes from outside the program (a scene, a font, a sound, a script)
// with a size limit, so a device, a pipe that never ends or a huge file cannot exhaust memory,
// and a folder is refused instead of being read as an empty file.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Reads all of `path` into `out`. False, with `why` saying what is wrong ("is a folder", "is
// larger than 16 MiB", "cannot be read: No such file or directory"), when it cannot.
bool ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string& out,
                   std::string& why);

// "16 MiB", "512 KiB", "300 bytes": a size limit as messages give it.
std::string SizeText(std::size_t bytes);

}  // namespace engine

// SPDX-License-Identifier: MIT
// Every clip the build writes, by path under the asset folder's Resources/, with the function that
// makes it. main.cpp writes them all; the tests read the same list, so nothing can be added here
// without being checked.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/soundgen/Wav.h"

namespace soundgen {

struct ClipEntry {
    std::string
        path;  // e.g. "Sounds/strike.wav", relative to Resources/; the ending picks the form
    std::function<PcmBuffer()> make;
};

const std::vector<ClipEntry>& Catalogue();

// True for a path written as Ogg Vorbis (".ogg"); every other clip is a WAV.
bool IsOggPath(const std::string& path);

struct WrittenClip {
    std::string path;
    double seconds;
    size_t bytes;
};

// Makes and writes every clip under `resourcesDir`. Returns false at the first clip that cannot
// be written, with `error` naming it; `written` lists the clips written so far.
bool WriteCatalogue(const std::filesystem::path& resourcesDir, std::vector<WrittenClip>& written,
                    std::string& error);

}  // namespace soundgen

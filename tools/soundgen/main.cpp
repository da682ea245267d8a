// SPDX-License-Identifier: MIT
// soundgen: writes the game's sound effects and music into an asset folder at build time.
//   soundgen <resources-dir> [expected-path ...]
// The expected paths (relative to <resources-dir>) are what the build declares as outputs; when
// given, they must match the catalogue exactly, so the build's file list cannot drift from it.
#include <chrono>
#include <cstdio>
#include <set>
#include <string>

#include "tools/soundgen/Catalogue.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: soundgen <resources-dir> [expected-path ...]\n");
        return 2;
    }
    if (argc > 2) {
        std::set<std::string> expected(argv + 2, argv + argc);
        std::set<std::string> made;
        for (const auto& entry : soundgen::Catalogue()) made.insert(entry.path);
        if (expected != made) {
            for (const auto& p : made) {
                if (!expected.count(p))
                    std::fprintf(stderr,
                                 "soundgen: error: %s is generated but not declared by the build\n",
                                 p.c_str());
            }
            for (const auto& p : expected) {
                if (!made.count(p))
                    std::fprintf(stderr,
                                 "soundgen: error: the build expects %s, which is not generated\n",
                                 p.c_str());
            }
            return 1;
        }
    }
    const auto begin = std::chrono::steady_clock::now();
    std::vector<soundgen::WrittenClip> written;
    std::string error;
    if (!soundgen::WriteCatalogue(argv[1], written, error)) {
        std::fprintf(stderr, "soundgen: error: %s\n", error.c_str());
        return 1;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - begin)
                        .count();
    for (const auto& clip : written) {
        std::printf("soundgen: %-20s %7.3f s %9zu bytes\n", clip.path.c_str(), clip.seconds,
                    clip.bytes);
    }
    std::printf("soundgen: wrote %zu clips to %s in %lld ms\n", written.size(), argv[1],
                static_cast<long long>(ms));
    return 0;
}

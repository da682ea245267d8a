// SPDX-License-Identifier: MIT
// WAV files: checked, and when accepted, decoded by SDL from memory as both audio devices do.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/SoundFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    engine::WavFormat format;
    std::string why;
    if (!engine::CheckWav(bytes, format, why)) {
        if (why.empty()) __builtin_trap();  // a refusal must say why
        return 0;
    }
    SDL_AudioSpec loaded;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1, &loaded, &samples,
                       &length))
        SDL_FreeWAV(samples);
    return 0;
}

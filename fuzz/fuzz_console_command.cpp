// SPDX-License-Identifier: MIT
// The developer console's command line: any typed text read as a command, and its output kept
// under its size limit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/ConsoleCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view typed(reinterpret_cast<const char*>(data), size);
    const ConsoleCommand command = ParseConsoleCommand(typed);
    if (command.word.size() > typed.size()) __builtin_trap();  // the word comes from the text
    // The output limit, taken from the first byte, so lines longer and shorter than it both occur.
    const size_t limit = size ? 1 + static_cast<uint8_t>(data[0]) : 1;
    std::string output = "> ";
    for (int i = 0; i < 3; ++i) AppendConsoleLine(output, typed, limit);
    if (output.size() > limit) __builtin_trap();
    return 0;
}

// SPDX-License-Identifier: MIT
// The command line: the fuzzer's bytes split at NUL into arguments, as argv would hold them.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    for (size_t at = 0; at <= all.size() && args.size() < 64;) {
        const size_t end = std::min(all.find('\0', at), all.size());
        args.push_back(all.substr(at, end - at));
        at = end + 1;
    }
    const app::CommandLineResult r = app::ParseArguments(args);
    if (!r.ok() && r.error.find('\n') != std::string::npos) __builtin_trap();  // one line, always
    return 0;
}

// SPDX-License-Identifier: MIT
// The consent-region query's reply: any bytes a server might send, read as the reply text or as
// a failure's message. The logged line must stay one line whatever the reply held.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "boot/ConsentReply.h"

namespace {
void CheckOneLine(const ConsentOutcome& o) {
    for (char c : o.logLine)
        if (c == '\n' || c == '\r') __builtin_trap();  // a reply that forges log lines
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    // The launch count, from the first byte, so first launches and later ones both occur.
    const int launch = size ? 1 + data[0] % 6 : 1;
    const ConsentOutcome answered = ConsentFromReply(reply, launch);
    CheckOneLine(answered);
    if (answered.answer == "true" && (answered.storeConsentDone || launch > 3)) __builtin_trap();
    if (answered.answer != "true" && answered.answer != "false") __builtin_trap();
    const ConsentOutcome failed = ConsentFromFailure(reply);
    CheckOneLine(failed);
    if (failed.answer != "null" || failed.storeConsentDone) __builtin_trap();
    return 0;
}

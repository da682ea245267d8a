// SPDX-License-Identifier: MIT
#include "boot/ConsentReply.h"

#include "engine/core/TextEscape.h"

namespace {
// From the fourth launch on, consent is no longer asked: a reply only settles it.
constexpr int kLastLaunchThatAsks = 3;
}  // namespace

ConsentOutcome ConsentFromReply(std::string_view replyText, int startupCounter) {
    ConsentOutcome o;
    // The reply is logged whole, but escaped: a server's text must not be able to forge log lines.
    o.logLine = engine::EscapeControlCharacters(replyText);
    if (replyText.find("true") != std::string_view::npos && startupCounter <= kLastLaunchThatAsks) {
        o.answer = "true";
    } else {
        o.answer = "false";
        o.storeConsentDone = true;
    }
    return o;
}

ConsentOutcome ConsentFromFailure(std::string_view errorText) {
    ConsentOutcome o;
    o.answer = "null";
    o.logLine =
        "No connection, going with null. Error: " + engine::EscapeControlCharacters(errorText);
    return o;
}

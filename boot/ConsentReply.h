// SPDX-License-Identifier: MIT
// What the answer of the consent-region query means to the game: which consent answer to keep,
// whether consent is settled for good (the "gdprConsentDone" flag) and the line to log. Pure
// functions of the reply, so every strange reply can be tried without a network or a scene.
#pragma once

#include <string>
#include <string_view>

struct ConsentOutcome {
    std::string answer;             // the new isGDPRApplicable: "null", "true" or "false"
    bool storeConsentDone = false;  // store "gdprConsentDone" = 1
    std::string logLine;            // one line, whatever the reply held
};

// A reply that arrived. Consent is asked when the text holds "true" anywhere (a plain,
// case-sensitive substring test) and this is one of the first three launches; otherwise it is
// settled as not required.
ConsentOutcome ConsentFromReply(std::string_view replyText, int startupCounter);
// A request that ended with a network error or an HTTP error status: no answer, nothing settled,
// so the next launch asks again.
ConsentOutcome ConsentFromFailure(std::string_view errorText);

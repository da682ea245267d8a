// SPDX-License-Identifier: MIT
#include "fx/ScorePulse.h"

#include <charconv>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// The leading whole number of a score text ("226", "x3" gives 0).
int ValueOf(const std::string& s) {
    // from_chars leaves v untouched when the text does not start with a number or the number
    // overflows an int, so both read as 0.
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

}  // namespace

void ScorePulse::Describe(ComponentType<ScorePulse>& t) {
    t.Field("swell", &ScorePulse::swell)
        .Field("bigSwell", &ScorePulse::bigSwell)
        .Field("bigGain", &ScorePulse::bigGain)
        .Field("seconds", &ScorePulse::seconds);
}

void ScorePulse::Start() {
    text_ = gameObject().GetComponent<Text>();
    if (text_) {
        // The text already on show is the baseline, so the first Update does not swell for it.
        shown_ = text_->text();
        shownValue_ = ValueOf(shown_);
    }
}

float ScorePulse::SizeAt(float elapsed, float length, float extra) {
    // The negated test also turns away a NaN length. With length 0.35 and extra 0.25, elapsed
    // 0.175 gives sin(pi / 2) = 1, so size 1.25.
    if (!(length > 0) || elapsed <= 0 || elapsed >= length) return 1.f;
    return 1.f + extra * std::sin(Mathf::PI * elapsed / length);
}

void ScorePulse::Update() {
    if (!text_) return;
    if (text_->text() != shown_) {
        shown_ = text_->text();
        int value = ValueOf(shown_);
        int gain = value - shownValue_;
        // The baseline follows falls too: after 226 drops to 0, a score of 10 counts as a gain of
        // 10.
        shownValue_ = value;
        // A reset to zero at a new game is no achievement.
        if (gain > 0) {
            extra_ = gain >= bigGain ? bigSwell : swell;
            // A gain during a swell starts it over with the new gain's size.
            elapsed_ = 0;
            running_ = true;
        }
    }
    if (!running_) return;
    elapsed_ += Time::deltaTime();
    float size = SizeAt(elapsed_, seconds, extra_);
    // SizeAt has returned 1 for this frame, and it is still written below, so the text ends at
    // exactly normal size.
    if (elapsed_ >= seconds) running_ = false;
    Vector3 s = transform().localScale();
    transform().SetLocalScale({size, size, s.z});
}

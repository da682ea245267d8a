// SPDX-License-Identifier: MIT
// Note-to-frequency conversion; the oscillators themselves are inline in Oscillators.h.
#include "tools/soundgen/Oscillators.h"

#include <cmath>

namespace soundgen {

float MidiToHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

}  // namespace soundgen

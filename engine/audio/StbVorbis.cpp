// SPDX-License-Identifier: MIT
// The decoder's code, compiled in a target of its own: its many short macros stay out of our
// files, and our warnings, meant for our own code, stay off it. It is compiled as C++ with
// wrapping signed arithmetic (-fwrapv): it shifts negative numbers left, and a damaged
// codebook's masks overflow, both of which C leaves undefined; C++20 defines the shifts and
// -fwrapv the overflow as the two's complement results the decoder expects.
#include <math.h>

// A damaged codebook makes the decoder take floor() of numbers far outside an int's range and
// cast them to int, which is undefined (and traps on some targets); it then refuses the codebook
// by comparing the result. Every floor() the decoder calls is cast to int, so clamping its result
// into that range first changes nothing for a sound file and makes the refusal well defined.
static inline double plovarn_floor_in_int_range(double x) {
    const double f = floor(x);
    if (!(f > -2147483648.0)) return -2147483648.0;  // NaN too
    return f < 2147483647.0 ? f : 2147483647.0;
}
#define floor plovarn_floor_in_int_range

#define PLOVARN_STB_VORBIS_IMPLEMENTATION
#include "StbVorbis.h"

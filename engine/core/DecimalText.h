// SPDX-License-Identifier: MIT
// Reading a decimal number written in a text the program was given (a script line, a setting).
// The whole text must be the number: no blanks, no sign but a leading '-', no hexadecimal, the
// C locale's '.' whatever the process locale. std::from_chars for floating point does exactly
// this, but not every standard library the game builds with has it (the browser build's lacks it).
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The number `text` holds, or nothing when it holds anything else (or is out of float's range).
std::optional<float> ParseDecimal(std::string_view text);

}  // namespace engine

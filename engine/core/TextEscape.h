// SPDX-License-Identifier: MIT
// Making outside text safe to write into the log: a line read from a server or a file must stay
// one line, and must not carry terminal control sequences. Printable UTF-8 passes unchanged.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// `text` with every control character (C0, DEL, C1), every byte that is not part of a valid
// UTF-8 sequence and the line and paragraph separators U+2028 / U+2029 written as escapes:
// \n, \r, \t, \\ and \xNN (one per byte). Valid, printable UTF-8 is kept as it is.
std::string EscapeControlCharacters(std::string_view text);

}  // namespace engine

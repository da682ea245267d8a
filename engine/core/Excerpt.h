// SPDX-License-Identifier: MIT
// Quoting untrusted text inside messages. Whatever a file, a script line or an argument holds,
// a message shows at most a short, printable excerpt of it: control bytes, C1 controls and bytes
// that are not UTF-8 are escaped (\n, \t, \xNN), so a log line stays one line of readable text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// How many characters of offending input a message quotes.
inline constexpr std::size_t kExcerptChars = 80;

// `text` in single quotes, escaped, cut after `maxChars` characters with "..." marking the cut.
std::string Excerpt(std::string_view text, std::size_t maxChars = kExcerptChars);

// `text` escaped as Excerpt does, without quotes or a length limit (file paths in messages).
std::string Printable(std::string_view text);

}  // namespace engine

// SPDX-License-Identifier: MIT
// The manual page plovarn.6, in roff, from the same tables as --help: the options and the exit
// statuses, with the controls, files and environment around them. The build writes it with
// plovarn_manpage and installs it in man6 (games).
#pragma once

#include <string>
#include <string_view>

namespace app {

std::string ManPageText();

// Text made safe for roff: hyphens as \-, backslashes as \e, and a line's leading dot or quote
// no longer read as a request.
std::string RoffEscape(std::string_view text);

}  // namespace app

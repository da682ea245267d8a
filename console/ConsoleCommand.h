// SPDX-License-Identifier: MIT
// The developer console's command line, read without touching the game: the typed text becomes
// one command and its on/off flag, and the output text is kept under its size limit. Kept apart
// from MainScript so that any typed text can be fed to it alone (tests, fuzzing).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class ConsoleCommandKind {
    None,       // an empty command line: nothing happens, nothing is written
    Clear,      // "clr" or "clear"
    DeleteAll,  // "pprefsdeleteall"
    Debug,      // "debug"
    Cheat,      // "cheat"
    Unknown,    // anything else, also blanks only
};

struct ConsoleCommand {
    ConsoleCommandKind kind = ConsoleCommandKind::None;
    // On unless the text holds "false" or "-" (read before anything is removed).
    bool flag = true;
    // The text the command was matched on: lower case, without blanks, "false", "-" and "+".
    std::string word;
};

// Reads one command line. ASCII letters are lowered; other bytes (UTF-8 text) stay as typed.
ConsoleCommand ParseConsoleCommand(std::string_view typed);

// Appends `line` and a line break to `output`, then drops whole lines from the front until the
// text is at most `maxBytes` long (a single line longer than that keeps its last `maxBytes`
// bytes, cut at a character boundary).
void AppendConsoleLine(std::string& output, std::string_view line, size_t maxBytes);

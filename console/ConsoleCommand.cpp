// SPDX-License-Identifier: MIT
#include "console/ConsoleCommand.h"

namespace {

// One pass that copies the gaps between hits. Text joined by a removal isn't searched again:
// taking "false" out of "fafalselse" leaves "false".
void RemoveAll(std::string& s, std::string_view what) {
    std::string out;
    out.reserve(s.size());
    size_t at = 0;
    for (size_t hit; (hit = s.find(what, at)) != std::string::npos; at = hit + what.size())
        out.append(s, at, hit - at);
    out.append(s, at, std::string::npos);
    s.swap(out);
}

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

// "Cheat -" gives the word "cheat" with the flag off. The flag is read first, since the removals
// erase its evidence.
ConsoleCommand ParseConsoleCommand(std::string_view typed) {
    ConsoleCommand cmd;
    std::string s(typed);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (s.empty()) return cmd;
    cmd.flag = s.find("false") == std::string::npos && s.find('-') == std::string::npos;
    for (std::string_view what : {" ", "false", "-", "+"}) RemoveAll(s, what);
    if (s == "clr" || s == "clear")
        cmd.kind = ConsoleCommandKind::Clear;
    else if (s == "pprefsdeleteall")
        cmd.kind = ConsoleCommandKind::DeleteAll;
    else if (s == "debug")
        cmd.kind = ConsoleCommandKind::Debug;
    else if (s == "cheat")
        cmd.kind = ConsoleCommandKind::Cheat;
    else
        cmd.kind = ConsoleCommandKind::Unknown;
    cmd.word = std::move(s);
    return cmd;
}

void AppendConsoleLine(std::string& output, std::string_view line, size_t maxBytes) {
    output.append(line);
    output.push_back('\n');
    if (output.size() <= maxBytes) return;
    // At least 1 here, so excess - 1 can't wrap. With "ab\ncd\n" and a limit of 4, excess is 2,
    // the break is found at 2 and "cd\n" stays.
    size_t excess = output.size() - maxBytes;
    // Drop through the end of the line that holds the excess, so what stays starts a line.
    size_t cut = output.find('\n', excess - 1);
    // A break found only at the very end would leave nothing, so that case is cut by bytes too.
    if (cut == std::string::npos || cut + 1 >= output.size()) {
        // One line longer than the limit: keep its tail, starting on a whole character.
        cut = excess;
        while (cut < output.size() && IsUtf8Continuation(output[cut])) ++cut;
        output.erase(0, cut);
        return;
    }
    output.erase(0, cut + 1);
}

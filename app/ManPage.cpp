// SPDX-License-Identifier: MIT
#include "app/ManPage.h"

#include "app/CommandLine.h"

namespace app {

// Builds the manual page as roff source, in one string from the title line down to SEE ALSO. Plain
// text goes through RoffEscape, which keeps roff from reading it as markup, while the literals
// holding requests and font changes are appended as they are and carry their own escapes. The
// options and exit statuses come from the tables in app/CommandLine.cpp; the other sections are
// written out here. RoffEscape puts a zero-width \& before a dot or apostrophe that begins a line,
// where roff would see a request, and turns "--data-dir" into "\-\-data\-dir".
std::string RoffEscape(std::string_view text) {
    std::string out;
    bool lineStart = true;
    for (const char c : text) {
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        lineStart = c == '\n';
    }
    return out;
}

namespace {

// ".TP" with the option's synopsis in bold and its value in italics, then its help.
std::string OptionItem(const OptionDoc& doc) {
    std::string head;
    // The one-character string is needed: adding a char to the literal would move its pointer
    // instead of appending.
    if (doc.shortName) head += "\\fB\\-" + std::string(1, doc.shortName) + "\\fR, ";
    head += "\\fB" + RoffEscape(doc.name) + "\\fR";
    if (!doc.valueName.empty()) head += " \\fI" + RoffEscape(doc.valueName) + "\\fR";
    // .TP takes the next line as the item's tag, so the whole synopsis must stay on one line and
    // the help must start on another.
    return ".TP\n" + head + "\n" + RoffEscape(doc.help) + "\n";
}

}  // namespace

std::string ManPageText() {
    std::string t;
    // The version line holds a space and needs the quotes to count as one argument. The empty pair
    // before it is the date, left blank.
    t += ".TH PLOVARN 6 \"\" \"" + RoffEscape(VersionLine()) + "\" \"Games\"\n";
    t += ".SH NAME\nplovarn \\- mini\\-golf putting game on a tilting green\n";
    t += ".SH SYNOPSIS\n.B plovarn\n[\\fIoptions\\fR]\n";
    t +=
        ".SH DESCRIPTION\n" +
        RoffEscape(
            "The green is tilted by a random angle before every shot; an aim marker swings from "
            "side "
            "to side by itself and a click fires the ball along it. A mushroom slides across the "
            "green in the way. Hole the putt in one hole, or in one of three holes worth 1, 2 and "
            "3; "
            "a ball that rolls past the holes can be steered back in for a bonus. Three game modes "
            "keep a best score each: three lives, in a row and ten shots.") +
        "\n";
    t += ".SH OPTIONS\n";
    for (const OptionDoc& doc : OptionDocs()) t += OptionItem(doc);
    t += ".SH CONTROLS\n";
    const char* controls[][2] = {
        {"click", "fire the ball; during a returning shot, give it up"},
        {"Left, Right, A, D, a gamepad's left stick", "steer a returning ball"},
        {"Escape", "pause, back"},
        {"F11", "switch full screen"},
        {"F12", "save a screenshot in the pictures folder (else the data folder)"},
    };
    // An apostrophe inside a key's name, as in "gamepad's", stays as it is: the escape applies
    // only at a line's start.
    for (const auto& c : controls)
        t += ".TP\n.B " + RoffEscape(c[0]) + "\n" + RoffEscape(c[1]) + "\n";
    t += ".SH FILES\n";
    // The folder follows from the two names FindDataDir passes to SDL_GetPrefPath; a change there
    // has to be repeated in both paths here.
    t += ".TP\n.I ~/.local/share/plovarn/Plovarn/prefs.sqlite\n" +
         RoffEscape(
             "Best scores, statistics and settings (an SQLite database), or in the "
             "folder --data-dir names. A damaged file is moved aside as "
             "prefs.sqlite.corrupt-TIME.") +
         "\n";
    t += ".TP\n.I ~/.local/share/plovarn/Plovarn/plovarn.lock\n" +
         RoffEscape(
             "Held while the game runs: a second copy on the same data folder ends with "
             "status 1.") +
         "\n";
    t += ".SH ENVIRONMENT\n";
    t += ".TP\n.B PLOVARN_CONSENT_URL\n" +
         RoffEscape(
             "Where the privacy-consent query goes, or off to send none; --consent-url "
             "wins over it.") +
         "\n";
    // .BR sets its arguments in bold and roman by turns, so the quoted comma and space form the
    // roman one between the two names.
    t += ".TP\n.BR DISPLAY \", \" WAYLAND_DISPLAY\n" +
         RoffEscape(
             "The display the window opens on; without --headless, a display that "
             "cannot be reached ends the game with status 1.") +
         "\n";
    t += ".TP\n.B XDG_CONFIG_HOME\n" +
         RoffEscape(
             "Where user-dirs.dirs names the pictures folder, as xdg-user-dir(1) reads "
             "it.") +
         "\n";
    t += ".SH EXIT STATUS\n";
    for (const ExitStatusDoc& e : ExitStatusDocs())
        t += ".TP\n.B " + std::to_string(e.status) + "\n" + RoffEscape(e.meaning) + "\n";
    t += ".SH DIAGNOSTICS\n" +
         RoffEscape(
             "Diagnostics go to standard error, one a line, starting KS Error: or "
             "KS Debug:. Standard output holds only --help, --version and the scores of a "
             "--demo run.") +
         "\n";
    t += ".SH SEE ALSO\n.BR xdg\\-user\\-dir (1)\n";
    return t;
}

}  // namespace app

// SPDX-License-Identifier: MIT
#include "app/PicturesFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {

namespace fs = std::filesystem;

// Finds the user's pictures folder by trying sources in turn and stopping at the first that gives
// a name. PicturesFolder reads the whole user-dirs.dirs and hands its text to the parser, which
// skips lines it cannot use and returns an empty string if none is left. That empty result, like a
// file that does not open, sends control on to the environment variable and then to the home
// folder.
std::string PicturesFolderFromUserDirs(std::string_view fileText, std::string_view home) {
    std::string found;
    size_t at = 0;
    while (at < fileText.size()) {
        size_t end = fileText.find('\n', at);
        if (end == std::string_view::npos) end = fileText.size();
        std::string_view line = fileText.substr(at, end - at);
        // Stepping past the newline here, before the checks below, lets each continue move on to
        // the next line instead of looping on this one.
        at = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        constexpr std::string_view key = "XDG_PICTURES_DIR=";
        if (!line.starts_with(key)) continue;
        line.remove_prefix(key.size());
        if (line.size() < 2 || line.front() != '"') continue;
        const size_t close = line.find('"', 1);
        if (close == std::string_view::npos) continue;
        std::string_view value = line.substr(1, close - 1);
        std::string path;
        if (value.starts_with("$HOME/") || value == "$HOME") {
            if (home.empty()) continue;
            // Dropping the five characters of $HOME keeps the slash: with home /home/ann,
            // "$HOME/Art" becomes /home/ann/Art, and a bare "$HOME" becomes /home/ann.
            path = std::string(home) + std::string(value.substr(5));
        } else if (value.starts_with('/')) {
            path = value;
        } else {
            continue;
        }
        // As the shell that reads this file would: a later line wins.
        found = path;
    }
    return found;
}

std::string PicturesFolder() {
    const char* home = std::getenv("HOME");
    const std::string homeDir = home && *home ? home : "";
    fs::path config;
    if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && *c == '/')
        config = c;
    else if (!homeDir.empty())
        config = fs::path(homeDir) / ".config";
    if (!config.empty()) {
        std::ifstream in(config / "user-dirs.dirs");
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            if (std::string named = PicturesFolderFromUserDirs(text.str(), homeDir); !named.empty())
                return named;
        }
    }
    if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures && *pictures == '/')
        return pictures;
    return homeDir.empty() ? std::string() : (fs::path(homeDir) / "Pictures").string();
}

}  // namespace app

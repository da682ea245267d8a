// SPDX-License-Identifier: MIT
// The user's pictures folder, as the desktop's own xdg-user-dir names it: the XDG_PICTURES_DIR
// line of user-dirs.dirs (in $XDG_CONFIG_HOME, else ~/.config), else the XDG_PICTURES_DIR
// variable, else ~/Pictures. Read from the file itself, never by running a program.
#pragma once

#include <string>
#include <string_view>

namespace app {

// The folder named; it may not exist. Empty when neither HOME nor an absolute name gives one.
std::string PicturesFolder();

// The value of XDG_PICTURES_DIR in the text of a user-dirs.dirs file, "$HOME/" expanded with
// `home`; empty when the file names none, or names it in a form the file's format does not allow
// (only "$HOME/..." and "/..." in double quotes).
std::string PicturesFolderFromUserDirs(std::string_view fileText, std::string_view home);

}  // namespace app

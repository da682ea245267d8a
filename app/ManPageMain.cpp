// SPDX-License-Identifier: MIT
// plovarn_manpage FILE: writes the manual page to FILE (a build step).
#include <cstdio>
#include <fstream>

#include "app/ManPage.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: plovarn_manpage FILE\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << app::ManPageText();
    out.close();
    if (!out) {
        std::fprintf(stderr, "plovarn_manpage: %s could not be written\n", argv[1]);
        return 1;
    }
    return 0;
}

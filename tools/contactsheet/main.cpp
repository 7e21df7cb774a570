// contactsheet [OUTPUT.png]          every bitmap and icon at 1x and 2x (default contactsheet.png)
// contactsheet --icon ID OUTPUT.png [FACTOR]
//                                    one icon as it is, or enlarged by a whole
//                                    factor (the desktop entry's icons)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "resources/resources.h"
#include "tools/contactsheet/sheet.h"

// Both forms go to stderr, and callers return the 2 as the exit status.
static int usage() {
    std::fprintf(stderr, "usage: contactsheet [OUTPUT.png]\n       contactsheet --icon ID OUTPUT.png [FACTOR]\n");
    return 2;
}

// Builds the sheet from the program's resources. Either failure prints a reason and gives exit
// status 1. Success prints the path and the sheet's size.
static int writesheet(const std::string& path) {
    Picture sheet;
    std::string problem;
    if (!MakeContactSheet(programresources, sheet, problem)) {
        std::fprintf(stderr, "contactsheet: %s\n", problem.c_str());
        return 1;
    }
    if (!SavePng(sheet, path)) {
        std::fprintf(stderr, "contactsheet: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("%s: %d x %d\n", path.c_str(), sheet.width, sheet.height);
    return 0;
}

// The ID must be a whole decimal from 0 to 65535 and the factor from 1 to 16. The end-pointer
// checks refuse empty text and trailing characters such as "12x".
static int writeicon(const char* id, const std::string& path, const char* factortext) {
    char* end = nullptr;
    long number = std::strtol(id, &end, 10);
    if (end == id || *end != '\0' || number < 0 || number > 0xFFFF) return usage();
    long factor = std::strtol(factortext, &end, 10);
    if (end == factortext || *end != '\0' || factor < 1 || factor > 16) return usage();
    Picture icon;
    if (!FindIcon(programresources, int(number), icon)) {
        std::fprintf(stderr, "contactsheet: no icon %ld\n", number);
        return 1;
    }
    // A factor of 1 saves the decoded icon unscaled.
    if (!SavePng(factor == 1 ? icon : Enlarged(icon, int(factor)), path)) {
        std::fprintf(stderr, "contactsheet: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    // Only 4 or 5 arguments led by --icon take this path. Without a fifth, the factor is "1".
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--icon") == 0)
        return writeicon(argv[2], argv[3], argc == 5 ? argv[4] : "1");
    // More than one argument, or one starting with '-', is a usage error, so an output name cannot
    // begin with '-'.
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) return usage();
    return writesheet(argc == 2 ? argv[1] : "contactsheet.png");
}

// The dialogs and message boxes of the main window's commands and of a won game.
#include "ui/dialogs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "puzzle/board.h"
#include "resources/resources.h"
#include "ui/graphics.h"
#include "ui/opening.h"
#include "ui/windows.h"

#ifndef PIXELSIFTER_BUILTHELP
#define PIXELSIFTER_BUILTHELP ""
#endif
#ifndef PIXELSIFTER_HELPFROMPROGRAM
#define PIXELSIFTER_HELPFROMPROGRAM "../../../share/games/pixelsifter/help"
#endif

// The help directory of an installed program, found from where the program
// itself lies, so that a moved or unpacked installation finds its own help.
static std::string helpbesideprogram() {
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return "";
    std::filesystem::path program(std::string(self, (size_t)length));
    return (program.parent_path() / PIXELSIFTER_HELPFROMPROGRAM).lexically_normal().string();
}

std::string installedhelp = helpbesideprogram();
const char* builthelp = PIXELSIFTER_BUILTHELP;

static const char* const HELPFILE = "Pixelsifter.chm";
static const char* const HTMLHELP = "Pixelsifter-help/index.html";

INT_PTR NullDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        initdialog(dialog);
        return 0;
    case WM_COMMAND:
        // Escape and the close box arrive as Cancel.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, (INT_PTR)wParam);
        return 0;
    default:
        return 0;
    }
}

void showbesttimes() {
    DialogBoxParamA(hinst, MAKEINTRESOURCEA(IDD_HISCORES), mainwnd, OldHiscoreDialogProcedure, 0);
}

void showversion() {
    DialogBoxParamA(hinst, MAKEINTRESOURCEA(IDD_VERSION), mainwnd, NullDialogProcedure, 0);
}

static bool isfile(const std::string& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

static std::string absolutepath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char here[4096];
    if (getcwd(here, sizeof here) == nullptr) return "";
    return std::string(here) + "/" + path;
}

// A file URL the browser reads as the path it names, whatever characters the
// directories' names hold.
static std::string fileurl(const std::string& path) {
    static const char digits[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                     c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            url += (char)c;
        } else {
            url += '%';
            url += digits[c >> 4];
            url += digits[c & 15];
        }
    }
    return url;
}

// The places the help is looked for, in order: beside the installed program,
// the working directory ("" here), the build tree the program came from.
static std::vector<std::string> helpplaces() {
    std::vector<std::string> places;
    if (!installedhelp.empty()) places.push_back(installedhelp + "/");
    places.push_back("");
    if (builthelp[0] != '\0') places.push_back(std::string(builthelp) + "/");
    return places;
}

bool showhelppages() {
    for (const std::string& place : helpplaces()) {
        std::string page = absolutepath(place + HTMLHELP);
        if (isfile(page)) {
            openinbrowser(OPENINGHELP, fileurl(page));
            return true;
        }
    }
    return false;
}

void showhelp() {
    // The help file first, wherever it is, when something on this desktop reads
    // it; the one in the working directory goes by its bare name.
    std::vector<std::string> places = helpplaces();
    for (const std::string& place : places) {
        std::string file = place.empty() ? HELPFILE : absolutepath(place + HELPFILE);
        if (HtmlHelpA(mainwnd, file.c_str(), HH_DISPLAY_TOPIC, 0) != nullptr) {
            openedhelpfile();
            return;
        }
    }
    if (showhelppages()) return;
    std::string text = "The help is not installed: neither \"Pixelsifter.chm\" nor \"Pixelsifter-help\" was found in";
    for (const std::string& place : places) text += "\n" + absolutepath(place.empty() ? "." : place);
    MessageBoxA(mainwnd, text.c_str(), "Help", MB_OK | MB_ICONINFORMATION);
}

void showexacttime() {
    char text[80];
    std::snprintf(text, sizeof text, "Grid completed in %i:%.2i seconds", (int)(acctime / 100), (int)(acctime % 100));
    MessageBoxA(mainwnd, text, "Completion time", MB_OK);
}

// The dialogs and message boxes of the main window's commands and of a won game.
#include "ui/dialogs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "puzzle/board.h"
#include "resources/resources.h"
#include "ui/graphics.h"
#include "ui/windows.h"

#ifndef PIXELSIFTER_HTMLHELP
#define PIXELSIFTER_HTMLHELP ""
#endif

const char* builthtmlhelp = PIXELSIFTER_HTMLHELP;

// Where a player finds the HTML help next to the game's other files.
static const char* const LOCALHTMLHELP = "Pixelsifter-help/index.html";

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

void showhelp() {
    if (HtmlHelpA(mainwnd, "Pixelsifter.chm", HH_DISPLAY_TOPIC, 0) != nullptr) return;
    // No help file, or nothing on this desktop that reads one: the same pages as
    // HTML, in the browser. With neither, the command does nothing.
    for (const char* candidate : {LOCALHTMLHELP, builthtmlhelp}) {
        std::string page = absolutepath(candidate);
        if (isfile(page)) {
            ShellExecuteA(nullptr, "open", fileurl(page).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
            return;
        }
    }
}

void showexacttime() {
    char text[80];
    std::snprintf(text, sizeof text, "Grid completed in %i:%.2i seconds", (int)(acctime / 100), (int)(acctime % 100));
    MessageBoxA(mainwnd, text, "Completion time", MB_OK);
}

#include "ui/opening.h"

#include "ui/windows.h"

// What the last opener was started for, so that a late failure names it.
static Opening lastopening = OPENINGHELP;

// The exit status 0 stands for "no opener at all".
static std::string reason(WPARAM status) {
    switch (status) {
    case 0:
        return "no web browser or help viewer can be started: xdg-open was not found "
               "(it comes with the package xdg-utils).";
    case 3:
        return "xdg-open found no program on this desktop that opens it "
               "(install a web browser, or set one as the default).";
    case 127:
        return "xdg-open could not be run.";
    default:
        return "the program xdg-open started for it failed (exit status " + std::to_string(status) + ").";
    }
}

static void tellfailure(Opening what, WPARAM status) {
    std::string text;
    const char* title = "Pixelsifter";
    switch (what) {
    case OPENINGHELP:
        text = "The help cannot be shown: " + reason(status);
        title = "Help";
        break;
    case OPENINGUPLOAD:
        text = "Your time was not uploaded: " + reason(status) +
               "\n\nThe upload address was saved to \"lasturl.txt\"; open it in a web browser to upload the time.";
        title = "Upload time";
        break;
    case OPENINGUPLOADUNSAVED:
        text = "Your time was not uploaded: " + reason(status) +
               "\n\nThe upload address could not be saved to \"lasturl.txt\" either.";
        title = "Upload time";
        break;
    case OPENINGWEBSITE:
        text = "The web site cannot be opened: " + reason(status);
        break;
    }
    MessageBoxA(mainwnd, text.c_str(), title, MB_OK | MB_ICONINFORMATION);
}

bool openinbrowser(Opening what, const std::string& url) {
    lastopening = what;
    HINSTANCE result = ShellExecuteA(mainwnd, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    if ((intptr_t)result > 32) return true;
    tellfailure(what, 0);
    return false;
}

void openedhelpfile() { lastopening = OPENINGHELP; }

void openerfailed(WPARAM status) { tellfailure(lastopening, status); }

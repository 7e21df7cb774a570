#include "ui/opening.h"

#include "ui/dialogs.h"
#include "ui/windows.h"

// What the last opener was started for, so that a late failure names it.
static Opening lastopening = OPENINGHELP;

// How long an upload waits for its opener: xdg-open gives up within this time
// when it finds no browser; one still running then has started the browser.
static const DWORD OPENERGRACEMS = 2000;
static const UINT_PTR AWAITTIMER = 2901;

// The words of each failure, for the player.
static const char* openingfailure(Opening what) {
    switch (what) {
    case OPENINGHELP:
    case OPENINGHELPFILE:
        return "No help viewer or web browser could be started to show the help.";
    case OPENINGUPLOAD:
        return "No web browser could be started to upload your time. Its address is saved in lasturl.txt.";
    case OPENINGUPLOADUNSAVED:
        return "No web browser could be started to upload your time, and its address could not be saved in "
               "lasturl.txt.";
    case OPENINGWEBSITE:
        return "No web browser could be started to show the web site.";
    }
    return "";
}

static const char* failuretitle(Opening what) {
    switch (what) {
    case OPENINGHELP:
    case OPENINGHELPFILE:
        return "Help";
    case OPENINGUPLOAD:
    case OPENINGUPLOADUNSAVED:
        return "Upload time";
    default:
        return "Pixelsifter";
    }
}

// The box stands over the window the player has open when the failure comes:
// the name dialog during an upload, the best-times table or the main window
// after it.
static void tellfailure(Opening what) {
    HWND owner = GetActiveWindow();
    if (owner == nullptr) owner = mainwnd;
    MessageBoxA(owner, openingfailure(what), failuretitle(what), MB_OK | MB_ICONINFORMATION);
}

bool openinbrowser(Opening what, const std::string& url) {
    lastopening = what;
    HINSTANCE result = ShellExecuteA(mainwnd, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    if ((intptr_t)result > 32) return true;
    tellfailure(what);
    return false;
}

void openedhelpfile() { lastopening = OPENINGHELPFILE; }

// Failures that have come in are told now, in this window's time.
static void tellarrivedfailures() {
    MSG msg;
    while (PeekMessageA(&msg, mainwnd, WM_OPENFAILED, WM_OPENFAILED, PM_REMOVE)) DispatchMessageA(&msg);
}

void awaitopener() {
    HWND asking = GetActiveWindow();
    bool disabled = asking != nullptr && IsWindowEnabled(asking);
    if (disabled) EnableWindow(asking, FALSE);
    // The timer wakes the loop when nothing else happens, to look again.
    SetTimer(mainwnd, AWAITTIMER, 50, nullptr);
    DWORD start = GetTickCount();
    for (;;) {
        bool running = OpenerRunning(mainwnd) != FALSE;
        tellarrivedfailures();
        if (!running || GetTickCount() - start >= OPENERGRACEMS) break;
        MSG msg;
        if (GetMessageA(&msg, nullptr, 0, 0) <= 0) {
            PostQuitMessage((int)msg.wParam);  // for the loop that owns the program's end
            break;
        }
        if (msg.message == WM_TIMER && msg.hwnd == mainwnd && msg.wParam == AWAITTIMER) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    KillTimer(mainwnd, AWAITTIMER);
    if (disabled && IsWindow(asking)) EnableWindow(asking, TRUE);
}

void openerfailed(WPARAM status) {
    (void)status;  // the player is told the same whatever the opener's reason
    // A help file no viewer could show: the same pages as HTML in the browser,
    // which tells its own failure.
    if (lastopening == OPENINGHELPFILE && showhelppages()) return;
    tellfailure(lastopening);
}

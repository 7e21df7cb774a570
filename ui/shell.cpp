// The entry point, the window classes, and the main window with its menu commands.
#include "ui/shell.h"

#include <cstring>

#include "puzzle/board.h"
#include "puzzle/newgame.h"
#include "puzzle/repair.h"
#include "records/besttimes.h"
#include "records/settings.h"
#include "resources/addresses.h"
#include "resources/resources.h"
#include "ui/dialogs.h"
#include "ui/graphics.h"
#include "ui/keyboard.h"
#include "ui/layout.h"
#include "ui/opening.h"
#include "ui/procedures.h"
#include "ui/windows.h"

int deferredcommand = 0;

LRESULT NullWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void checkmenu(int id) {
    CheckMenuItem(menu, CMD_BEGINNER, MF_BYCOMMAND | MF_UNCHECKED);
    CheckMenuItem(menu, CMD_INTERMEDIATE, MF_BYCOMMAND | MF_UNCHECKED);
    CheckMenuItem(menu, CMD_EXPERT, MF_BYCOMMAND | MF_UNCHECKED);
    CheckMenuItem(menu, id, MF_BYCOMMAND | MF_CHECKED);
}

// Flips an option and shows its state on the menu item of the same id.
static void toggle(int* option, int id) {
    *option = *option ? 0 : 1;
    CheckMenuItem(menu, id, MF_BYCOMMAND | (*option ? MF_CHECKED : MF_UNCHECKED));
}

// A command held back during a repair acts now, through the queue, so that it runs
// after the game being built is complete and never inside another repair.
static void replaydeferred() {
    if (deferredcommand == 0) return;
    PostMessageA(mainwnd, WM_COMMAND, deferredcommand, 0);
    deferredcommand = 0;
}

static void newgame() {
    // The old board stays on the screen until the new one is complete: the
    // repair dispatches events, which would show the window half rebuilt.
    SendMessageA(mainwnd, WM_SETREDRAW, FALSE, 0);
    DestroyWindow(backwnd);  // takes the board and both clue strips with it
    startrandom();
    SendMessageA(mainwnd, WM_SETREDRAW, TRUE, 0);
    replaydeferred();
}

static void chooselevel(int newlevel, int id) {
    level = newlevel;
    checkmenu(id);
    SendMessageA(mainwnd, WM_COMMAND, CMD_NEW, 0);
}

static void command(int id) {
    // The repair dispatches events while it searches; a new game must not start
    // inside it. The last such command waits until the repair is over.
    if (repairing && id >= CMD_NEW && id <= CMD_EXPERT) {
        deferredcommand = id;
        return;
    }
    switch (id) {
    case CMD_NEW:
        newgame();
        break;
    case CMD_BEGINNER:
        chooselevel(0, id);
        break;
    case CMD_INTERMEDIATE:
        chooselevel(1, id);
        break;
    case CMD_EXPERT:
        chooselevel(2, id);
        break;
    case CMD_MARKS:
        toggle(&useqmarks, id);
        break;
    case CMD_SWAPBUTTONS:
        toggle(&buttonswap, id);
        break;
    case CMD_EXACTTIME:
        toggle(&showhundredths, id);
        break;
    case CMD_THICKGRID:
        toggle(&thickgrid, id);
        InvalidateRect(gamewnd, nullptr, TRUE);
        break;
    case CMD_COLOURBLANKS:
        toggle(&colourblanks, id);
        InvalidateRect(gamewnd, nullptr, TRUE);
        break;
    case CMD_BESTTIMES:
        showbesttimes();
        break;
    case CMD_EXIT:
        SendMessageA(mainwnd, WM_CLOSE, 0, 0);
        break;
    case CMD_HELP:
        showhelp();
        break;
    case CMD_GAMEWEBSITE:
        openinbrowser(OPENINGWEBSITE, GAMEWEBSITE);
        break;
    case CMD_MAKERWEBSITE:
        openinbrowser(OPENINGWEBSITE, MAKERWEBSITE);
        break;
    case CMD_VERSION:
        showversion();
        break;
    default:
        break;  // menus, keys and other windows may send ids this window does not know
    }
}

LRESULT WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETMINMAXINFO: {
        MINMAXINFO* info = (MINMAXINFO*)lParam;
        info->ptMinTrackSize.x = 100;
        info->ptMinTrackSize.y = 100;
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        savesettings();
        PostQuitMessage(0);
        return 0;
    case WM_COMMAND:
        command(LOWORD(wParam));
        return 0;
    case WM_KEYDOWN:
        boardkey(wParam, lParam);  // the board's cursor keys; F-keys came as commands before this
        return 0;
    case WM_OPENFAILED:
        openerfailed(wParam);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

static bool registerclass(LPCSTR name, WNDPROC procedure, HBRUSH background, UINT style) {
    WNDCLASSEXA wc;
    std::memset(&wc, 0, sizeof wc);
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = procedure;
    wc.hInstance = hinst;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    // Both sizes, so that window managers and task switchers need not scale one.
    wc.hIcon = LoadIconA(hinst, MAKEINTRESOURCEA(IDI_PROGRAMICON));
    wc.hIconSm = LoadIconA(hinst, MAKEINTRESOURCEA(IDI_SMALLICON));
    return RegisterClassExA(&wc) != 0;
}

// A class without a background brush never has its windows erased by the system:
// their procedures paint every pixel they own.
static bool registerclasses() {
    return registerclass("Main Window", WindowProcedure, whitebrush, 0) &&
           registerclass("Grid Window", GridWindowProcedure, greybrush, 0) &&
           registerclass("Game Window", GameWindowProcedure, whitebrush, 0) &&
           registerclass("Status Window", StatusWindowProcedure, greybrush, 0) &&
           registerclass("Timer Window", TimerWindowProcedure, greybrush, 0) &&
           registerclass("Mines Window", MinesWindowProcedure, greybrush, 0) &&
           registerclass("V Clue Window", VClueWindowProcedure, nullptr, CS_OWNDC) &&
           registerclass("H Clue Window", HClueWindowProcedure, nullptr, CS_OWNDC) &&
           registerclass("V Cluedisp Window", VClueDispWindowProcedure, nullptr, CS_OWNDC) &&
           registerclass("H Cluedisp Window", HClueDispWindowProcedure, nullptr, CS_OWNDC) &&
           registerclass("Background Window", NullWindowProcedure, greybrush, CS_OWNDC) &&
           registerclass("General Window", NullWindowProcedure, nullptr, CS_OWNDC);
}

bool startprogram(HINSTANCE instance, int showCommand) {
    hinst = instance;
    initfonts();
    if (!loadsettings()) {
        level = 0;
        tbest = 999;
    }
    if (level < 0 || level > 2) level = 0;
    initpics();
    resethiscores(hiscore);  // entries the file does not supply keep "Anonymous" and 999
    loadhiscores(hiscore);
    setbesttimesfailurehandler(besttimesfilefailure);

    menu = LoadMenuA(hinst, MAKEINTRESOURCEA(IDM_MAINMENU));
    checkmenu(CMD_BEGINNER + level);
    if (buttonswap) CheckMenuItem(menu, CMD_SWAPBUTTONS, MF_BYCOMMAND | MF_CHECKED);
    if (useqmarks) CheckMenuItem(menu, CMD_MARKS, MF_BYCOMMAND | MF_CHECKED);
    if (showhundredths) CheckMenuItem(menu, CMD_EXACTTIME, MF_BYCOMMAND | MF_CHECKED);

    if (!registerclasses()) return false;

    mainwnd = CreateWindowExA(0, "Main Window", "Pixelsifter", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                              CW_USEDEFAULT, CW_USEDEFAULT, 160, 160, nullptr, menu, hinst, nullptr);
    // The window goes on the screen with its first game complete, at its size.
    SendMessageA(mainwnd, WM_SETREDRAW, FALSE, 0);
    ShowWindow(mainwnd, showCommand);

    setrepairprogress(&repairprogress);
    startrandom();
    sizewindows();
    SendMessageA(mainwnd, WM_SETREDRAW, TRUE, 0);
    replaydeferred();
    return true;
}

int messageloop() {
    HACCEL accelerators = LoadAcceleratorsA(hinst, MAKEINTRESOURCEA(IDA_ACCELERATORS));
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        takeboardkeys(&msg);
        // Keys act as commands whichever window of the program has the focus.
        if (TranslateAcceleratorA(mainwnd, accelerators, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return (int)msg.wParam;
}

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    if (!startprogram(instance, showCommand)) return 0;
    return messageloop();
}

// The demo: one main window with every built-in control and a menu, a modal
// settings dialog, a modeless progress dialog that runs a job, and message boxes.
#include <cctype>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "tools/platformdemo/demo.h"

HINSTANCE hinst;
HWND mainwnd;
HMENU demomenu;
HBITMAP smilepic;
// This flag also carries the cancel request. Cancel in the progress dialog and WM_DESTROY clear
// it, and each of work's loops tests it before going on.
bool working = false;   // the progress dialog's job runs
bool smoketest = false;  // --smoke: answer every dialog by itself and quit

// These timer ids let WM_TIMER tell the progress-bar animation apart from the smoke-test driver.
enum { IDT_BAR = 1, IDT_SMOKE = 2 };

static HWND control(int id) {
    return GetDlgItem(mainwnd, id);
}

static void setstatus(const std::string& text) {
    SetWindowTextA(control(IDC_STATUS), text.c_str());
}

static std::string nametext() {
    char name[64];
    GetWindowTextA(control(IDC_NAME), name, sizeof name);
    // Names are cut to 63 characters. An empty field greets "stranger".
    return name[0] ? name : "stranger";
}

static void greet() {
    std::string text = "Hello, " + nametext() + "!";
    // The whole greeting is uppercased, "Hello" included, and not only the name.
    if (SendMessageA(control(IDC_SHOUT), BM_GETCHECK, 0, 0) == BST_CHECKED)
        for (char& c : text) c = (char)std::toupper((unsigned char)c);
    MessageBoxA(mainwnd, text.c_str(), "Greeting", MB_OK | MB_ICONINFORMATION);
    setstatus("Greeted " + nametext());
}

INT_PTR SettingsDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemTextA(dialog, IDC_SETTINGSNAME, nametext().c_str());
        // The dialog's box starts with the main window's Shout state. BM_GETCHECK's result is
        // passed through as the check state.
        CheckDlgButton(dialog, IDC_SETTINGSLOUD, (UINT)SendMessageA(control(IDC_SHOUT), BM_GETCHECK, 0, 0));
        return TRUE;  // the name field takes the focus, its text selected
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            char name[64];
            GetDlgItemTextA(dialog, IDC_SETTINGSNAME, name, sizeof name);
            // OK writes the name and the check back into the main window's controls, which are the
            // only place they are kept. Cancel leaves those controls untouched.
            SetWindowTextA(control(IDC_NAME), name);
            SendMessageA(control(IDC_SHOUT), BM_SETCHECK, IsDlgButtonChecked(dialog, IDC_SETTINGSLOUD), 0);
            EndDialog(dialog, IDOK);
        } else if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
        }
        return 0;
    }
    return 0;
}

INT_PTR WorkingDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        // The dialog's template holds only the label and Cancel, so the bar is added here. Its
        // position runs 0 to 100 to match work's steps.
        CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE | PBS_SMOOTH, 25, 50, 255, 20, dialog,
                        (HMENU)IDC_WORKBAR, hinst, nullptr);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) {
            // Clearing the flag makes work's loops stop at their next test.
            working = false;
            DestroyWindow(dialog);
        }
        return 0;
    }
    return 0;
}

// A long job that keeps the window alive by dispatching what is pending between
// its steps, with a modeless dialog showing how far it got.
static void work() {
    // The dialog has no parent window.
    HWND dialog = CreateDialogParamA(hinst, IDD_WORKING, nullptr, WorkingDialogProcedure, 0);
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(dialog);
    working = true;
    int step = 0;
    // There are 101 steps (0 to 100) of about 20 ms each, so a full job takes about two seconds.
    for (; step <= 100 && working; ++step) {
        SendDlgItemMessageA(dialog, IDC_WORKBAR, PBM_SETPOS, step, 0);
        UpdateWindow(dialog);
        DWORD start = GetTickCount();
        // Subtracting unsigned tick counts stays right across a wrap. Pumping messages here keeps
        // Cancel, painting and the main window's timers alive. When the queue is empty, the 1 ms
        // sleep keeps the wait from spinning.
        while (working && GetTickCount() - start < 20) {
            MSG msg;
            if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }
    // The job also counts as cancelled when the main window is closed during it, because
    // WM_DESTROY clears the flag.
    bool cancelled = !working;
    working = false;
    DestroyWindow(dialog);
    // The loop raises step once more before its test fails, so step - 1 is the last position
    // shown. If Cancel arrives while the bar reads 37, step ends at 38 and the status says 37%.
    setstatus(cancelled ? "The job was cancelled at " + std::to_string(step - 1) + "%" : "The job is done");
}

static void ask() {
    int answer = MessageBoxA(mainwnd, "Do you like what you see?", "Question", MB_OKCANCEL);
    setstatus(answer == IDOK ? "You answered OK" : "You answered Cancel");
}

static void tick() {
    // The menu item's check mark is the only record of the tick state.
    bool ticked = (GetMenuState(demomenu, CMD_TICK, MF_BYCOMMAND) & MF_CHECKED) != 0;
    CheckMenuItem(demomenu, CMD_TICK, ticked ? MF_UNCHECKED : MF_CHECKED);
    setstatus(ticked ? "Unticked" : "Ticked");
}

static void createcontrols(HWND hwnd) {
    auto make = [hwnd](const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id) {
        return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, hwnd, (HMENU)(UINT_PTR)id,
                               hinst, nullptr);
    };
    make(WC_STATICA, "Name:", SS_LEFT, 12, 14, 60, 16, IDC_NAMELABEL);
    make(WC_EDITA, "", WS_BORDER | WS_TABSTOP, 80, 10, 160, 22, IDC_NAME);
    make(WC_BUTTONA, "&Greet", BS_DEFPUSHBUTTON | WS_TABSTOP, 250, 9, 90, 24, IDC_GREET);
    make(WC_BUTTONA, "Shout", BS_AUTOCHECKBOX | WS_TABSTOP, 80, 44, 120, 20, IDC_SHOUT);
    HWND smile = make(WC_BUTTONA, "Smile", BS_PUSHBUTTON | BS_BITMAP, 250, 40, 27, 27, IDC_SMILE);
    SendMessageA(smile, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)smilepic);
    make(PROGRESS_CLASSA, "", PBS_SMOOTH, 12, 84, 328, 20, IDC_BAR);
    // A second bar without PBS_SMOOTH shows the same position, so both bar styles can be compared.
    // Its id is IDC_BAR + 100 = 306, which none of the named controls use.
    make(PROGRESS_CLASSA, "", 0, 12, 112, 328, 20, IDC_BAR + 100);
    make(WC_STATICA, "Try the menu, the buttons and F2 / F3.", SS_CENTER, 12, 150, 328, 16, IDC_STATUS);
    // Moving 2 per 100 ms tick, the bar goes 0, 2, ..., 100 and back to 0, which is 51 ticks or
    // about 5.1 s per round.
    SetTimer(hwnd, IDT_BAR, 100, nullptr);
}

static void movebars() {
    int position = (int)SendMessageA(control(IDC_BAR), PBM_GETPOS, 0, 0);
    position = position >= 100 ? 0 : position + 2;
    SendMessageA(control(IDC_BAR), PBM_SETPOS, position, 0);
    SendMessageA(control(IDC_BAR + 100), PBM_SETPOS, position, 0);
}

// --smoke: one step per timer tick. While a dialog or message box is up, Enter
// answers it (the progress dialog's job simply runs to its end); otherwise the
// next command runs.
static void smokestep() {
    // The step count survives between ticks. The command list runs once, in order, and later ticks
    // only answer dialogs.
    static int step = 0;
    HWND active = GetActiveWindow();
    if (active && active != mainwnd) {
        // Enter goes to the focused control, or to the window itself when nothing has focus. That
        // presses its default button.
        PostMessageA(GetFocus() ? GetFocus() : active, WM_KEYDOWN, VK_RETURN, 0);
        return;
    }
    const UINT commands[] = {CMD_SETTINGS, CMD_HELLO, CMD_QUESTION, CMD_TICK, CMD_WORK, CMD_EXIT};
    // SendMessageA runs the command before returning, so a command that opens a dialog or message
    // box returns only once that is answered by a later tick. CMD_EXIT comes last and ends the
    // run.
    if (step < (int)(sizeof commands / sizeof commands[0])) SendMessageA(mainwnd, WM_COMMAND, commands[step++], 0);
}

LRESULT DemoWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        createcontrols(hwnd);
        return 0;
    case WM_TIMER:
        if (wParam == IDT_BAR) movebars();
        if (wParam == IDT_SMOKE) smokestep();
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_GREET:
        // The Greet button and the menu's Hello item share one action.
        case CMD_HELLO: greet(); break;
        case IDC_SMILE: setstatus("The face smiles back"); break;
        case IDC_SHOUT: setstatus(IsDlgButtonChecked(hwnd, IDC_SHOUT) ? "Shouting" : "Speaking softly"); break;
        case CMD_SETTINGS:
            setstatus(DialogBoxParamA(hinst, MAKEINTRESOURCEA(IDD_SETTINGS), hwnd, SettingsDialogProcedure, 0) ==
                              IDOK
                          ? "Settings taken"
                          : "Settings left as they were");
            break;
        case CMD_WORK:
            // work's message pump can deliver F3 or the menu command again while a job runs.
            // Without this test, a second job and dialog would start inside the first.
            if (!working) work();
            break;
        case CMD_QUESTION: ask(); break;
        case CMD_TICK: tick(); break;
        case CMD_ABOUT:
            MessageBoxA(hwnd, "The window layer's demo: buttons, a check box, texts, an edit field, progress bars, "
                              "a menu, dialogs and message boxes.",
                        "About", MB_OK | MB_ICONINFORMATION);
            break;
        case CMD_EXIT: DestroyWindow(hwnd); break;
        }
        return 0;
    case WM_DESTROY:
        // Clearing the flag lets a job still running end its loop after the window is closed.
        working = false;
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
    hinst = instance;
    // Smoke mode needs the whole command line to be exactly "--smoke".
    smoketest = commandLine && std::strcmp(commandLine, "--smoke") == 0;
    smilepic = LoadBitmapA(instance, MAKEINTRESOURCEA(IDB_SMILE));
    demomenu = LoadMenuA(instance, MAKEINTRESOURCEA(IDM_DEMOMENU));

    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DemoWindowProcedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // System colour brushes are given as the colour index plus one.
    wc.hbrBackground = (HBRUSH)(UINT_PTR)(COLOR_BTNFACE + 1);
    wc.lpszClassName = "Demo Window";
    if (!RegisterClassExA(&wc)) return 1;

    mainwnd = CreateWindowExA(0, "Demo Window", "Platform Demo", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                              356, 200, nullptr, demomenu, instance, nullptr);
    if (!mainwnd) return 1;
    // The controls want a client area of 352 x 176 whatever the menu bar takes.
    RECT window, client;
    GetWindowRect(mainwnd, &window);
    GetClientRect(mainwnd, &client);
    // The new height is 176 plus the non-client height (the window height minus the client height,
    // since client.top is 0). With a 200-pixel window and a 162-pixel client area, it becomes 176
    // + 38 = 214.
    MoveWindow(mainwnd, window.left, window.top, 352, 176 + (window.bottom - window.top) - client.bottom, FALSE);
    ShowWindow(mainwnd, showCommand);
    UpdateWindow(mainwnd);
    // The smoke test takes one step every 50 ms.
    if (smoketest) SetTimer(mainwnd, IDT_SMOKE, 50, nullptr);

    HACCEL keys = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDA_DEMOKEYS));
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        // F2 and F3 are matched first. A matched key turns into a WM_COMMAND to the main window
        // and is not dispatched as a key.
        if (TranslateAcceleratorA(mainwnd, keys, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // WM_QUIT carries the code given to PostQuitMessage, which is 0 here.
    return (int)msg.wParam;
}

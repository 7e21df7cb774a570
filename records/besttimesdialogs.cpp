// The best times in play: asking for the name of a new record holder, showing the
// table, and reporting a best-times file that cannot be written.
#include "records/besttimesdialogs.h"

#include <cstdio>
#include <cstring>

#include "puzzle/board.h"
#include "records/besttimes.h"
#include "records/uploadtime.h"
#include "resources/resources.h"
#include "ui/graphics.h"
#include "ui/windows.h"

// Copies at most what `lastname` holds (29 characters), always terminated: a
// holder's name read from the file may be longer.
static void setlastname(const char* name) {
    std::strncpy(lastname, name, sizeof lastname - 1);
    lastname[sizeof lastname - 1] = '\0';
}

void inserthiscore(const char* name, int seconds, int recordlevel) {
    if (recordlevel < 0 || recordlevel > 3) return;  // no row of the table to record in
    // Another game in the same directory may have set a better time since this
    // one started: the time is judged against the file as it is now.
    refreshhiscores(hiscore);
    if (seconds >= hiscore[recordlevel][0].seconds) return;
    if (name != lastname) setlastname(name);
    // An empty name opens the dialog with the current record holder's.
    if (lastname[0] == '\0') setlastname(hiscore[recordlevel][0].name);

    // Only OK records. Closed by its close box, nothing is recorded and nothing
    // is written; nor when the dialog could not open (-1: the main window is
    // already gone, the program quitting with "Completion time" still up).
    if (DialogBoxParamA(hinst, MAKEINTRESOURCEA(IDD_INPUTNAME), mainwnd, OldInputNameDialogProcedure, 0) != IDOK)
        return;

    // The record is replaced, not pushed down the table.
    std::strncpy(hiscore[recordlevel][0].name, lastname, sizeof hiscore[recordlevel][0].name - 1);
    hiscore[recordlevel][0].name[sizeof hiscore[recordlevel][0].name - 1] = '\0';
    hiscore[recordlevel][0].seconds = seconds;

    DialogBoxParamA(hinst, MAKEINTRESOURCEA(IDD_HISCORES), mainwnd, OldHiscoreDialogProcedure, 0);
    // Judged once more, under the lock, against what others recorded while the
    // dialogs were open.
    savehiscores(hiscore);
}

// The name as typed: at most 29 characters, whatever the field holds.
static void readname(HWND dialog) {
    GetDlgItemTextA(dialog, IDC_NAMEEDIT, lastname, sizeof lastname);
    upload = IsDlgButtonChecked(dialog, IDC_UPLOADCHECK) == BST_CHECKED ? 1 : 0;
}

INT_PTR OldInputNameDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        initdialog(dialog);
        SetDlgItemTextA(dialog, IDC_NAMEEDIT, lastname);
        SetFocus(GetDlgItem(dialog, IDC_NAMEEDIT));
        // The proposed name is selected, so that typing replaces it.
        SendDlgItemMessageA(dialog, IDC_NAMEEDIT, EM_SETSEL, 0, -1);
        SendDlgItemMessageA(dialog, IDC_UPLOADCHECK, WM_SETFONT, (WPARAM)Arial8, TRUE);
        CheckDlgButton(dialog, IDC_UPLOADCHECK, upload == 1 ? BST_CHECKED : BST_UNCHECKED);
        return 0;
    case WM_COMMAND:
        // Only OK (and Enter) acts: Escape's Cancel does not close this dialog.
        if (LOWORD(wParam) != IDOK) return 0;
        readname(dialog);
        if (lastname[0] == '\0') {
            MessageBoxA(nullptr, "Please enter a name!", "Forgotten something?", MB_OK | MB_ICONINFORMATION);
            return 0;
        }
        // The upload runs before the time is in the table, while this dialog is open.
        if (upload != 0) uploadtime();
        EndDialog(dialog, (INT_PTR)wParam);
        return 0;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return 0;
    default:
        return 0;
    }
}

static void showtable(HWND dialog) {
    for (int row = 0; row < 3; row++) {  // one row of the table per level
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%i Seconds", hiscore[row][0].seconds);
        SetDlgItemTextA(dialog, IDC_TIME0 + row, seconds);
        SetDlgItemTextA(dialog, IDC_NAME0 + row, hiscore[row][0].name);
    }
}

INT_PTR OldHiscoreDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        showtable(dialog);
        initdialog(dialog);
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            EndDialog(dialog, (INT_PTR)wParam);
            break;
        case IDC_RESETSCORES:
            // Memory only: the file keeps the old times until the next record.
            resethiscores(hiscore);
            showtable(dialog);
            break;
        default:
            break;
        }
        return 0;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return 0;
    default:
        return 0;
    }
}

void besttimesfilefailure() {
    MessageBoxA(nullptr, "Error updating best times file", "File write error", MB_OK | MB_ICONINFORMATION);
}

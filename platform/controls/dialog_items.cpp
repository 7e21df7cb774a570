// Reaching a dialog's controls by their ids.
#include "platform/platform.h"

// Only direct children are searched, from first to last, so with duplicate ids the earliest one
// wins and a control nested inside another is never found.
HWND GetDlgItem(HWND dialog, int id) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgCtrlID(child) == id) return child;
    return nullptr;
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowTextA(control, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
    // Bad buffer arguments give 0 without writing anything; otherwise the buffer is emptied first,
    // so a missing control still leaves an empty string.
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    HWND control = GetDlgItem(dialog, id);
    if (!control) return 0;
    int copied = GetWindowTextA(control, buffer, size);
    return copied > 0 ? (UINT)copied : 0;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessageA(control, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) return FALSE;
    SendMessageA(control, BM_SETCHECK, check, 0);
    return TRUE;
}

// A missing control gives 0 through SendDlgItemMessageA, the same as an unchecked button.
UINT IsDlgButtonChecked(HWND dialog, int id) {
    return (UINT)SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0);
}

// The dialog keys: Tab and Shift+Tab walk the tab stops, Enter presses the
// default button and Escape presses Cancel.
#include "platform/controls/classes.h"
#include "platform/controls/dialog.h"

namespace {

// The child of the dialog that holds `hwnd`, or nullptr.
HWND ChildHolding(HWND dialog, HWND hwnd) {
    while (hwnd && GetParent(hwnd) != dialog) {
        if (!(controls::StyleOf(hwnd) & WS_CHILD)) return nullptr;
        hwnd = GetParent(hwnd);
    }
    return hwnd;
}

bool IsTabStop(HWND child) {
    return (controls::StyleOf(child) & WS_TABSTOP) && IsWindowVisible(child) && IsWindowEnabled(child);
}

// The next tab stop after (or before) the focused control, going round.
HWND NextTabStop(HWND dialog, bool backwards) {
    HWND current = ChildHolding(dialog, GetFocus());
    UINT step = backwards ? GW_HWNDPREV : GW_HWNDNEXT;
    HWND first = GetWindow(dialog, GW_CHILD);
    HWND last = first;
    while (last && GetWindow(last, GW_HWNDNEXT)) last = GetWindow(last, GW_HWNDNEXT);
    HWND wrapTo = backwards ? last : first;

    HWND candidate = current ? GetWindow(current, step) : wrapTo;
    // At most one lap: every child once, plus the wrap.
    for (HWND child = first; child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!candidate) candidate = wrapTo;
        if (candidate == current) return nullptr;
        if (IsTabStop(candidate)) return candidate;
        candidate = GetWindow(candidate, step);
    }
    return nullptr;
}

void Press(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button)) return;
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button);
}

// Enter presses the focused push button, else the dialog's default button, else
// OK.
void PressDefault(HWND dialog) {
    HWND focus = GetFocus();
    if (focus && GetParent(focus) == dialog && controls::IsPushButton(focus)) {
        Press(dialog, GetDlgCtrlID(focus));
        return;
    }
    LRESULT defaultId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    Press(dialog, HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : IDOK);
}

bool HandleKey(HWND dialog, WPARAM key) {
    switch (key) {
    case VK_TAB:
        if (HWND next = NextTabStop(dialog, GetKeyState(VK_SHIFT) < 0)) dialogs::FocusControl(next);
        return true;
    case VK_RETURN:
        PressDefault(dialog);
        return true;
    case VK_ESCAPE:
        Press(dialog, IDCANCEL);
        return true;
    }
    return false;
}

}  // namespace

BOOL IsDialogMessageA(HWND dialog, MSG* msg) {
    if (!msg || !dialogs::IsDialog(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    if (msg->message == WM_KEYDOWN && HandleKey(dialog, msg->wParam)) return TRUE;
    // The characters those keys would make are not text.
    if (msg->message == WM_CHAR && (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 27)) return TRUE;
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}

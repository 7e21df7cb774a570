// Dialogs: top-level windows made from a template, whose messages go first to the
// program's dialog procedure and, when that returns 0, to the dialog manager's
// defaults. Modal dialogs run their own message loop.
#include <cctype>
#include <cstring>

#include "platform/controls/classes.h"
#include "platform/controls/classic.h"
#include "platform/controls/dialog.h"
#include "platform/internal.h"

namespace {

struct DialogState {
    DLGPROC proc = nullptr;
    HFONT font = nullptr;
    WORD defaultId = 0;  // the default push button's id; 0 when there is none
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
};

using States = controls::WindowStates<DialogState>;

// What CreateWindowExA hands to WM_CREATE of the dialog window.
struct Creation {
    DLGPROC proc;
    HFONT font;
    bool modal;
};

bool HasClass(HWND hwnd, const char* name) {
    char buffer[64];
    int length = GetClassNameA(hwnd, buffer, sizeof buffer);
    if (length <= 0 || (size_t)length != std::strlen(name)) return false;
    for (int i = 0; i < length; ++i)
        if (std::tolower((unsigned char)buffer[i]) != std::tolower((unsigned char)name[i])) return false;
    return true;
}

// The push buttons show the heavy default frame on exactly one of them: the
// focused push button while one has the focus, the dialog's default button
// otherwise.
void PlaceDefaultFrame(HWND dialog, HWND focus) {
    DialogState* state = States::Find(dialog);
    if (!state) return;
    HWND framed = nullptr;
    if (focus && GetParent(focus) == dialog && controls::IsPushButton(focus)) framed = focus;
    else if (state->defaultId) framed = GetDlgItem(dialog, state->defaultId);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!controls::IsPushButton(child)) continue;
        DWORD style = controls::StyleOf(child);
        DWORD wanted = child == framed ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        if ((style & BS_TYPEMASK) == wanted) continue;
        SendMessageA(child, BM_SETSTYLE, (style & 0xFFFF & ~BS_TYPEMASK) | wanted, TRUE);
    }
}

void SendCommand(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

LRESULT DefaultHandling(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogState* state = States::Find(hwnd);
    if (!state) return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_CLOSE:
        // The close box and Alt+F4 act as a Cancel button would; the dialog stays
        // until its procedure ends or destroys it.
        SendCommand(hwnd, IDCANCEL);
        return 0;

    case WM_ERASEBKGND: {
        // A modal frame without a caption gets no frame from the desktop: the
        // dialog draws the raised edge itself, along its own border.
        LRESULT erased = DefWindowProcA(hwnd, message, wParam, lParam);
        DWORD style = controls::StyleOf(hwnd);
        if ((style & WS_CHILD) == 0 && (style & DS_MODALFRAME) != 0 && (style & WS_CAPTION) != WS_CAPTION)
            classic::WindowEdge((HDC)wParam, classic::ClientRect(hwnd));
        return erased;
    }

    case WM_SETFONT:
        state->font = (HFONT)wParam;
        return 0;

    case WM_GETFONT:
        return (LRESULT)state->font;

    case DM_GETDEFID:
        return state->defaultId ? MAKELONG(state->defaultId, DC_HASDEFID) : 0;

    case DM_SETDEFID:
        state->defaultId = (WORD)wParam;
        PlaceDefaultFrame(hwnd, GetFocus());
        return TRUE;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT DialogWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        const Creation* creation = create ? static_cast<const Creation*>(create->lpCreateParams) : nullptr;
        DialogState state;
        if (creation) {
            state.proc = creation->proc;
            state.font = creation->font;
            state.modal = creation->modal;
        }
        States::Add(hwnd, state);
        return 0;
    }
    DialogState* state = States::Find(hwnd);
    if (!state) return DefWindowProcA(hwnd, message, wParam, lParam);

    DLGPROC proc = state->proc;
    INT_PTR handled = proc ? proc(hwnd, message, wParam, lParam) : 0;
    if (message == WM_NCDESTROY) {
        States::Remove(hwnd);
        return 0;
    }
    // WM_INITDIALOG answers whether the manager should set the focus.
    if (message == WM_INITDIALOG || handled) return handled;
    if (!IsWindow(hwnd)) return 0;  // the procedure destroyed its dialog
    return DefaultHandling(hwnd, message, wParam, lParam);
}

HWND FirstTabStop(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // The dialog itself may still be hidden: the control's own style says whether it shows.
        DWORD style = controls::StyleOf(child);
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && IsWindowEnabled(child)) return child;
    }
    return nullptr;
}

POINT Position(const DialogTemplate& t, HWND owner, int width, int height, int baseX, int baseY) {
    POINT at = {MulDiv(t.x, baseX, 4), MulDiv(t.y, baseY, 8)};
    if (t.style & DS_CENTER) {
        RECT around;
        if (!owner || !GetWindowRect(owner, &around)) GetWindowRect(GetDesktopWindow(), &around);
        at.x = around.left + (around.right - around.left - width) / 2;
        at.y = around.top + (around.bottom - around.top - height) / 2;
        if (at.x < 0) at.x = 0;
        if (at.y < 0) at.y = 0;
    } else if (owner && !(t.style & WS_CHILD)) {
        // A pop-up's template position counts from its owner's client area.
        ClientToScreen(owner, &at);
    }
    return at;
}

bool CreateItems(HWND dialog, const DialogTemplate& t, HINSTANCE instance, HFONT font, int baseX, int baseY) {
    for (int i = 0; i < t.itemCount; ++i) {
        const DialogItemTemplate& item = t.items[i];
        HWND control = CreateWindowExA(0, item.className, item.text ? item.text : "",
                                       item.style | WS_CHILD | WS_VISIBLE, MulDiv(item.x, baseX, 4),
                                       MulDiv(item.y, baseY, 8), MulDiv(item.cx, baseX, 4), MulDiv(item.cy, baseY, 8),
                                       dialog, (HMENU)(UINT_PTR)item.id, instance, nullptr);
        if (!control) return false;
        SendMessageA(control, WM_SETFONT, (WPARAM)font, FALSE);
        DialogState* state = States::Find(dialog);
        if (!state) return false;
        if (!state->defaultId && HasClass(control, WC_BUTTONA) &&
            (controls::StyleOf(control) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            state->defaultId = item.id;
    }
    return true;
}

}  // namespace

namespace dialogs {

HFONT TemplateFont(const DialogTemplate& t) {
    if (!t.fontFace || !t.pointSize) return classic::DefaultFont();
    return classic::SharedFont(t.fontFace, t.pointSize);
}

void BaseUnits(HFONT font, int& x, int& y) {
    TEXTMETRICA metrics = classic::Metrics(font);
    x = metrics.tmAveCharWidth > 0 ? metrics.tmAveCharWidth : 1;
    y = metrics.tmHeight > 0 ? metrics.tmHeight : 1;
}

HWND Create(const DialogTemplate& t, HINSTANCE instance, HWND owner, DLGPROC proc, LPARAM param, bool modal) {
    if (owner == GetDesktopWindow()) owner = nullptr;  // owned by the desktop is owned by nothing
    if (owner && !IsWindow(owner)) return nullptr;
    HFONT font = TemplateFont(t);
    int baseX, baseY;
    BaseUnits(font, baseX, baseY);
    int width = MulDiv(t.cx, baseX, 4);
    int height = MulDiv(t.cy, baseY, 8);
    POINT at = Position(t, owner, width, height, baseX, baseY);

    Creation creation = {proc, font, modal};
    HWND dialog = CreateWindowExA(0, controls::kDialogClass, t.title ? t.title : "", t.style & ~WS_VISIBLE, at.x,
                                  at.y, width, height, owner, nullptr, instance, &creation);
    if (!dialog) return nullptr;
    if (!CreateItems(dialog, t, instance, font, baseX, baseY)) {
        DestroyWindow(dialog);
        return nullptr;
    }

    HWND first = FirstTabStop(dialog);
    LRESULT setFocus = SendMessageA(dialog, WM_INITDIALOG, (WPARAM)first, param);
    if (!IsWindow(dialog)) return nullptr;
    if (setFocus && first && IsWindow(first)) FocusControl(first);
    PlaceDefaultFrame(dialog, GetFocus());

    DialogState* state = States::Find(dialog);
    if ((t.style & WS_VISIBLE) && state && !modal && !state->ended) ShowWindow(dialog, SW_SHOW);
    return dialog;
}

INT_PTR RunModal(HWND dialog) {
    if (!States::Find(dialog)) return -1;
    HWND owner = GetWindow(dialog, GW_OWNER);
    HWND previouslyActive = GetActiveWindow();
    bool ownerDisabled = owner && IsWindowEnabled(owner);
    if (ownerDisabled) EnableWindow(owner, FALSE);

    // However the loop ends, even by an exception from the message loop, the owner
    // takes input again before the dialog goes, so the activation can return to it.
    struct Cleanup {
        HWND dialog, owner, previouslyActive;
        bool ownerDisabled;
        ~Cleanup() {
            if (ownerDisabled && IsWindow(owner)) EnableWindow(owner, TRUE);
            DestroyWindow(dialog);
            if (previouslyActive && IsWindowVisible(previouslyActive) && IsWindowEnabled(previouslyActive))
                SetActiveWindow(previouslyActive);
        }
    } cleanup = {dialog, owner, previouslyActive, ownerDisabled};

    if (!States::Find(dialog)->ended) ShowWindow(dialog, SW_SHOW);
    INT_PTR result = 0;
    for (;;) {
        DialogState* state = States::Find(dialog);
        if (!state) break;  // destroyed without EndDialog: taken as cancelled
        if (state->ended) {
            result = state->result;
            break;
        }
        MSG msg;
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // The program is quitting: leave the quit message for its own loop.
            PostQuitMessage((int)msg.wParam);
            break;
        }
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return result;
}

bool IsDialog(HWND hwnd) {
    return States::Find(hwnd) != nullptr && IsWindow(hwnd);
}

void FocusControl(HWND control) {
    SetFocus(control);
    if (HasClass(control, WC_EDITA)) SendMessageA(control, EM_SETSEL, 0, -1);
}

}  // namespace dialogs

namespace controls {

void RegisterDialogClass() {
    States::Clear();
    RegisterBuiltInClass(kDialogClass, DialogWindowProcedure, (HBRUSH)(UINT_PTR)(COLOR_BTNFACE + 1));
}

void NoteFocus(HWND control) {
    HWND dialog = GetParent(control);
    if ((StyleOf(control) & WS_CHILD) && States::Find(dialog)) PlaceDefaultFrame(dialog, control);
}

}  // namespace controls

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
    auto t = static_cast<const DialogTemplate*>(
        platform::FindResourceData(instance, ResourceEntry::Dialog, templateName));
    if (!t) return nullptr;
    return dialogs::Create(*t, instance, owner, proc, param, false);
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
    auto t = static_cast<const DialogTemplate*>(
        platform::FindResourceData(instance, ResourceEntry::Dialog, templateName));
    if (!t) return -1;
    HWND dialog = dialogs::Create(*t, instance, owner, proc, param, true);
    if (!dialog) return -1;
    return dialogs::RunModal(dialog);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogState* state = States::Find(dialog);
    if (!state) return FALSE;
    state->ended = true;
    state->result = result;
    if (state->modal) {
        // Wakes the modal loop, also when the call came from outside any message.
        PostMessageA(dialog, WM_NULL, 0, 0);
    } else {
        ShowWindow(dialog, SW_HIDE);
    }
    return TRUE;
}

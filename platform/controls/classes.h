// The built-in window classes, one file each, and the few things they tell each
// other.
#pragma once

#include <map>

#include "platform/platform.h"

namespace controls {

inline DWORD StyleOf(HWND hwnd) {
    return (DWORD)GetWindowLongPtrA(hwnd, GWL_STYLE);
}

// Asks for a repaint of the whole control. No erase: painting covers every pixel.
inline void Redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
}

// What a built-in class keeps for each of its windows, from the window's
// WM_CREATE to its WM_NCDESTROY: one table for each kind of state.
template <typename State>
struct WindowStates {
    static State& Add(HWND hwnd, State state = State()) { return All()[hwnd] = state; }
    static State* Find(HWND hwnd) {
        auto found = All().find(hwnd);
        return found == All().end() ? nullptr : &found->second;
    }
    static void Remove(HWND hwnd) { All().erase(hwnd); }
    static void Clear() { All().clear(); }

private:
    static std::map<HWND, State>& All() {
        static std::map<HWND, State> states;
        return states;
    }
};

// Registers a built-in class with the arrow cursor. Controls paint every pixel
// themselves and pass no background brush.
void RegisterBuiltInClass(const char* name, WNDPROC procedure, HBRUSH background = nullptr);

// The dialog class: every dialog and message box is a window of it.
constexpr const char* kDialogClass = "#dialog";

// Each registers its class afresh and forgets the windows of the previous run.
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterProgressClass();
void RegisterDialogClass();

// A "button" window of the push-button kinds (plain or default, with a text or a
// bitmap), as opposed to a check box or a window of another class.
bool IsPushButton(HWND hwnd);

// A control took the focus: its dialog, if it sits in one, remembers it for the
// next activation and moves the default-button frame to it (push buttons) or
// back to the dialog's default button (everything else).
void NoteFocus(HWND control);

}  // namespace controls

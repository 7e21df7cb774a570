// Raw input from the backend, and its routing to windows as messages. Routing
// happens when a message loop takes the input, against the windows as they are
// at that moment: a press that makes a window take the capture has the moves
// after it follow that window.
#include "platform/core/backend.h"
#include "platform/core/core.h"
#include "platform/core/menus.h"

namespace core {
namespace {

std::deque<RawInput> raw;
BYTE mods = 0;         // FSHIFT, FCONTROL, FALT as of the last input routed
bool altTap = false;   // Alt went down and nothing else happened since

struct TypedKey {
    HWND hwnd = nullptr;
    WPARAM vk = 0;
    std::string text;
} lastKey;

const LPARAM kWasDownBit = 1L << 30;
const LPARAM kKeyUpBits = kWasDownBit | (1L << 31);

int ButtonBit(int button) {
    switch (button) {
    case 1: return MK_RBUTTON;
    case 2: return MK_MBUTTON;
    default: return MK_LBUTTON;
    }
}

UINT ButtonMessage(int button, bool down) {
    switch (button) {
    case 1: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case 2: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    }
}

BYTE ModsOfKeys(DWORD keys) {
    BYTE m = static_cast<BYTE>(mods & FALT);
    if (keys & MK_SHIFT) m |= FSHIFT;
    if (keys & MK_CONTROL) m |= FCONTROL;
    return m;
}

bool IsKey(const RawInput& in) { return in.kind == RawInput::KeyDown || in.kind == RawInput::KeyUp; }

// A modifier pressed while it is already held is a repeat, whether the
// keyboard repeats it or the desktop restates it after a change of focus.
bool ModifierHeld(WORD vk) {
    BYTE own = vk == VK_SHIFT ? FSHIFT : vk == VK_CONTROL ? FCONTROL : vk == VK_MENU ? FALT : 0;
    return own != 0 && (mods & own) != 0;
}

// The keys that are themselves modifiers change the state they report.
BYTE ModsOfKey(const RawInput& in) {
    BYTE m = in.mods;
    BYTE own = in.vk == VK_SHIFT ? FSHIFT : in.vk == VK_CONTROL ? FCONTROL : in.vk == VK_MENU ? FALT : 0;
    if (in.kind == RawInput::KeyDown) m |= own;
    if (in.kind == RawInput::KeyUp) m &= static_cast<BYTE>(~own);
    return m;
}

// Keys go to the focused window; with none, to the active window.
HWND KeyTarget() {
    HWND target = FocusWindow();
    if (target == nullptr) target = ActiveWindow();
    Window* w = Find(target);
    if (w == nullptr || !IsInputEnabled(w) || !IsShownOnScreen(w)) return nullptr;
    return target;
}

HWND FirstOpenTopLevel() {
    HWND first = nullptr;
    for (HWND hwnd : TopLevels()) {
        Window* w = Find(hwnd);
        if (w == nullptr || w->destroying || IsMenuPopup(*w)) continue;
        if (first == nullptr || reinterpret_cast<uintptr_t>(hwnd) < reinterpret_cast<uintptr_t>(first)) first = hwnd;
    }
    return first;
}

bool IsMouse(const RawInput& in) {
    return in.kind == RawInput::MouseMove || in.kind == RawInput::MouseDown || in.kind == RawInput::MouseUp;
}

// Input injected by position finds its window when it is routed.
void ResolveTopLevel(RawInput& in) {
    if (in.top != nullptr) return;
    in.top = TopLevelAt(in.screen);
    if (Window* t = Find(in.top)) in.at = POINT{in.screen.x - t->rect.left, in.screen.y - t->rect.top};
}

// Where a pointer event happened on the screen: on the surface of the window
// it was reported for or, for input given by position over no window of ours,
// where it was given. False when the window it was reported for is gone.
bool ScreenPointOf(const RawInput& in, POINT* screen) {
    if (in.top == nullptr) {
        *screen = in.screen;
        return true;
    }
    Window* top = Find(in.top);
    if (top == nullptr) return false;
    *screen = POINT{top->rect.left + in.at.x, top->rect.top + in.at.y};
    return true;
}

void NoteMouseKeys(const RawInput& in) {
    mods = ModsOfKeys(in.keys);
    if (in.kind == RawInput::MouseDown) altTap = false;
}

void PostMouse(HWND target, const RawInput& in, POINT client) {
    LPARAM where = MAKELPARAM(client.x, client.y);
    DWORD keys = in.keys;
    UINT message = WM_MOUSEMOVE;
    if (in.kind == RawInput::MouseDown) {
        keys |= ButtonBit(in.button);
        message = ButtonMessage(in.button, true);
    } else if (in.kind == RawInput::MouseUp) {
        keys &= ~static_cast<DWORD>(ButtonBit(in.button));
        message = ButtonMessage(in.button, false);
    }
    Post(target, message, keys, where);
}

// The window holding the capture hears of everything the pointer does, in its
// own client coordinates, wherever the pointer is.
void RouteCaptured(const RawInput& in, HWND holder) {
    POINT screen;
    if (!ScreenPointOf(in, &screen)) return;
    NoteMouseKeys(in);
    POINT origin = ClientOriginOnScreen(Find(holder));
    PostMouse(holder, in, POINT{screen.x - origin.x, screen.y - origin.y});
}

void RouteMouse(const RawInput& in) {
    if (HWND holder = CaptureWindow()) {
        RouteCaptured(in, holder);
        return;
    }
    Window* top = Find(in.top);
    if (top == nullptr || !top->Visible() || top->destroying) return;
    NoteMouseKeys(in);
    if (!top->Enabled()) {
        // The owner of a modal window takes no input; a press on it brings
        // the modal window forward instead.
        if (in.kind == RawInput::MouseDown) ActivatedByDesktop(top->handle);
        return;
    }
    if (in.at.y < top->frameTop) {
        if (in.kind == RawInput::MouseDown && in.button == 0) {
            Activate(top->handle);
            int item = MenuBarItemAt(top, in.at);
            if (item >= 0) MenuBarClicked(top, item);
        }
        return;
    }
    if (in.kind == RawInput::MouseDown && top->handle != ActiveWindow()) {
        Activate(top->handle);
        if (Find(in.top) == nullptr) return;
    }
    HWND target = ChildAt(in.top, in.at);
    Window* w = Find(target);
    if (w == nullptr) return;
    POINT origin = ClientOriginOnSurface(w);
    PostMouse(target, in, POINT{in.at.x - origin.x, in.at.y - origin.y});
}

void RouteKey(const RawInput& in) {
    bool down = in.kind == RawInput::KeyDown;
    if (down) altTap = in.vk == VK_MENU;
    HWND target = KeyTarget();
    if (target == nullptr) return;
    bool alt = (mods & FALT) != 0;
    bool sys = alt || in.vk == VK_F10 || in.vk == VK_MENU;
    UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM flags = 1 | (alt ? KF_ALTDOWN_BIT : 0) | (down ? (in.repeat ? kWasDownBit : 0) : kKeyUpBits);
    if (down) lastKey = TypedKey{target, in.vk, in.text};
    Post(target, message, in.vk, flags);
}

void RouteText(const RawInput& in) {
    HWND target = KeyTarget();
    if (target == nullptr) return;
    for (unsigned char c : in.text) Post(target, WM_CHAR, c, 1);
}

}  // namespace

char CharOfKey(WORD vk, BYTE keyMods) {
    bool shift = (keyMods & FSHIFT) != 0;
    bool control = (keyMods & FCONTROL) != 0;
    if (vk >= 'A' && vk <= 'Z') {
        if (control) return static_cast<char>(vk - 'A' + 1);
        return static_cast<char>(shift ? vk : vk - 'A' + 'a');
    }
    if (control) return 0;
    if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : static_cast<char>(vk);
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    default: return 0;
    }
}

void QueueInput(RawInput input) { raw.push_back(std::move(input)); }

bool HasInput() { return !raw.empty(); }

RawInput* LastQueuedInput() { return raw.empty() ? nullptr : &raw.back(); }

void RouteOneInput() {
    if (raw.empty()) return;
    RawInput in = std::move(raw.front());
    raw.pop_front();
    if (in.kind == RawInput::Quit) {
        HWND first = FirstOpenTopLevel();
        if (first != nullptr) Post(first, WM_CLOSE, 0, 0);
        return;
    }
    if (in.kind == RawInput::KeysUp) {
        // A modifier released while the focus was moving: forgotten quietly,
        // since no window saw it go up, and the next press of it is a fresh
        // press, not a repeat. Nothing is pressed by this, only released.
        mods &= in.mods;
        // Nor is an Alt that went down before the focus moved tapped alone
        // when it comes up: the window manager took the key between (its
        // Alt+F4), and a tap would leave the next window in menu mode.
        altTap = false;
        return;
    }
    if (IsMouse(in)) ResolveTopLevel(in);
    if (IsKey(in)) {
        if (in.kind == RawInput::KeyDown && ModifierHeld(in.vk)) in.repeat = true;
        mods = ModsOfKey(in);
    }
    if (MenuActive() && MenuTakesInput(in)) return;
    switch (in.kind) {
    case RawInput::MouseMove:
    case RawInput::MouseDown:
    case RawInput::MouseUp:
        RouteMouse(in);
        break;
    case RawInput::KeyDown:
    case RawInput::KeyUp:
        RouteKey(in);
        break;
    case RawInput::Text:
        RouteText(in);
        break;
    case RawInput::Close: {
        Window* w = Find(in.top);
        if (w != nullptr && !w->destroying && w->Enabled()) Post(in.top, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    }
    default:
        break;
    }
}

void ResetInput() {
    raw.clear();
    mods = 0;
    altTap = false;
    lastKey = TypedKey{};
}

const std::string* KeyText(const MSG& msg) {
    if (msg.hwnd != lastKey.hwnd || msg.wParam != lastKey.vk || lastKey.text.empty()) return nullptr;
    return &lastKey.text;
}

BYTE CurrentMods() { return mods; }

bool TakeAltTap() {
    bool tap = altTap;
    altTap = false;
    return tap;
}

}  // namespace core

SHORT GetKeyState(int vk) {
    BYTE m = core::CurrentMods();
    bool down = (vk == VK_SHIFT && (m & FSHIFT)) || (vk == VK_CONTROL && (m & FCONTROL)) ||
                (vk == VK_MENU && (m & FALT));
    return down ? static_cast<SHORT>(0x8000) : 0;
}

BOOL TranslateMessage(const MSG* msg) {
    if (msg == nullptr || core::Find(msg->hwnd) == nullptr) return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
    bool alt = (msg->lParam & KF_ALTDOWN_BIT) != 0;
    std::string chars;
    if (const std::string* typed = core::KeyText(*msg); typed != nullptr && !alt) {
        chars = *typed;
    } else {
        BYTE keyMods = core::CurrentMods();
        if (alt) keyMods &= static_cast<BYTE>(~(FCONTROL | FSHIFT));  // Alt+letter names a mnemonic
        char c = core::CharOfKey(static_cast<WORD>(msg->wParam), keyMods);
        if (c != 0) chars.push_back(c);
    }
    if (chars.empty()) return FALSE;
    UINT message = alt ? WM_SYSCHAR : WM_CHAR;
    // The characters come next, before anything posted earlier.
    for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
        core::PostFront(MSG{msg->hwnd, message, static_cast<unsigned char>(*it), msg->lParam & ~core::kKeyUpBits,
                            msg->time, msg->pt});
    }
    return TRUE;
}

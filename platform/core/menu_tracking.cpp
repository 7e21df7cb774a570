// Using a menu bar: a click on a bar item, Alt or F10, or Alt with a mnemonic
// opens it; while it is open it takes all input: the pointer highlights, arrows
// walk, mnemonics and Enter or a click choose, Escape steps back. A choice posts
// WM_COMMAND (the id, notification 0) to the window that owns the bar.
#include "platform/core/backend.h"
#include "platform/core/menus.h"

namespace core {
namespace {

MenuView view;
HWND popupWindow = nullptr;
bool closeOnRelease = false;  // Alt or F10 went down while the menu was open

Window* Owner() { return Find(view.owner); }

Menu* BarMenu() {
    Window* owner = Owner();
    return owner != nullptr ? FindMenu(owner->menu) : nullptr;
}

Menu* PopupMenu() { return view.popupOpen ? FindMenu(view.popupMenu) : nullptr; }

void RedrawBar() {
    if (Window* owner = Owner()) MarkFrameDirty(owner);
}

void RedrawPopup() {
    if (Window* popup = Find(popupWindow)) Invalidate(popup, nullptr, false);
}

bool Selectable(const MenuItem& item) { return (item.flags & MF_SEPARATOR) == 0; }

// The next selectable item from `from` in direction `step`, wrapping; -1 when none.
int Walk(const Menu& menu, int from, int step) {
    int n = static_cast<int>(menu.items.size());
    if (n == 0) return -1;
    int i = from;
    for (int tries = 0; tries < n; ++tries) {
        i = ((i + step) % n + n) % n;
        if (Selectable(menu.items[i])) return i;
    }
    return -1;
}

void ClosePopup() {
    HWND popup = popupWindow;
    popupWindow = nullptr;
    view.popupOpen = false;
    view.popupMenu = nullptr;
    view.item = -1;
    if (popup != nullptr) DestroyWindow(popup);
    RedrawBar();
}

void Choose(UINT id) {
    HWND owner = view.owner;
    CloseMenus();
    Post(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// Opens the popup of a bar item below it. `select`: 0 nothing highlighted,
// 1 the first item, -1 the last.
void OpenPopup(int barItem, int select) {
    Window* owner = Owner();
    Menu* bar = BarMenu();
    if (owner == nullptr || bar == nullptr || barItem < 0 || barItem >= static_cast<int>(bar->items.size())) return;
    ClosePopup();
    view.bar = barItem;
    const MenuItem& item = bar->items[barItem];
    Menu* sub = FindMenu(item.submenu);
    if ((item.flags & MF_POPUP) == 0 || sub == nullptr) {
        if ((item.flags & MF_POPUP) == 0) Choose(item.id);  // a command on the bar itself
        return;
    }
    view.popupOpen = true;
    view.popupMenu = item.submenu;
    view.item = select == 0 ? -1 : Walk(*sub, select > 0 ? -1 : 0, select);

    RECT itemRect = BarItemRects(*bar, owner->Width())[barItem];
    SIZE size = PopupSize(*sub);
    RECT screen = ScreenRect();
    int x = owner->rect.left + itemRect.left;
    int y = owner->rect.top + itemRect.bottom;
    if (x + size.cx > screen.right) x = screen.right - size.cx;
    if (x < screen.left) x = screen.left;
    if (y + size.cy > screen.bottom) y = owner->rect.top + itemRect.top - size.cy;
    HWND popup = CreateWindowExA(0, MenuPopupClassName(), "", WS_POPUP, x, y, size.cx, size.cy, view.owner,
                                 nullptr, nullptr, nullptr);
    popupWindow = popup;
    if (Window* w = Find(popup)) ShowTopLevel(w, true, false);
    RedrawBar();
}

void Highlight(int item) {
    if (item == view.item) return;
    view.item = item;
    RedrawPopup();
}

int MnemonicIndex(const Menu& menu, char c) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (size_t i = 0; i < menu.items.size(); ++i) {
        if (Selectable(menu.items[i]) && Mnemonic(menu.items[i].text) == c) return static_cast<int>(i);
    }
    return -1;
}

void ChooseItem(const Menu& menu, int index) {
    if (index < 0 || index >= static_cast<int>(menu.items.size())) return;
    const MenuItem& item = menu.items[index];
    if (!Selectable(item) || (item.flags & MF_POPUP) != 0) return;
    Choose(item.id);
}

// Where a pointer event lies on the screen. While a button is held the
// desktop keeps reporting to the window it was pressed in, so a drag from the
// bar into the popup arrives in the bar's window.
POINT OnScreen(const RawInput& in) {
    Window* w = Find(in.top);
    if (w == nullptr) return in.at;
    return POINT{w->rect.left + in.at.x, w->rect.top + in.at.y};
}

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

bool TakeMouse(const RawInput& in) {
    Menu* bar = BarMenu();
    Window* owner = Owner();
    Menu* popup = PopupMenu();
    Window* popupW = Find(popupWindow);
    POINT screen = OnScreen(in);
    if (popup != nullptr && popupW != nullptr && Inside(popupW->rect, screen)) {
        POINT at{screen.x - popupW->rect.left, screen.y - popupW->rect.top};
        int item = PopupItemAt(*popup, at);
        if (in.kind == RawInput::MouseMove) Highlight(item);
        if (in.kind == RawInput::MouseUp && in.button == 0 && item >= 0) ChooseItem(*popup, item);
        return true;
    }
    int barItem = -1;
    if (owner != nullptr && bar != nullptr && in.top == view.owner && in.at.y < owner->frameTop) {
        barItem = MenuBarItemAt(owner, in.at);
    }
    if (in.kind == RawInput::MouseMove) {
        if (barItem >= 0 && barItem != view.bar && view.popupOpen) OpenPopup(barItem, 0);
        if (popup != nullptr && barItem < 0) Highlight(-1);
        return true;
    }
    if (in.kind == RawInput::MouseDown) {
        if (barItem < 0) {
            CloseMenus();  // a press anywhere else closes the menu and is spent doing so
        } else if (barItem == view.bar && view.popupOpen) {
            CloseMenus();
        } else {
            OpenPopup(barItem, 0);
        }
    }
    return true;
}

bool TakeKey(const RawInput& in) {
    // Alt and F10 pressed while the menu is open close it when released, so
    // that their release does not open it again; the release of the Alt that
    // opened it with a mnemonic leaves it open.
    if (in.kind == RawInput::KeyUp) {
        if ((in.vk == VK_MENU || in.vk == VK_F10) && closeOnRelease) CloseMenus();
        return true;
    }
    Menu* bar = BarMenu();
    if (bar == nullptr) {
        CloseMenus();
        return true;
    }
    Menu* popup = PopupMenu();
    int barCount = static_cast<int>(bar->items.size());
    switch (in.vk) {
    case VK_ESCAPE:
        if (popup != nullptr) {
            ClosePopup();
        } else {
            CloseMenus();
        }
        return true;
    case VK_MENU:
    case VK_F10:
        if (!in.repeat) closeOnRelease = true;
        return true;
    case VK_LEFT:
    case VK_RIGHT: {
        int next = ((view.bar + (in.vk == VK_LEFT ? -1 : 1)) % barCount + barCount) % barCount;
        if (popup != nullptr) {
            OpenPopup(next, 1);
        } else {
            view.bar = next;
            RedrawBar();
        }
        return true;
    }
    case VK_DOWN:
    case VK_UP:
        if (popup != nullptr) {
            Highlight(Walk(*popup, view.item < 0 && in.vk == VK_UP ? 0 : view.item, in.vk == VK_DOWN ? 1 : -1));
        } else {
            OpenPopup(view.bar, in.vk == VK_DOWN ? 1 : -1);
        }
        return true;
    case VK_RETURN:
        if (popup != nullptr) {
            ChooseItem(*popup, view.item);
        } else {
            OpenPopup(view.bar, 1);
        }
        return true;
    default:
        break;
    }
    char c = CharOfKey(in.vk, 0);
    if (c > ' ') {
        if (popup != nullptr) {
            ChooseItem(*popup, MnemonicIndex(*popup, c));
        } else {
            int index = MnemonicIndex(*bar, c);
            if (index >= 0) OpenPopup(index, 1);
        }
    }
    return true;
}

// The menu takes every input from here on, so no window may be left waiting
// for a release it will never see. False when the window that held the
// capture, told of its loss, destroyed the menu's owner.
//
// The desktop reports the pointer to us wherever it is while a menu is open,
// so that a click on another program or on the desktop closes the menu too.
bool Begin(HWND owner) {
    ReleaseCapture();
    if (Find(owner) == nullptr) return false;
    bool opening = view.owner == nullptr;
    view.owner = owner;
    if (Backend* backend = CurrentBackend(); backend != nullptr && opening) backend->MouseCaptured(true);
    return true;
}

}  // namespace

const MenuView& CurrentMenuView() { return view; }

bool MenuActive() { return view.owner != nullptr; }

bool MenuTakesInput(const RawInput& in) {
    if (Owner() == nullptr) {
        CloseMenus();
        return false;
    }
    switch (in.kind) {
    case RawInput::MouseMove:
    case RawInput::MouseDown:
    case RawInput::MouseUp:
        return TakeMouse(in);
    case RawInput::KeyDown:
    case RawInput::KeyUp:
        return TakeKey(in);
    case RawInput::Text:
        return true;
    default:
        CloseMenus();
        return false;
    }
}

void MenuBarClicked(Window* top, int item) {
    if (view.owner != nullptr && view.owner != top->handle) CloseMenus();
    if (Begin(top->handle)) OpenPopup(item, 0);
}

void StartKeyboardMenu(HWND top, int mnemonic) {
    Window* w = Find(top);
    Menu* bar = w != nullptr ? FindMenu(w->menu) : nullptr;
    if (bar == nullptr || bar->items.empty()) return;
    if (mnemonic == 0) {
        if (view.owner != nullptr) {
            CloseMenus();
            return;
        }
        if (!Begin(top)) return;
        view.bar = 0;
        RedrawBar();
        return;
    }
    int index = MnemonicIndex(*bar, static_cast<char>(mnemonic));
    if (index < 0) return;
    if (view.owner != nullptr && view.owner != top) CloseMenus();
    if (Begin(top)) OpenPopup(index, 1);
}

void CloseMenus() {
    if (view.owner == nullptr && popupWindow == nullptr) return;
    ClosePopup();
    RedrawBar();
    view = MenuView{};
    closeOnRelease = false;
    if (Backend* backend = CurrentBackend(); backend != nullptr && CaptureWindow() == nullptr) {
        backend->MouseCaptured(false);
    }
}

void MenuOwnerGoing(HWND hwnd) {
    if (view.owner == hwnd) CloseMenus();
}

void ResetMenus() {
    view = MenuView{};
    closeOnRelease = false;
    popupWindow = nullptr;
    ResetMenuData();
}

}  // namespace core

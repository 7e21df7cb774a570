// Menus as data: loading from a template, check marks, and the queries on
// items by command id or by position.
#include <algorithm>
#include <cstring>

#include "platform/core/menus.h"
#include "platform/internal.h"

namespace core {
namespace {

// Menu handles are counter values cast to HMENU, one per menu. The counter only ever increases, so
// ResetMenuData frees the menus but does not rewind it.
uintptr_t nextMenuHandle = 0x5000;

// The map is built on the first call and owns each Menu through its unique_ptr, so erasing an
// entry or clearing the map frees the menu.
std::unordered_map<HMENU, std::unique_ptr<Menu>>& Menus() {
    static std::unordered_map<HMENU, std::unique_ptr<Menu>> menus;
    return menus;
}

// Registers an empty Menu under a fresh handle; its items are filled in afterwards by the caller.
HMENU NewMenu() {
    HMENU handle = reinterpret_cast<HMENU>(nextMenuHandle++);
    Menus()[handle] = std::make_unique<Menu>();
    return handle;
}

// The parent's handle is taken before any submenu's, so the handles of a tree increase in
// depth-first order. A template entry with null text becomes a separator. One with text and a
// non-null items pointer becomes a popup, even when itemCount is 0.
HMENU Build(const MenuTemplateItem* items, int count) {
    HMENU handle = NewMenu();
    // The items are gathered here and moved into the registered menu in one step once all submenus
    // exist.
    std::vector<MenuItem> built;
    for (int i = 0; i < count; ++i) {
        const MenuTemplateItem& t = items[i];
        MenuItem item;
        if (t.text == nullptr) {
            item.flags = MF_SEPARATOR;
        } else {
            item.text = t.text;
            item.id = t.id;
            if (t.items != nullptr) {
                item.flags = MF_POPUP;
                item.submenu = Build(t.items, t.itemCount);
            }
        }
        built.push_back(item);
    }
    FindMenu(handle)->items = std::move(built);
    return handle;
}

// The item a command id names, searched through the submenus too.
MenuItem* ItemById(Menu* menu, UINT id) {
    for (MenuItem& item : menu->items) {
        // Popups are searched depth-first and never match an id themselves. The first match in
        // item order wins, so an id inside an earlier popup shadows the same id further on.
        if ((item.flags & MF_POPUP) != 0) {
            if (Menu* sub = FindMenu(item.submenu)) {
                if (MenuItem* found = ItemById(sub, id)) return found;
            }
        } else if ((item.flags & MF_SEPARATOR) == 0 && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

// With MF_BYPOSITION the position picks a direct item of this menu, which may be a separator or
// popup. A position given as -1 becomes a huge unsigned value and fails the bounds check.
MenuItem* ItemOf(HMENU handle, UINT idOrPosition, UINT flags) {
    Menu* menu = FindMenu(handle);
    if (menu == nullptr) return nullptr;
    if ((flags & MF_BYPOSITION) != 0) {
        return idOrPosition < menu->items.size() ? &menu->items[idOrPosition] : nullptr;
    }
    return ItemById(menu, idOrPosition);
}

}  // namespace

Menu* FindMenu(HMENU handle) {
    if (handle == nullptr) return nullptr;
    auto& menus = Menus();
    auto it = menus.find(handle);
    return it == menus.end() ? nullptr : it->second.get();
}

bool IsMenuHandle(HMENU menu) { return FindMenu(menu) != nullptr; }

// Handles still stored elsewhere, such as a window's menu, then resolve to nullptr.
void ResetMenuData() { Menus().clear(); }

// Only the first tab splits the text: "&New\tF2" gives "&New", and text without a tab is returned
// whole.
std::string MenuLabel(const std::string& text) {
    size_t tab = text.find('\t');
    return tab == std::string::npos ? text : text.substr(0, tab);
}

// "&New\tF2" gives "F2", and text without a tab gives an empty string.
std::string MenuKeyText(const std::string& text) {
    size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// For example, "Save &As" gives 'a' and "A&&B &C" gives 'c'. "&&Print" gives 0, because the
// doubled ampersand is skipped. An '&' as the last character is never examined, and only ASCII
// capitals are lowered.
char Mnemonic(const std::string& text) {
    std::string label = MenuLabel(text);
    for (size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != '&') continue;
        if (label[i + 1] == '&') {
            ++i;
            continue;
        }
        char c = label[i + 1];
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return 0;
}

}  // namespace core

using core::FindMenu;
using core::MenuItem;

// The template's popups become the items of the returned top-level menu. A missing resource yields
// null.
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
    auto t = static_cast<const MenuTemplate*>(platform::FindResourceData(instance, ResourceEntry::Menu, name));
    if (t == nullptr) return nullptr;
    return core::Build(t->popups, t->popupCount);
}

// Only plain items can be checked; a popup, a separator or a missing item gives (DWORD)-1. The new
// state is the MF_CHECKED bit of flags, so flags without that bit clear the check. The previous
// state is returned as MF_CHECKED or 0.
DWORD CheckMenuItem(HMENU menu, UINT id, UINT flags) {
    MenuItem* item = core::ItemOf(menu, id, flags);
    if (item == nullptr || (item->flags & (MF_POPUP | MF_SEPARATOR)) != 0) return static_cast<DWORD>(-1);
    DWORD previous = item->flags & MF_CHECKED;
    item->flags = (item->flags & ~static_cast<UINT>(MF_CHECKED)) | (flags & MF_CHECKED);
    return previous;
}

UINT GetMenuState(HMENU menu, UINT idOrPosition, UINT flags) {
    MenuItem* item = core::ItemOf(menu, idOrPosition, flags);
    if (item == nullptr) return static_cast<UINT>(-1);
    // Only these three bits are reported; any other stored flag bits are hidden.
    return item->flags & (MF_CHECKED | MF_POPUP | MF_SEPARATOR);
}

int GetMenuItemCount(HMENU menu) {
    core::Menu* m = FindMenu(menu);
    return m == nullptr ? -1 : static_cast<int>(m->items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
    core::Menu* m = FindMenu(menu);
    // A position outside the list or a popup gives (UINT)-1, and a separator gives 0.
    if (m == nullptr || position < 0 || position >= static_cast<int>(m->items.size())) return static_cast<UINT>(-1);
    const MenuItem& item = m->items[position];
    if ((item.flags & MF_POPUP) != 0) return static_cast<UINT>(-1);
    return (item.flags & MF_SEPARATOR) != 0 ? 0 : item.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
    core::Menu* m = FindMenu(menu);
    if (m == nullptr || position < 0 || position >= static_cast<int>(m->items.size())) return nullptr;
    const MenuItem& item = m->items[position];
    return (item.flags & MF_POPUP) != 0 ? item.submenu : nullptr;
}

// With a null buffer or a non-positive size, the full text length is returned and nothing is
// copied. Otherwise at most size-1 bytes are copied and terminated: "&Open" with size 4 copies
// "&Op" and returns 3. The text includes any '&' and tab part.
int GetMenuStringA(HMENU menu, UINT idOrPosition, LPSTR buffer, int size, UINT flags) {
    MenuItem* item = core::ItemOf(menu, idOrPosition, flags);
    if (item == nullptr) return 0;
    int length = static_cast<int>(item->text.size());
    if (buffer == nullptr || size <= 0) return length;
    int n = std::min(length, size - 1);
    std::memcpy(buffer, item->text.data(), static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

HMENU GetMenu(HWND hwnd) {
    core::Window* w = core::Find(hwnd);
    // A child window never reports a menu, even if its menu field is set.
    return w != nullptr && !w->IsChild() ? w->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    core::Window* w = core::Find(hwnd);
    if (w == nullptr || w->IsChild()) return FALSE;
    if (menu != nullptr && !core::IsMenuHandle(menu)) return FALSE;
    // The current owner is notified before the handle changes. The frame is then recomputed, since
    // the bar's height may change.
    core::MenuOwnerGoing(hwnd);
    w->menu = menu;
    core::FrameChanged(w);
    return TRUE;
}

// Recomputes and redraws the frame only; it returns FALSE for a missing or child window.
BOOL DrawMenuBar(HWND hwnd) {
    core::Window* w = core::Find(hwnd);
    if (w == nullptr || w->IsChild()) return FALSE;
    core::FrameChanged(w);
    return TRUE;
}

// The tables behind every handle: windows, window classes, top-level z-order,
// and the registration of classes.
#include <cstring>

#include "platform/controls/controls.h"
#include "platform/core/backend.h"
#include "platform/core/core.h"
#include "platform/core/x11_desktop.h"

namespace core {
namespace {

// Handles count up for the life of the process and are never reused, so a
// stale handle can never name a newer window.
uintptr_t nextHandle = 0x1000;

std::unordered_map<HWND, std::unique_ptr<Window>>& Windows() {
    static std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    return windows;
}
std::unordered_map<std::string, std::shared_ptr<WindowClass>>& Classes() {
    static std::unordered_map<std::string, std::shared_ptr<WindowClass>> classes;
    return classes;
}
std::vector<HWND>& ZOrder() {
    static std::vector<HWND> order;
    return order;
}
HWND desktop = nullptr;
Backend* backend = nullptr;

}  // namespace

Window* Find(HWND hwnd) {
    if (hwnd == nullptr) return nullptr;
    auto& windows = Windows();
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : it->second.get();
}

HWND NewHandle() { return reinterpret_cast<HWND>(nextHandle++); }

Window& AddWindow(std::unique_ptr<Window> window) {
    Window& w = *window;
    Windows()[w.handle] = std::move(window);
    if (!w.IsChild()) ZOrder().push_back(w.handle);
    return w;
}

void RemoveWindow(HWND hwnd) {
    auto& order = ZOrder();
    for (auto it = order.begin(); it != order.end(); ++it) {
        if (*it == hwnd) {
            order.erase(it);
            break;
        }
    }
    Windows().erase(hwnd);
}

// Class names compare without regard to case, as the classic system does.
std::string ClassKey(const char* name) {
    std::string key(name);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

std::shared_ptr<WindowClass> FindClass(const char* name) {
    if (name == nullptr || IS_INTRESOURCE(name)) return nullptr;
    auto& classes = Classes();
    auto it = classes.find(ClassKey(name));
    return it == classes.end() ? nullptr : it->second;
}

const std::vector<HWND>& TopLevels() { return ZOrder(); }

void RaiseTopLevel(HWND hwnd) {
    auto& order = ZOrder();
    for (auto it = order.begin(); it != order.end(); ++it) {
        if (*it == hwnd) {
            order.erase(it);
            order.push_back(hwnd);
            return;
        }
    }
}

HWND Desktop() {
    if (desktop == nullptr) desktop = NewHandle();
    return desktop;
}

RECT ScreenRect() {
    if (backend != nullptr) return backend->Screen();
    return RECT{0, 0, 1280, 1024};
}

RECT WorkAreaRect() {
    if (backend != nullptr) return backend->WorkArea();
    return ScreenRect();
}

Backend* CurrentBackend() { return backend; }
void SetBackend(Backend* b) { backend = b; }

void ResetAll(bool destroyWindows) {
    CloseMenus();
    // A clean shutdown destroys what is left (top-level windows last-created
    // first, so owned windows go before their owners); a reset between tests
    // drops the windows without calling their procedures again.
    while (destroyWindows && !ZOrder().empty()) {
        HWND last = ZOrder().back();
        if (!DestroyWindow(last)) RemoveWindow(last);
    }
    if (backend != nullptr) {
        for (HWND hwnd : ZOrder()) {
            if (Window* w = Find(hwnd)) backend->TopLevelDestroyed(*w);
        }
    }
    ZOrder().clear();
    Windows().clear();
    Classes().clear();
    ResetQueue();
    ResetInput();
    ResetTimers();
    ResetOpeners();
    ResetPainting();
    ResetFocus();
    ResetCapture();
    ResetMenus();
    x11::ResetErrors();
    desktop = nullptr;
    RegisterMenuPopupClass();
    platform::RegisterControlClasses();
}

}  // namespace core

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
    if (wc == nullptr || wc->lpfnWndProc == nullptr || wc->lpszClassName == nullptr ||
        IS_INTRESOURCE(wc->lpszClassName) || wc->lpszClassName[0] == '\0') {
        return 0;
    }
    auto& classes = core::Classes();
    std::string key = core::ClassKey(wc->lpszClassName);
    if (classes.count(key) != 0) return 0;
    auto cls = std::make_shared<core::WindowClass>();
    cls->name = wc->lpszClassName;
    cls->proc = wc->lpfnWndProc;
    cls->style = wc->style;
    cls->background = wc->hbrBackground;
    cls->icon = wc->hIcon;
    cls->iconSm = wc->hIconSm;
    classes[key] = cls;
    static ATOM nextAtom = 0xC000;
    return nextAtom == 0xFFFF ? nextAtom : nextAtom++;
}

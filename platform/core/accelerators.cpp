// Accelerator tables: keys that become commands before they reach a window.
#include <unordered_map>

#include "platform/core/core.h"
#include "platform/internal.h"

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) {
    // The table is the program's own constant data, so the handle is simply its address.
    auto t = static_cast<const AcceleratorTemplate*>(
        platform::FindResourceData(instance, ResourceEntry::Accelerators, name));
    return t == nullptr ? nullptr : reinterpret_cast<HACCEL>(const_cast<AcceleratorTemplate*>(t));
}

int TranslateAcceleratorA(HWND hwnd, HACCEL table, MSG* msg) {
    if (table == nullptr || msg == nullptr) return 0;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return 0;
    core::Window* w = core::Find(hwnd);
    if (w == nullptr || !w->Enabled()) return 0;
    const auto* t = reinterpret_cast<const AcceleratorTemplate*>(table);
    BYTE mods = core::CurrentMods();
    if ((msg->lParam & KF_ALTDOWN_BIT) != 0) mods |= FALT;
    const BYTE kModifiers = FSHIFT | FCONTROL | FALT;
    for (int i = 0; i < t->count; ++i) {
        const ACCEL& entry = t->entries[i];
        if (entry.key != msg->wParam || (entry.fVirt & kModifiers) != (mods & kModifiers)) continue;
        core::Send(hwnd, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        return 1;
    }
    return 0;
}

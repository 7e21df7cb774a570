// What the window core asks of the thing that shows its windows: the desktop
// (SDL2) or the headless stand-in used by tests.
#pragma once

#include <string>

#include "platform/core/core.h"

namespace core {

class Backend {
public:
    virtual ~Backend() = default;

    // A top-level window appeared, changed or went away. The core keeps the
    // pixels; the backend shows them.
    virtual void TopLevelCreated(Window& w) = 0;
    virtual void TopLevelDestroyed(Window& w) = 0;
    virtual void TopLevelShown(Window& w, bool shown) = 0;
    virtual void TopLevelPlaced(Window& w) = 0;   // moved or resized
    virtual void TopLevelTitled(Window& w) = 0;
    virtual void TopLevelActivated(Window& w) = 0;
    // Shows what changed in the window's pixels since the last present.
    virtual void Present(Window& w, RECT dirty) = 0;
    // A window took the mouse capture (`held`) or the capture ended: while it
    // lasts, the desktop should report the pointer even outside our windows.
    virtual void MouseCaptured(bool held) = 0;

    // Moves the desktop's pending events into the core's raw input. Cheap to
    // call often: a backend may pump the desktop less often than it is asked.
    virtual void Pump(bool force) = 0;
    // Nothing to do: wait for input for at most `timeoutMs` (-1: for ever).
    virtual void Wait(long timeoutMs) = 0;

    virtual RECT Screen() = 0;
    // The part of the screen windows may take: without the desktop's panels.
    virtual RECT WorkArea() { return Screen(); }
    // Hands a URL or file to the desktop. Returns a descriptor that reports how
    // the opener ended (see core::StartWatched), or -1 when nothing could take it.
    virtual int OpenURL(const std::string& url) = 0;
    virtual bool HelpHandlerAvailable() = 0;
    virtual int OpenHelpFile(const std::string& file) = 0;

    // The desktop's clipboard, or with `primary` the text last selected (what
    // a middle click pastes), as UTF-8. A backend without a desktop keeps both
    // within the program.
    virtual std::string ClipboardText(bool primary) { return primary ? primary_ : clipboard_; }
    virtual void SetClipboardText(const std::string& utf8, bool primary) { (primary ? primary_ : clipboard_) = utf8; }

private:
    std::string clipboard_;
    std::string primary_;
};

Backend* CurrentBackend();  // nullptr before a backend starts
void SetBackend(Backend* backend);

}  // namespace core

// The desktop backend: one SDL window per top-level window showing its pixels,
// and SDL's events turned into the core's raw input.
//
// The software framebuffer path is kept (no GL), changes are presented once per
// pass of the message loop, and the desktop is asked for events at most about
// once a millisecond, so a loop that peeks at the queue thousands of times pays
// almost nothing for it.
#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/codepage.h"
#include "platform/core/core.h"
#include "platform/core/menus.h"
#include "platform/core/processes.h"
#include "platform/core/sdl_input.h"
#include "platform/core/desktop_scale.h"
#include "platform/core/x11_desktop.h"
#include "platform/internal.h"

namespace core {
namespace {

const char* const kChmViewers[] = {"xchm", "kchmviewer", "chmsee"};
bool endAtFirstWait = false;  // see platform::EndAtFirstWait
const Uint64 kOwnFocusWindowMs = 300;
const Uint64 kFocusSettleMs = 150;
// How long the first frame may wait for start-up to finish; see Present.
const Uint64 kFirstFrameHoldMs = 100;

// SDL turns SIGTERM and SIGINT into its quit event; a hang-up (the terminal
// closed, the session ended) asks the same of us and is taken the same way.
volatile sig_atomic_t hangupArrived = 0;
void OnHangup(int) { hangupArrived = 1; }
void TakeHangups() {
    struct sigaction current {};
    if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;  // nohup: left ignored
    struct sigaction take {};
    take.sa_handler = OnHangup;
    sigemptyset(&take.sa_mask);
    sigaction(SIGHUP, &take, nullptr);  // no SA_RESTART: the wait for input ends at once
}

struct Shown {
    SDL_Window* window = nullptr;
    SDL_Surface* pixels = nullptr;  // our framebuffer, wrapped for blitting
    bool mapPending = false;        // shown by the program, not yet on the screen
    RECT held{0, 0, 0, 0};          // changes kept back until start-up is over
};

class SdlBackend : public Backend {
public:
    SdlBackend() : startedAt_(SDL_GetTicks64()) {}

    ~SdlBackend() override {
        for (auto& entry : shown_) Forget(entry.second);
    }

    void TopLevelCreated(Window& w) override {
        Uint32 flags = SDL_WINDOW_HIDDEN;
        bool popup = (w.style & WS_POPUP) != 0;
        if (popup && (w.style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
        if (IsMenuPopup(w)) flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
        if ((w.style & WS_THICKFRAME) != 0) flags |= SDL_WINDOW_RESIZABLE;
        Shown s;
        SDL_Rect place = DevicePlace(w);
        s.window = SDL_CreateWindow(w.title.c_str(), place.x, place.y, place.w, place.h, flags);
        if (s.window == nullptr) {
            std::fprintf(stderr, "window layer: cannot create a window: %s\n", SDL_GetError());
            return;
        }
        if (IsMenuPopup(w)) x11::MakeUnmanaged(s.window);
        if (!IsMenuPopup(w)) SetIcon(s.window, w);
        byId_[SDL_GetWindowID(s.window)] = w.handle;
        shown_[w.handle] = s;
    }

    void TopLevelDestroyed(Window& w) override {
        auto it = shown_.find(w.handle);
        if (it == shown_.end()) return;
        byId_.erase(SDL_GetWindowID(it->second.window));
        Forget(it->second);
        shown_.erase(it);
        RefocusActive();
    }

    // A window shown during start-up, or while its frames are held, goes on the
    // screen with its first frame (see Present).
    void TopLevelShown(Window& w, bool shown) override {
        auto it = shown_.find(w.handle);
        if (it == shown_.end()) return;
        Shown& s = it->second;
        s.held = RECT{0, 0, 0, 0};
        s.mapPending = false;
        if (shown) {
            if (startingUp_ || w.framesHeld) {
                s.mapPending = true;
            } else {
                Describe(w, s.window);
                SDL_ShowWindow(s.window);
            }
            MarkDirty(&w, RECT{0, 0, w.Width(), w.Height()});
        } else {
            SDL_HideWindow(s.window);
            RefocusActive();
        }
    }

    void TopLevelPlaced(Window& w) override {
        SDL_Window* window = WindowOf(w);
        if (window == nullptr) return;
        int x, y, width, height;
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &width, &height);
        SDL_Rect place = DevicePlace(w);
        // A desktop may put a window at a device pixel between two program
        // pixels; that is the same program position, so it stays.
        if (FromDevice(x) != w.rect.left || FromDevice(y) != w.rect.top) SDL_SetWindowPosition(window, place.x, place.y);
        if (width != place.w || height != place.h) SDL_SetWindowSize(window, place.w, place.h);
    }

    void TopLevelTitled(Window& w) override {
        if (SDL_Window* window = WindowOf(w)) SDL_SetWindowTitle(window, w.title.c_str());
    }

    void TopLevelActivated(Window& w) override {
        SDL_Window* window = OnScreen(w);
        if (window == nullptr || !w.Visible()) return;
        // Without a window manager a click does not move the keyboard focus,
        // so the layer gives it itself.
        SDL_RaiseWindow(window);
        SDL_SetWindowInputFocus(window);
        focusAsked_ = w.handle;
        focusAskedAt_ = SDL_GetTicks64();
    }

    // Start-up (until the program first waits for input) often shows a window
    // at one size, then resizes it, or shows and closes a progress dialog
    // within milliseconds. Its frames are held back, for at most
    // kFirstFrameHoldMs (Pump and Wait end the hold), and the windows go on
    // the screen once, finished.
    void Present(Window& w, RECT dirty) override {
        auto it = shown_.find(w.handle);
        if (it == shown_.end() || !w.pixels) return;
        if (startingUp_) {
            it->second.held = Union(it->second.held, dirty);
            return;
        }
        PresentNow(w, it->second, dirty);
    }

    void PresentNow(Window& w, Shown& s, RECT dirty) {
        if (s.mapPending) PutOnScreen(w, s);
        SDL_Surface* target = SDL_GetWindowSurface(s.window);
        if (target == nullptr) return;
        Pixels& p = *w.pixels;
        dirty = RECT{dirty.left * p.scale, dirty.top * p.scale, dirty.right * p.scale, dirty.bottom * p.scale};
        RECT r{std::max<LONG>(dirty.left, 0), std::max<LONG>(dirty.top, 0),
               std::min<LONG>(dirty.right, std::min(p.width, target->w)),
               std::min<LONG>(dirty.bottom, std::min(p.height, target->h))};
        if (r.right <= r.left || r.bottom <= r.top) return;
        if (SameLayout(target->format)) {
            CopyRows(p, r, target);
        } else if (!Blit(s, p, r, target)) {
            return;
        }
        SDL_Rect area{r.left, r.top, r.right - r.left, r.bottom - r.top};
        SDL_UpdateWindowSurfaceRects(s.window, &area, 1);
    }

    // While a button is held SDL already keeps reporting the pointer to the
    // window it was pressed in; asking explicitly keeps the reports coming for
    // the whole capture, button held or not. SDL refuses when none of our
    // windows has the keyboard focus; its own following of a held button
    // then still brings the release back.
    void MouseCaptured(bool held) override { SDL_CaptureMouse(held ? SDL_TRUE : SDL_FALSE); }

    void Pump(bool force) override {
        if (startingUp_ && SDL_GetTicks64() - startedAt_ >= kFirstFrameHoldMs) EndStartup();
        if (hangupArrived) {
            hangupArrived = 0;
            QueueInput(RawInput(RawInput::Quit));
        }
        using Clock = std::chrono::steady_clock;
        Clock::time_point now = Clock::now();
        if (!force && now - lastPump_ < std::chrono::milliseconds(1)) return;
        lastPump_ = now;
        std::vector<SDL_Event> events;
        SDL_Event e;
        while (SDL_PollEvent(&e)) events.push_back(e);
        std::vector<bool> echo = FocusEchoes(events);
        for (size_t i = 0; i < events.size(); ++i) {
            if (!echo[i]) Translate(events[i]);
        }
        if (focusLeftAt_ != 0) ProgramMayHaveLostFocus();
    }

    // SDL's own waiting (SDL_WaitEvent) makes it send a wake-up message to its
    // newest window whenever an event arrives; once the layer has destroyed
    // that window the message fails with an X error. On X11 the layer waits on
    // the connection itself, which sends nothing.
    void Wait(long timeoutMs) override {
        if (startingUp_) EndStartup();
        if (endAtFirstWait) _exit(0);
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return;
        SDL_Window* any = shown_.empty() ? nullptr : shown_.begin()->second.window;
        if (x11::WaitForInput(any, timeoutMs)) return;
        if (timeoutMs < 0) {
            SDL_WaitEvent(nullptr);
        } else {
            SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<long>(timeoutMs, 1 << 30)));
        }
    }

    RECT Screen() override {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(0, &bounds) != 0) return RECT{0, 0, 1024, 768};
        return RECT{FromDevice(bounds.x), FromDevice(bounds.y), FromDevice(bounds.x + bounds.w),
                    FromDevice(bounds.y + bounds.h)};
    }

    // SDL's usable bounds of the first display, within what the X server
    // has now: after the screen shrinks SDL still tells its old size.
    RECT WorkArea() override {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return Screen();
        SDL_Rect now;
        SDL_Window* any = shown_.empty() ? nullptr : shown_.begin()->second.window;
        if (x11::CurrentWorkArea(any, &now)) {
            SDL_Rect both;
            if (SDL_IntersectRect(&usable, &now, &both)) usable = both;
        }
        return RECT{FromDevice(usable.x), FromDevice(usable.y), FromDevice(usable.x + usable.w),
                    FromDevice(usable.y + usable.h)};
    }

    // xdg-open, not SDL_OpenURL: SDL reports success even when there is no
    // xdg-open, and says nothing of how it ended.
    int OpenURL(const std::string& url) override {
        std::string opener = FindOnPath("xdg-open");
        if (opener.empty()) return -1;
        return StartWatched({opener, url});
    }

    bool HelpHandlerAvailable() override { return !ChmViewer().empty() || !HelpMimeHandler().empty(); }

    int OpenHelpFile(const std::string& file) override {
        std::string viewer = ChmViewer();
        if (!viewer.empty()) return StartWatched({viewer, file});
        std::string opener = FindOnPath("xdg-open");
        if (opener.empty()) return -1;
        return StartWatched({opener, file});
    }

    std::string ClipboardText(bool primary) override {
        char* text = primary ? SDL_GetPrimarySelectionText() : SDL_GetClipboardText();
        std::string result = text != nullptr ? text : "";
        SDL_free(text);
        return result;
    }

    void SetClipboardText(const std::string& utf8, bool primary) override {
        if (primary) {
            SDL_SetPrimarySelectionText(utf8.c_str());
        } else {
            SDL_SetClipboardText(utf8.c_str());
        }
    }

private:
    // Start-up is over: what was held back goes on the screen, owners before
    // the windows they own, so that a dialog always has its owner to stand over.
    void EndStartup() {
        startingUp_ = false;
        for (HWND hwnd : std::vector<HWND>(TopLevels())) PresentHeld(hwnd);
    }

    void PresentHeld(HWND hwnd) {
        Window* w = Find(hwnd);
        auto it = shown_.find(hwnd);
        if (w == nullptr || it == shown_.end() || !w->Visible() || !w->pixels) return;
        RECT held = it->second.held;
        if (Empty(held)) return;
        if (Window* owner = TopLevelOf(Find(w->owner))) PresentHeld(owner->handle);
        it->second.held = RECT{0, 0, 0, 0};
        PresentNow(*w, it->second, held);
    }

    // Maps a window the program has shown. The activation the program asked
    // for meanwhile had nothing on the screen to act on: it is done now.
    void PutOnScreen(Window& w, Shown& s) {
        s.mapPending = false;
        Describe(w, s.window);
        SDL_ShowWindow(s.window);
        if (ActiveWindow() == w.handle) TopLevelActivated(w);
    }

    static void Forget(Shown& s) {
        if (s.pixels != nullptr) SDL_FreeSurface(s.pixels);
        if (s.window != nullptr) SDL_DestroyWindow(s.window);
        s = Shown{};
    }

    // Our pixels are 0x00RRGGBB: a window surface of 32-bit pixels with the
    // same colour masks takes them row by row, without conversion.
    // Where a window stands on the screen and how large it is, in device pixels.
    static SDL_Rect DevicePlace(const Window& w) {
        return SDL_Rect{ToDevice(w.rect.left), ToDevice(w.rect.top), ToDevice(std::max(w.Width(), 1)),
                        ToDevice(std::max(w.Height(), 1))};
    }

    static bool SameLayout(const SDL_PixelFormat* f) {
        return f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF;
    }

    static void CopyRows(const Pixels& p, RECT r, SDL_Surface* target) {
        size_t bytes = static_cast<size_t>(r.right - r.left) * 4;
        for (int y = r.top; y < r.bottom; ++y) {
            const uint32_t* from = p.data.data() + static_cast<size_t>(y) * p.width + r.left;
            auto* to = static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(y) * target->pitch + r.left * 4;
            std::memcpy(to, from, bytes);
        }
    }

    static bool Blit(Shown& s, Pixels& p, RECT r, SDL_Surface* target) {
        if (s.pixels == nullptr || s.pixels->pixels != p.data.data() || s.pixels->w != p.width ||
            s.pixels->h != p.height) {
            if (s.pixels != nullptr) SDL_FreeSurface(s.pixels);
            s.pixels = SDL_CreateRGBSurfaceWithFormatFrom(p.data.data(), p.width, p.height, 32, p.width * 4,
                                                          SDL_PIXELFORMAT_RGB888);
            if (s.pixels == nullptr) return false;
            SDL_SetSurfaceBlendMode(s.pixels, SDL_BLENDMODE_NONE);
        }
        SDL_Rect from{r.left, r.top, r.right - r.left, r.bottom - r.top};
        SDL_Rect to = from;
        return SDL_BlitSurface(s.pixels, &from, target, &to) == 0;
    }

    // The program's icon on every window of it: a window whose class has none
    // (a dialog, a message box) shows its owner's, or the main window's.
    static const WindowClass* IconClassOf(const Window& w) {
        auto hasIcon = [](const Window* x) {
            return x != nullptr && (x->cls->icon != nullptr || x->cls->iconSm != nullptr);
        };
        if (hasIcon(&w)) return w.cls.get();
        const Window* owner = TopLevelOf(Find(w.owner));
        if (hasIcon(owner)) return owner->cls.get();
        for (HWND hwnd : TopLevels()) {
            const Window* other = Find(hwnd);
            if (other != nullptr && other->owner == nullptr && hasIcon(other)) return other->cls.get();
        }
        return nullptr;
    }

    // Every size the class has: SDL passes on only one picture, so on X11 the
    // layer sets the window's icon list itself, and SDL gets the largest for
    // the other desktops.
    static void SetIcon(SDL_Window* window, const Window& w) {
        const WindowClass* cls = IconClassOf(w);
        if (cls == nullptr) return;
        std::vector<x11::Icon> icons;
        for (HICON handle : {cls->iconSm, cls->icon}) {
            x11::Icon icon;
            if (handle != nullptr && platform::IconPixels(handle, icon.argb, icon.width, icon.height)) {
                ReplicateIcon(icon.argb, icon.width, icon.height);
                icons.push_back(std::move(icon));
            }
        }
        if (icons.empty()) return;
        x11::Icon& largest = *std::max_element(icons.begin(), icons.end(), [](const x11::Icon& a, const x11::Icon& b) {
            return a.width * a.height < b.width * b.height;
        });
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(largest.argb.data(), largest.width, largest.height, 32,
                                                                  largest.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (surface != nullptr) {
            SDL_SetWindowIcon(window, surface);
            SDL_FreeSurface(surface);
        }
        x11::SetIcons(window, icons);
    }

    // What the window manager should make of a window, told before it is
    // mapped: owned windows are dialogs over their owner, modal while the
    // owner is disabled, with only the frame buttons their styles ask for. A
    // dialog without an owner (the progress dialog) stands over the main window.
    void Describe(const Window& w, SDL_Window* window) {
        if (IsMenuPopup(w)) return;
        Window* owner = TopLevelOf(Find(w.owner));
        if (owner == nullptr && (w.style & WS_POPUP) != 0 && (w.style & DS_MODALFRAME) != 0) owner = MainWindow();
        x11::Frame frame;
        frame.caption = (w.style & WS_CAPTION) == WS_CAPTION;
        frame.closeBox = frame.caption && (w.style & WS_SYSMENU) != 0;
        frame.resizable = (w.style & WS_THICKFRAME) != 0;
        frame.minimizeBox = owner == nullptr && (w.style & WS_MINIMIZEBOX) != 0;
        frame.maximizeBox = owner == nullptr && frame.resizable && (w.style & WS_MAXIMIZEBOX) != 0;
        frame.modal = owner != nullptr && !owner->Enabled();
        x11::DescribeWindow(window, owner != nullptr ? WindowOf(*owner) : nullptr, frame);
    }

    // The program's main window: its first top-level window without an owner
    // that is not a popup.
    Window* MainWindow() {
        for (HWND hwnd : TopLevels()) {
            Window* w = Find(hwnd);
            if (w != nullptr && w->owner == nullptr && (w->style & WS_POPUP) == 0 && WindowOf(*w) != nullptr) return w;
        }
        return nullptr;
    }

    // The icon is pixel art: at a larger scale each pixel becomes a square.
    static void ReplicateIcon(std::vector<uint32_t>& argb, int& width, int& height) {
        const int s = DeviceScale();
        if (s == 1) return;
        std::vector<uint32_t> larger(argb.size() * s * s);
        for (int y = 0; y < height * s; ++y) {
            for (int x = 0; x < width * s; ++x) larger[size_t(y) * width * s + x] = argb[size_t(y / s) * width + x / s];
        }
        argb.swap(larger);
        width *= s;
        height *= s;
    }

    static std::string ChmViewer() {
        for (const char* name : kChmViewers) {
            std::string path = FindOnPath(name);
            if (!path.empty()) return path;
        }
        return "";
    }

    static std::string HelpMimeHandler() {
        std::string mime = FindOnPath("xdg-mime");
        if (mime.empty()) return "";
        std::string answer = RunForOutput({mime, "query", "default", "application/vnd.ms-htmlhelp"}, 2000);
        while (!answer.empty() && (answer.back() == '\n' || answer.back() == ' ')) answer.pop_back();
        return answer;
    }

    SDL_Window* WindowOf(const Window& w) {
        auto it = shown_.find(w.handle);
        return it == shown_.end() ? nullptr : it->second.window;
    }

    // The window's SDL window, unless it waits for its first frame to go on
    // the screen: the desktop can raise and focus only what it has.
    SDL_Window* OnScreen(const Window& w) {
        auto it = shown_.find(w.handle);
        if (it == shown_.end() || it->second.mapPending) return nullptr;
        return it->second.window;
    }

    HWND HandleOf(Uint32 windowId) {
        auto it = byId_.find(windowId);
        return it == byId_.end() ? nullptr : it->second;
    }

    // Hiding a window hands the desktop's keyboard focus back to the active one.
    void RefocusActive() {
        Window* active = Find(ActiveWindow());
        if (active == nullptr || !active->Visible()) return;
        if (SDL_Window* window = OnScreen(*active)) {
            SDL_SetWindowInputFocus(window);
            focusAsked_ = active->handle;
            focusAskedAt_ = SDL_GetTicks64();
        }
    }

    DWORD MouseKeys() const {
        DWORD keys = buttons_;
        SDL_Keymod mod = SDL_GetModState();
        if (mod & KMOD_SHIFT) keys |= MK_SHIFT;
        if (mod & KMOD_CTRL) keys |= MK_CONTROL;
        return keys;
    }

    void Translate(const SDL_Event& e) {
        switch (e.type) {
        case SDL_MOUSEMOTION: {
            RawInput in(RawInput::MouseMove);
            in.top = HandleOf(e.motion.windowID);
            in.at = POINT{FromDevice(e.motion.x), FromDevice(e.motion.y)};
            in.keys = MouseKeys();
            if (in.top == nullptr) break;
            // Moves not yet taken merge into the latest, as they always have.
            RawInput* last = LastQueuedInput();
            if (last != nullptr && last->kind == RawInput::MouseMove && last->top == in.top && last->keys == in.keys) {
                last->at = in.at;
            } else {
                QueueInput(std::move(in));
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : 0;
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT &&
                e.button.button != SDL_BUTTON_MIDDLE) {
                break;
            }
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            RawInput in(down ? RawInput::MouseDown : RawInput::MouseUp);
            in.top = HandleOf(e.button.windowID);
            in.at = POINT{FromDevice(e.button.x), FromDevice(e.button.y)};
            in.button = button;
            in.keys = MouseKeys();  // the buttons held before this one changed
            DWORD bit = button == 1 ? MK_RBUTTON : button == 2 ? MK_MBUTTON : MK_LBUTTON;
            buttons_ = down ? (buttons_ | bit) : (buttons_ & ~bit);
            if (down) FocusClicked(in.top);
            if (in.top != nullptr) QueueInput(std::move(in));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            WORD vk = VirtualKey(e.key.keysym.sym);
            if (vk == 0) break;
            RawInput in(e.type == SDL_KEYDOWN ? RawInput::KeyDown : RawInput::KeyUp);
            in.vk = vk;
            in.mods = ModsOf(e.key.keysym.mod);
            in.repeat = e.key.repeat != 0;
            QueueInput(std::move(in));
            break;
        }
        case SDL_TEXTINPUT: {
            // Alt with a letter names a menu mnemonic; it types nothing.
            if (SDL_GetModState() & KMOD_ALT) break;
            // Text with a character the code page lacks (an input method may
            // give a word at once) is not typed at all, as a full field takes
            // nothing: never a word with a letter missing.
            bool complete = true;
            std::string text = CodePageOf(e.text.text, &complete);
            if (!complete || text.empty()) break;
            RawInput* last = LastQueuedInput();
            if (last != nullptr && last->kind == RawInput::KeyDown && last->text.empty()) {
                last->text = text;
            } else {
                RawInput in(RawInput::Text);
                in.text = text;
                QueueInput(std::move(in));
            }
            break;
        }
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(e.window);
            break;
        case SDL_QUIT:
            QueueInput(RawInput(RawInput::Quit));
            break;
        default:
            break;
        }
    }

    void TranslateWindowEvent(const SDL_WindowEvent& e) {
        HWND hwnd = HandleOf(e.windowID);
        Window* w = Find(hwnd);
        if (w == nullptr) return;
        switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE: {
            RawInput in(RawInput::Close);
            in.top = hwnd;
            QueueInput(std::move(in));
            break;
        }
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
            // A window whose frames are held shows its last frame again: the
            // window surface still holds it.
            if (w->framesHeld) {
                if (SDL_Window* window = OnScreen(*w)) SDL_UpdateWindowSurface(window);
            } else {
                MarkDirty(w, RECT{0, 0, w->Width(), w->Height()});
            }
            break;
        case SDL_WINDOWEVENT_MOVED:
            MovedByDesktop(w, FromDevice(e.data1), FromDevice(e.data2));
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if ((w->style & WS_THICKFRAME) != 0 &&
                (FromDevice(e.data1) != w->Width() || FromDevice(e.data2) != w->Height())) {
                SetWindowRect(w, RECT{w->rect.left, w->rect.top, w->rect.left + FromDevice(e.data1),
                                      w->rect.top + FromDevice(e.data2)},
                              true);
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            MenuOwnerGoing(hwnd);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (focusLeftAt_ == 0) focusLeftAt_ = SDL_GetTicks64();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: {
            // The releases that came with the focus change were dropped as
            // echoes; one of them may have been the user's own. SDL has asked
            // the X server which keys are down by now: what it says is up, is.
            RawInput up(RawInput::KeysUp);
            up.mods = ModsOf(static_cast<Uint16>(SDL_GetModState()));
            QueueInput(std::move(up));
            // Focus events of our own recent requests arrive late and out of
            // step with the layer; only a change the user made counts.
            if (hwnd != focusAsked_ && SDL_GetTicks64() - focusAskedAt_ > kOwnFocusWindowMs) {
                ActivatedByDesktop(hwnd);
            }
            break;
        }
        default:
            break;
        }
    }

    // A click on the active window gives it the keyboard focus again when the
    // desktop's focus went elsewhere (without a window manager nothing else
    // does). A click on another window activates it through the core.
    void FocusClicked(HWND hwnd) {
        Window* w = Find(hwnd);
        SDL_Window* window = w != nullptr ? OnScreen(*w) : nullptr;
        if (window == nullptr || hwnd != ActiveWindow() || !w->Enabled() || IsMenuPopup(*w)) return;
        if (SDL_GetKeyboardFocus() == window) return;
        SDL_SetWindowInputFocus(window);
        focusAsked_ = hwnd;
        focusAskedAt_ = SDL_GetTicks64();
    }

    // A window of ours lost the keyboard focus. When a moment later none of
    // ours has it, the focus went to another program (or nowhere): an open
    // menu closes, as it would on a click elsewhere. The moment lets the focus
    // arrive where it went among our own windows, which a busy desktop may
    // report separately.
    void ProgramMayHaveLostFocus() {
        if (SDL_GetKeyboardFocus() != nullptr) {
            focusLeftAt_ = 0;
            return;
        }
        if (SDL_GetTicks64() - focusLeftAt_ < kFocusSettleMs) return;
        focusLeftAt_ = 0;
        if (MenuActive()) CloseMenus();
    }

    std::unordered_map<HWND, Shown> shown_;
    bool startingUp_ = true;  // the program has not yet waited for input
    Uint64 startedAt_;
    std::unordered_map<Uint32, HWND> byId_;
    std::chrono::steady_clock::time_point lastPump_{};
    DWORD buttons_ = 0;
    HWND focusAsked_ = nullptr;
    Uint64 focusAskedAt_ = 0;
    Uint64 focusLeftAt_ = 0;  // when a window of ours lost the focus; 0: none did
};

// Without a display SDL quietly falls back to a driver that shows nothing, and
// the program would run on unseen for ever. Those drivers serve only when
// SDL_VIDEODRIVER asks for them (the tests do). Empty when the display is real.
std::string WithoutRealDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return "no video driver";
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && std::strstr(asked, driver) != nullptr) return "";
    const char* display = SDL_getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') return "DISPLAY is not set";
    return std::string("no X server answers at DISPLAY=") + display;
}

// The driver SDL is to use: the one SDL_VIDEODRIVER names, Wayland when that
// is the only display there is, and X11 otherwise. Left to itself, SDL tries
// Wayland after X11 fails, and Wayland's library prints its own complaints
// about the session on stderr. Says why there is no display to try.
bool x11Chosen = false;
std::string WithoutDisplayToTry() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && asked[0] != '\0') return "";
    const char* display = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    bool x11 = display != nullptr && display[0] != '\0';
    if (!x11 && wayland != nullptr && wayland[0] != '\0') return "";
    if (!x11) return "DISPLAY is not set";
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    x11Chosen = true;
    return "";
}

// SDL's reason for not starting, in the player's terms where we chose X11.
std::string WhySdlFound(const char* error) {
    if (x11Chosen) return std::string("no X server answers at DISPLAY=") + SDL_getenv("DISPLAY");
    return error != nullptr ? error : "unknown error";
}

// Made by StartDesktop and ended by Shutdown only: never at the exit of the
// process, when the display connection may already be gone (Xlib ends the
// process from inside when the server goes away).
SdlBackend* desktop = nullptr;

}  // namespace
}  // namespace core

namespace platform {

HINSTANCE StartDesktop(const ResourceTable* resources) {
    // The software framebuffer path: without this SDL loads the GL stack, which
    // costs several times the memory and presents with long stalls.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Closing the last window is the program's decision, through WM_CLOSE.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A click that activates a window is also a click on what it lands on, as
    // the desktop this layer stands in for has it; SDL drops a press that comes
    // within moments of the window gaining the focus unless told otherwise.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    core::x11::InstallErrorHandler();
    std::string failure = core::WithoutDisplayToTry();
    if (failure.empty()) {
        failure = SDL_Init(SDL_INIT_VIDEO) != 0 ? core::WhySdlFound(SDL_GetError()) : core::WithoutRealDisplay();
    }
    if (!failure.empty()) {
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_Quit();
        std::fprintf(stderr, "%s: cannot open a display (%s)\n", program_invocation_short_name, failure.c_str());
        return nullptr;
    }
    core::SetBackend(nullptr);
    core::ResetAll(false);
    core::SetDeviceScale(core::DesktopScale());
    delete core::desktop;
    core::desktop = new core::SdlBackend();
    core::SetBackend(core::desktop);
    core::TakeHangups();
    SDL_StartTextInput();
    return InstanceOf(resources);
}

void EndAtFirstWait() { core::endAtFirstWait = true; }

void Shutdown() {
    if (core::desktop == nullptr) return;
    core::ResetAll(true);
    core::SetBackend(nullptr);
    delete core::desktop;
    core::desktop = nullptr;
    SDL_Quit();
}

}  // namespace platform

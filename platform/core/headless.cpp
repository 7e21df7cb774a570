// The headless backend: windows live only as pixels in memory, input comes from
// the test, and a loop that would wait for input runs the test's next idle
// step or fails with headless::Stalled.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "platform/core/backend.h"
#include "platform/core/core.h"
#include "platform/gdi/surface.h"
#include "platform/headless.h"
#include "platform/internal.h"

namespace {

// Core calls the window notifications on every change, and all of them do nothing here. Present
// copies frames of a single chosen window, and Wait, called where a loop would block, runs the
// next queued idle step or throws Stalled.
class HeadlessBackend : public core::Backend {
public:
    explicit HeadlessBackend(headless::Options options) : options_(options) {}

    void TopLevelCreated(core::Window&) override {}
    void TopLevelDestroyed(core::Window&) override {}
    void TopLevelShown(core::Window&, bool) override {}
    void TopLevelPlaced(core::Window&) override {}
    void TopLevelTitled(core::Window&) override {}
    void TopLevelActivated(core::Window&) override {}
    void Present(core::Window& w, RECT dirty) override {
        // Only the window chosen by RecordFrames, and only once it has a pixel surface, is copied.
        if (w.handle == recorded && w.pixels) Record(*w.pixels, dirty);
    }
    void MouseCaptured(bool held) override { pointerCaptured = held; }
    void Pump(bool) override {}

    void Wait(long) override {
        if (steps.empty()) throw headless::Stalled(StallMessage());
        // Each Wait runs exactly one step. The step is moved out and popped before it runs, so a
        // step that queues more steps or clears the queue does not disturb itself.
        std::function<void()> step = std::move(steps.front());
        steps.pop_front();
        step();
    }

    RECT Screen() override { return RECT{0, 0, options_.screenWidth, options_.screenHeight}; }

    int OpenURL(const std::string& url) override { return Open(url); }
    bool HelpHandlerAvailable() override { return helpAvailable; }
    int OpenHelpFile(const std::string& file) override { return Open(file); }

    // Steps run first in, first out, in the order OnIdle added them.
    std::deque<std::function<void()>> steps;
    // Each URL or help file that Open accepted, in order.
    std::vector<std::string> requests;
    bool helpAvailable = false;
    bool pointerCaptured = false;
    // The exit status Open reports; a negative value makes Open fail.
    int openerExit = 0;
    HWND recorded = nullptr;
    headless::Picture screen;  // the recorded window as the screen shows it
    // One full copy of screen after every recorded Present.
    std::vector<headless::Picture> frames;

private:
    // The dirty rect is in program pixels and is scaled by p.scale to device pixels, then clipped
    // to the surface. For example, at scale 2, dirty {1,1,3,2} copies device rows 2 to 3 and
    // columns 2 to 5. A size change first zeroes screen, so everything outside the dirty area
    // reads black.
    void Record(const core::Pixels& p, RECT dirty) {
        if (screen.width != p.width || screen.height != p.height) {
            screen.width = p.width;  // a window the desktop resized shows nothing old
            screen.height = p.height;
            screen.pixels.assign(p.data.size(), 0);
        }
        int s = p.scale;
        for (int y = std::max<int>(dirty.top * s, 0); y < std::min<int>(dirty.bottom * s, p.height); ++y) {
            for (int x = std::max<int>(dirty.left * s, 0); x < std::min<int>(dirty.right * s, p.width); ++x) {
                screen.pixels[size_t(y) * p.width + x] = p.data[size_t(y) * p.width + x];
            }
        }
        frames.push_back(screen);
    }

    // The stand-in opener has already ended with `openerExit` when the call
    // returns: the status waits in a pipe, as a real opener's would.
    int Open(const std::string& what) {
        // A negative exit status fails as if no opener could be started.
        if (openerExit < 0) return -1;
        int status[2];
        // O_CLOEXEC keeps these descriptors out of any process the program starts later.
        if (pipe2(status, O_CLOEXEC) != 0) return -1;
        // Only the low 8 bits survive, so a status of 256 reads back as 0.
        unsigned char code = static_cast<unsigned char>(openerExit);
        ssize_t written = write(status[1], &code, 1);
        close(status[1]);
        if (written != 1) {
            close(status[0]);
            return -1;
        }
        requests.push_back(what);
        // The caller gets the read end, already holding the single status byte, and must close it.
        return status[0];
    }

    static std::string StallMessage() {
        std::string open;
        // Lists visible top levels in handle order, with title and class name; "none" when there
        // are none.
        for (HWND hwnd : headless::TopLevelWindows()) {
            core::Window* w = core::Find(hwnd);
            if (w == nullptr || !w->Visible()) continue;
            if (!open.empty()) open += ", ";
            open += "\"" + w->title + "\" (class \"" + w->cls->name + "\")";
        }
        if (open.empty()) open = "none";
        return "a message loop is waiting for input and the test has queued no idle step to give it; "
               "open windows: " + open;
    }

    headless::Options options_;
};

// A single instance, kept in a function-local static. Running throws when Start has not been
// called.
std::unique_ptr<HeadlessBackend>& Instance() {
    static std::unique_ptr<HeadlessBackend> instance;
    return instance;
}

HeadlessBackend& Running() {
    auto& instance = Instance();
    if (!instance) throw std::logic_error("headless: call headless::Start first");
    return *instance;
}

// A position given in a window's client coordinates, as a point on the screen.
bool ToScreen(HWND hwnd, int x, int y, POINT* screen) {
    *screen = POINT{x, y};
    return ClientToScreen(hwnd, screen) != FALSE;
}

// The position is in the window's client coordinates. An unknown window makes ToScreen fail, and
// the event is dropped without notice.
void QueueMouse(core::RawInput::Kind kind, HWND hwnd, int x, int y, int button, DWORD keys) {
    POINT screen;
    if (!ToScreen(hwnd, x, y, &screen)) return;
    core::RawInput in{kind};
    in.screen = screen;
    in.button = button;
    in.keys = keys;
    core::QueueInput(std::move(in));
}

// Here x and y are device pixels relative to the top level, converted with FromDevice to program
// pixels; they are not screen coordinates.
void QueueDeviceMouse(core::RawInput::Kind kind, HWND top, int x, int y, int button, DWORD keys) {
    core::RawInput in{kind};
    in.top = top;
    in.at = POINT{core::FromDevice(x), core::FromDevice(y)};
    in.button = button;
    in.keys = keys;
    core::QueueInput(std::move(in));
}

// Each entry pairs the owner that gdi reports with the text box it drew, in drawing order.
std::vector<std::pair<uintptr_t, RECT>>& TextBoxLog() {
    static std::vector<std::pair<uintptr_t, RECT>> log;
    return log;
}

void NoteTextBox(uintptr_t owner, RECT box) { TextBoxLog().emplace_back(owner, box); }

void QueueKey(core::RawInput::Kind kind, WORD vk, BYTE mods) {
    core::RawInput in{kind};
    in.vk = vk;
    in.mods = mods;
    core::QueueInput(std::move(in));
}

}  // namespace

namespace headless {

HINSTANCE Start(const ResourceTable* resources, Options options) {
    // ResetAll runs with no backend attached. The new backend is attached last, after the device
    // scale, text observer and tick count are set. Calling Start again replaces the previous
    // instance.
    core::SetBackend(nullptr);
    core::ResetAll(false);
    Instance() = std::make_unique<HeadlessBackend>(options);
    core::SetDeviceScale(options.scale);
    TextBoxLog().clear();
    gdi::SetTextObserver(NoteTextBox);
    core::SetBackend(Instance().get());
    SetTicks(0);
    return platform::InstanceOf(resources);
}

void Stop() {
    // Undoes Start in the same order and returns the device scale to 1.
    core::SetBackend(nullptr);
    core::ResetAll(false);
    Instance().reset();
    gdi::SetTextObserver(nullptr);
    TextBoxLog().clear();
    core::SetDeviceScale(1);
}

void MouseMove(HWND hwnd, int x, int y, DWORD keys) { QueueMouse(core::RawInput::MouseMove, hwnd, x, y, 0, keys); }

void MouseDown(HWND hwnd, int x, int y, int button, DWORD keys) {
    QueueMouse(core::RawInput::MouseDown, hwnd, x, y, button, keys);
}

void MouseUp(HWND hwnd, int x, int y, int button, DWORD keys) {
    QueueMouse(core::RawInput::MouseUp, hwnd, x, y, button, keys);
}

void Click(HWND hwnd, int x, int y, int button, DWORD keys) {
    // Both events are only queued; nothing reaches a window until a message loop runs.
    MouseDown(hwnd, x, y, button, keys);
    MouseUp(hwnd, x, y, button, keys);
}

void DeviceMouseMove(HWND topLevel, int x, int y, DWORD keys) {
    QueueDeviceMouse(core::RawInput::MouseMove, topLevel, x, y, 0, keys);
}

void DeviceMouseDown(HWND topLevel, int x, int y, int button, DWORD keys) {
    QueueDeviceMouse(core::RawInput::MouseDown, topLevel, x, y, button, keys);
}

void DeviceMouseUp(HWND topLevel, int x, int y, int button, DWORD keys) {
    QueueDeviceMouse(core::RawInput::MouseUp, topLevel, x, y, button, keys);
}

void KeyDown(WORD vk, BYTE mods) { QueueKey(core::RawInput::KeyDown, vk, mods); }
void KeyUp(WORD vk, BYTE mods) { QueueKey(core::RawInput::KeyUp, vk, mods); }

void Key(WORD vk, BYTE mods) {
    KeyDown(vk, mods);
    KeyUp(vk, mods);
}

void Type(const std::string& text) {
    // Each byte becomes a separate Text input, so a multibyte UTF-8 character arrives in pieces.
    for (char c : text) {
        core::RawInput in{core::RawInput::Text};
        in.text = std::string(1, c);
        core::QueueInput(std::move(in));
    }
}

void CloseBox(HWND topLevel) {
    // Queues a close-box input on the top level.
    core::RawInput in{core::RawInput::Close};
    in.top = topLevel;
    core::QueueInput(std::move(in));
}

void QuitRequest() { core::QueueInput(core::RawInput{core::RawInput::Quit}); }

int RunUntilIdle(HWND accelWindow, HACCEL accelerators) {
    // Called only so that it throws when Start has not been called.
    Running();
    // A window that never validates its paint would keep the loop busy for ever.
    const int kLimit = 1000000;
    int handled = 0;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Posting WM_QUIT again and stopping lets the program's own GetMessage loop see it.
            // The quit message is not counted in the result.
            PostQuitMessage(static_cast<int>(msg.wParam));  // left for the program's own loop
            break;
        }
        if (++handled > kLimit) {
            throw Stalled("RunUntilIdle: still busy after a million messages; does a window never validate its paint?");
        }
        // An accelerator match consumes the message, and it is neither translated nor dispatched.
        if (accelerators != nullptr && TranslateAcceleratorA(accelWindow, accelerators, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return handled;
}

void OnIdle(std::function<void()> step) { Running().steps.push_back(std::move(step)); }

void ClearIdleSteps() {
    if (Instance()) Instance()->steps.clear();
}

// Converts the client point to screen coordinates, presents pending changes, and takes the topmost
// top level there. The offset from its corner is scaled to device pixels. For example, 10 pixels
// right of the edge at scale 2 reads column 20. Black is returned when there is no window or the
// point lies outside the surface.
COLORREF Pixel(HWND hwnd, int x, int y) {
    POINT screen;
    if (!ToScreen(hwnd, x, y, &screen)) return RGB(0, 0, 0);
    core::PresentChanges();
    core::Window* top = core::Find(core::TopLevelAt(screen));
    if (top == nullptr || !top->pixels) return RGB(0, 0, 0);  // the bare desktop is black
    int sx = screen.x - top->rect.left;
    int sy = screen.y - top->rect.top;
    const core::Pixels& p = *top->pixels;
    sx *= p.scale;
    sy *= p.scale;
    if (sx < 0 || sy < 0 || sx >= p.width || sy >= p.height) return RGB(0, 0, 0);
    return gdi::FromPixel(p.data[static_cast<size_t>(sy) * p.width + sx]);
}

bool SavePNG(HWND hwnd, const std::string& path) {
    core::Window* w = core::Find(hwnd);
    if (w == nullptr) return false;
    core::PresentChanges();
    core::Window* top = core::TopLevelOf(w);
    if (top == nullptr || !top->pixels) return false;
    const int scale = top->pixels->scale;
    // A child's area is SurfaceClipOf, its part of the surface; a top level uses its whole rect.
    // Both are scaled to device pixels.
    RECT area = w->IsChild() ? core::SurfaceClipOf(w) : RECT{0, 0, top->Width(), top->Height()};
    area = RECT{area.left * scale, area.top * scale, area.right * scale, area.bottom * scale};
    int width = area.right - area.left;
    int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return false;
    core::Pixels& p = *top->pixels;
    uint32_t* first = p.data.data() + static_cast<size_t>(area.top) * p.width + area.left;
    // The SDL surface wraps the existing pixel rows in place, with the surface width times 4 as
    // its pitch. It is freed once the PNG is written.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(first, width, height, 32, p.width * 4,
                                                              SDL_PIXELFORMAT_RGB888);
    if (surface == nullptr) return false;
    bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

Picture DevicePicture(HWND topLevel) {
    Picture picture;
    core::Window* w = core::Find(topLevel);
    // Children, unknown handles and windows without a surface give an empty Picture.
    if (w == nullptr || w->IsChild()) return picture;
    core::PresentChanges();
    if (!w->pixels) return picture;
    picture.width = w->pixels->width;
    picture.height = w->pixels->height;
    picture.pixels = w->pixels->data;
    return picture;
}

void RecordFrames(HWND topLevel) {
    HeadlessBackend& backend = Running();
    // Clearing recorded before PresentChanges keeps pending changes out of the new recording. The
    // starting screen is the current pixels, or empty while frames are held.
    backend.recorded = nullptr;
    core::PresentChanges();
    backend.recorded = topLevel;
    core::Window* w = core::Find(topLevel);
    bool held = w != nullptr && w->framesHeld;  // then the screen shows an older frame, not known here
    backend.screen = w != nullptr && w->pixels && !held ? DevicePicture(topLevel) : Picture();
    backend.frames.clear();
}

std::vector<Picture> RecordedFrames() { return Running().frames; }

std::vector<RECT> TextBoxes(HWND topLevel) {
    std::vector<RECT> boxes;
    // Returns the log entries for that top level, in the order they were drawn.
    for (const auto& entry : TextBoxLog()) {
        if (entry.first == reinterpret_cast<uintptr_t>(topLevel)) boxes.push_back(entry.second);
    }
    return boxes;
}

void ClearTextBoxes() { TextBoxLog().clear(); }

std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> all = core::TopLevels();
    // Sorting by handle value gives an order that does not change when windows are raised.
    std::sort(all.begin(), all.end(),
              [](HWND a, HWND b) { return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b); });
    return all;
}

HWND FindWindowByTitle(const std::string& title) {
    for (HWND hwnd : TopLevelWindows()) {
        core::Window* w = core::Find(hwnd);
        // Returns the first match in handle order and skips windows being destroyed.
        if (w != nullptr && !w->destroying && w->title == title) return hwnd;
    }
    return nullptr;
}

// Returns an empty list when Start has not been called, instead of throwing.
std::vector<std::string> ShellRequests() { return Instance() ? Instance()->requests : std::vector<std::string>(); }

void SetHelpHandlerAvailable(bool available) { Running().helpAvailable = available; }

void SetOpenerExit(int status) { Running().openerExit = status; }

bool QuitPosted(int* exitCode) { return core::QuitPending(exitCode); }

// Reports false when Start has not been called, instead of throwing.
bool PointerCaptured() { return Instance() && Instance()->pointerCaptured; }

}  // namespace headless

// The headless backend, for tests: no display, input injected by the test, a tick
// clock that only moves when the test moves it, pixels read back from the windows.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace headless {

// Thrown when a message loop (GetMessage, a modal dialog, a message box) would wait
// for input and the test has queued no idle step to provide it.
struct Stalled : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    int screenWidth = 1280;   // program pixels
    int screenHeight = 1024;
    // Device pixels per program pixel, as on a high-density screen: windows,
    // positions and input stay in program pixels; only the pixels read back
    // (Picture, SavePNG) and DevicePress and friends see the scale.
    int scale = 1;
};

// Resets the whole layer (windows, classes, queue, timers, focus, clock at 0,
// recorded shell requests) and starts the headless backend with these resources.
HINSTANCE Start(const ResourceTable* resources, Options options = Options());
void Stop();

// The tick clock. Timers fall due as the clock passes their time.
void SetTicks(DWORD ticks);
void AdvanceTicks(DWORD milliseconds);

// Input, as a user would give it. Positions are client coordinates of `hwnd`
// (any window), turned into screen positions and routed by hit-testing as real
// input is, when a message loop takes them (so a key typed after a click that
// opens a dialog goes to the dialog). A negative y on a window with a menu bar
// reaches the bar: its height is the window's height less its client height. button: 0 left, 1 right, 2 middle. keys: MK_SHIFT and MK_CONTROL,
// plus the MK_*BUTTON flags for buttons that are held.
void MouseMove(HWND hwnd, int x, int y, DWORD keys = 0);
void MouseDown(HWND hwnd, int x, int y, int button = 0, DWORD keys = 0);
void MouseUp(HWND hwnd, int x, int y, int button = 0, DWORD keys = 0);
void Click(HWND hwnd, int x, int y, int button = 0, DWORD keys = 0);
// Keys go to the focused window of the active top-level window. mods: FSHIFT,
// FCONTROL, FALT.
// The same, at a device pixel of a top-level window's surface (frame included),
// as the desktop reports a pointer on a scaled screen.
void DeviceMouseMove(HWND topLevel, int x, int y, DWORD keys = 0);
void DeviceMouseDown(HWND topLevel, int x, int y, int button = 0, DWORD keys = 0);
void DeviceMouseUp(HWND topLevel, int x, int y, int button = 0, DWORD keys = 0);
void KeyDown(WORD vk, BYTE mods = 0);
void KeyUp(WORD vk, BYTE mods = 0);
void Key(WORD vk, BYTE mods = 0);   // press and release
void Type(const std::string& text);  // characters, as text input
void CloseBox(HWND topLevel);        // a click on the caption's close box
void QuitRequest();                  // the desktop asks the program to end

// Running. RunUntilIdle takes and dispatches (with TranslateMessage, and with the
// accelerator table for `accelWindow` when given) everything pending: posted
// messages, input, due timers and paints. Returns the number of messages handled.
int RunUntilIdle(HWND accelWindow = nullptr, HACCEL accelerators = nullptr);
// Steps run one by one, each time a message loop finds nothing to do; a loop
// that finds nothing and has no step left throws Stalled.
void OnIdle(std::function<void()> step);
void ClearIdleSteps();

// Reading back.
COLORREF Pixel(HWND hwnd, int x, int y);         // what the screen shows at a client position (its first device pixel)
// The whole surface of a top-level window (frame included) in device pixels,
// 0x00RRGGBB row after row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};
Picture DevicePicture(HWND topLevel);
// Records what the screen shows of a top-level window after each of its
// presents from now on (a present of a part shows that part over the frame
// before it); a new call starts a new recording from what is on the screen.
void RecordFrames(HWND topLevel);
std::vector<Picture> RecordedFrames();
// Where text has been drawn on a top-level window's surface since the backend
// started (or since ClearTextBoxes): one box per line, in program pixels of the
// surface (frame included), as the 1x text takes it.
std::vector<RECT> TextBoxes(HWND topLevel);
void ClearTextBoxes();
bool SavePNG(HWND hwnd, const std::string& path);  // a top-level window (frame included) or a child's client area
std::vector<HWND> TopLevelWindows();             // in creation order, visible or not
HWND FindWindowByTitle(const std::string& title);  // the first top-level window with this title
std::vector<std::string> ShellRequests();        // every file or URL handed to the shell, in order
std::string MessageBoxText(HWND box);              // the text of an open message box ("" for any other window)
void SetHelpHandlerAvailable(bool available);     // whether HtmlHelpA finds a handler (default: false)
// The clipboard, or with `primary` the text last selected, as UTF-8: what
// another program put there, or what the program copied.
void SetClipboardText(const std::string& utf8, bool primary = false);
std::string ClipboardText(bool primary = false);
// How the desktop's opener ends for the following requests: 0 handed over (the
// default), above 0 its failing exit status (3: xdg-open found no program),
// -1 no opener at all (ShellExecuteA returns 31, HtmlHelpA nullptr).
void SetOpenerExit(int status);
// Whether a quit message is waiting (RunUntilIdle stops at one and leaves it
// for the program's own loop), and its exit code.
bool QuitPosted(int* exitCode = nullptr);
// Whether the layer has asked the desktop to report the pointer even outside its
// windows, as it does while a window holds the mouse capture.
bool PointerCaptured();

}  // namespace headless

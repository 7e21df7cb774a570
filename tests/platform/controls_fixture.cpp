/*
 * Builds the resource table that the control and dialog tests start the headless platform with:
 * four dialog templates and one small bitmap, each named by a number from the header. SetUp starts
 * the platform on that table, clears the shared command log and registers the "Host" class. The
 * Host window procedure appends every WM_COMMAND to that log before default handling. The helpers
 * create hosts and child controls under the instance that Start returned. Others read a window's
 * placement, text and pixels, the pixels through headless::Pixel and pixel_scan.
 */
#include "controls_fixture.h"

#include "pixel_scan.h"

namespace controlstest {

namespace {

// Each row string gives one letter per pixel, and each letter is given a colour above;
// kPictureColours must list the same colours in the same order.
const char* const kPicture[] = {
    "5 3 15 1",
    "a c #FF0000", "b c #00FF00", "c c #0000FF", "d c #FFFF00", "e c #00FFFF",
    "f c #FF00FF", "g c #800000", "h c #008000", "i c #000080", "j c #808000",
    "k c #008080", "l c #800080", "m c #C0C0C0", "n c #404040", "o c #FF8000",
    "abcde",
    "fghij",
    "klmno",
};
// Indexed row first, which is why PictureAt reads [y][x]; for example PictureAt(1, 2) is the
// second letter of "klmno", 'l', which is RGB(128, 0, 128).
const COLORREF kPictureColours[kPictureHeight][kPictureWidth] = {
    {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0), RGB(0, 255, 255)},
    {RGB(255, 0, 255), RGB(128, 0, 0), RGB(0, 128, 0), RGB(0, 0, 128), RGB(128, 128, 0)},
    {RGB(0, 128, 128), RGB(128, 0, 128), RGB(192, 192, 192), RGB(64, 64, 64), RGB(255, 128, 0)},
};

const DialogItemTemplate kProgressItems[] = {
    {WC_STATICA, "Checking...", 0, SS_LEFT | WS_GROUP, 30, 15, 160, 16},
    {WC_BUTTONA, "Cancel", 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 80, 60, 40, 14},
};
// The item count at the end is written by hand and must equal the length of the item array: 2
// here, 4, 5 and 2 in the templates below.
const DialogTemplate kProgress = {WS_POPUP | DS_MODALFRAME, 0, 0, 200, 80, "", 8, "MS Sans Serif",
                                  kProgressItems, 2};

// 0xFFFF is the 16-bit form of -1, the id commonly given to labels that need none.
const DialogItemTemplate kNameItems[] = {
    {WC_STATICA, "Enter your name:", 0xFFFF, SS_LEFT, 20, 5, 60, 16},
    {WC_EDITA, "", 1101, WS_BORDER | WS_TABSTOP, 20, 15, 60, 12},
    {WC_BUTTONA, "OK", 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 35, 32, 30, 12},
    {WC_BUTTONA, "Upload", 1102, BS_AUTOCHECKBOX | WS_TABSTOP, 10, 47, 110, 12},
};
const DialogTemplate kName = {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 100, 60, "Name", 10,
                              "MS Sans Serif", kNameItems, 4};

// Button 203 is created with WS_DISABLED.
const DialogItemTemplate kOkCancelItems[] = {
    {WC_STATICA, "Label", 200, SS_CENTER, 10, 7, 130, 10},
    {WC_EDITA, "start", 201, WS_BORDER | WS_TABSTOP, 10, 20, 130, 12},
    {WC_BUTTONA, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 20, 50, 40, 14},
    {WC_BUTTONA, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 90, 50, 40, 14},
    {WC_BUTTONA, "Off", 203, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 10, 35, 40, 12},
};
// The only template placed away from the origin, at (100, 100).
const DialogTemplate kOkCancel = {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 100, 100, 150, 70, "OkCancel",
                                  8, "MS Sans Serif", kOkCancelItems, 5};

const DialogItemTemplate kNoDefaultItems[] = {
    {WC_BUTTONA, "One", 301, BS_PUSHBUTTON | WS_TABSTOP, 10, 10, 40, 14},
    {WC_BUTTONA, "Two", 302, BS_PUSHBUTTON | WS_TABSTOP, 60, 10, 40, 14},
};
const DialogTemplate kNoDefault = {WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 120, 40, "NoDefault", 8,
                                   "MS Sans Serif", kNoDefaultItems, 2};

// Dialog entries point at a DialogTemplate, while the bitmap entry points straight at the kPicture
// strings.
const ResourceEntry kEntries[] = {
    {ResourceEntry::Dialog, MAKEINTRESOURCEA(kProgressDialog), &kProgress},
    {ResourceEntry::Dialog, MAKEINTRESOURCEA(kNameDialog), &kName},
    {ResourceEntry::Dialog, MAKEINTRESOURCEA(kOkCancelDialog), &kOkCancel},
    {ResourceEntry::Dialog, MAKEINTRESOURCEA(kNoDefaultDialog), &kNoDefault},
    {ResourceEntry::Bitmap, MAKEINTRESOURCEA(kPictureBitmap), kPicture},
};
// The count is derived from the array size, so adding an entry needs no change here.
const ResourceTable kTable = {kEntries, sizeof kEntries / sizeof kEntries[0]};

// LOWORD of wParam is the sender's id, HIWORD the notification code, and lParam the control's
// handle.
LRESULT HostProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND)
        Commands().push_back(Command{hwnd, LOWORD(wParam), HIWORD(wParam), (HWND)lParam});
    // Every message, a recorded WM_COMMAND included, still goes to DefWindowProcA, so recording
    // never changes what the host does.
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

COLORREF PictureAt(int x, int y) {
    return kPictureColours[y][x];
}

const ResourceTable* Resources() {
    return &kTable;
}

std::vector<Command>& Commands() {
    // One log for every host window in the process; it lives across tests, which is why SetUp
    // clears it.
    static std::vector<Command> commands;
    return commands;
}

void ControlsTest::SetUp() {
    // Start comes first because the platform must be running before the class is registered, and
    // its instance is kept for the Make helpers.
    instance = headless::Start(Resources());
    Commands().clear();
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = HostProcedure;
    // A system colour index plus one, passed as the brush, asks for that system colour as the
    // background.
    wc.hbrBackground = (HBRUSH)(UINT_PTR)(COLOR_BTNFACE + 1);
    wc.lpszClassName = "Host";
    // ASSERT_NE ends SetUp at once if registration fails.
    ASSERT_NE(RegisterClassExA(&wc), 0);
}

void ControlsTest::TearDown() {
    // Steps queued with OnIdle but never run are dropped before Stop, so none carries over into
    // the next test.
    headless::ClearIdleSteps();
    headless::Stop();
}

HWND ControlsTest::MakeHost(int width, int height, const char* title) {
    return CreateWindowExA(0, "Host", title, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 50, 60, width, height, nullptr,
                           nullptr, instance, nullptr);
}

HWND ControlsTest::MakeControl(const char* cls, const char* text, DWORD style, int x, int y, int width, int height,
                               int id, HWND parent) {
    // WS_CHILD and WS_VISIBLE are always added to the caller's style, and the id goes in the menu
    // parameter, as child windows take it.
    return CreateWindowExA(0, cls, text, style | WS_CHILD | WS_VISIBLE, x, y, width, height, parent,
                           (HMENU)(UINT_PTR)id, instance, nullptr);
}

RECT ControlsTest::RectInParent(HWND hwnd) {
    RECT r = {0, 0, 0, 0};
    // Uses the window rectangle, frame included, and turns both screen corners into the parent's
    // client coordinates.
    GetWindowRect(hwnd, &r);
    POINT topLeft = {r.left, r.top};
    POINT bottomRight = {r.right, r.bottom};
    HWND parent = GetParent(hwnd);
    ScreenToClient(parent, &topLeft);
    ScreenToClient(parent, &bottomRight);
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

std::string ControlsTest::TextOf(HWND hwnd) {
    char buffer[256];
    // Text longer than 255 characters comes back cut short, and a zero or negative length gives an
    // empty string.
    int length = GetWindowTextA(hwnd, buffer, sizeof buffer);
    return std::string(buffer, length > 0 ? length : 0);
}

int ControlsTest::CountColour(HWND hwnd, RECT area, COLORREF colour) {
    // The lambda reads each pixel the scan asks for straight from the headless screen of `hwnd`.
    return pixel_scan::Count(area, colour, [hwnd](int x, int y) { return headless::Pixel(hwnd, x, y); });
}

RECT ControlsTest::InkBox(HWND hwnd, RECT area, COLORREF ground) {
    return pixel_scan::InkBox(area, ground, [hwnd](int x, int y) { return headless::Pixel(hwnd, x, y); });
}

}  // namespace controlstest

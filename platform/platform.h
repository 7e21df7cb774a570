// The Win32-shaped window layer: the only header the game includes for windows,
// messages, timers, painting, controls, menus, dialogs, message boxes and the shell.
//
// It offers the calls, messages, styles and structures of a classic desktop window
// system, with this project's own definitions and values. It knows nothing about the
// game: the program hands it a resource table (menus, accelerators, dialog
// templates, bitmaps, icons) through its module instance, and everything else is
// driven by window procedures.
//
// Behaviour the game relies on, in brief:
//  - CreateWindowExA sends WM_CREATE and then the first WM_SIZE before it returns,
//    so a creation handler may create children. A destroyed handle stays invalid
//    for ever (handles are never reused); every call on it does nothing and fails.
//  - DestroyWindow destroys children first-to-last, kills their timers and sends
//    WM_DESTROY to each (the window itself before its children).
//  - Mouse input goes to the deepest visible, enabled window under the pointer, or
//    to the window holding the mouse capture (SetCapture) wherever the pointer is,
//    with client coordinates packed in lParam and MK_* flags in wParam.
//  - Painting: a window's device context draws into its client area, clipped to
//    it and to its ancestors' client areas, but not clipped by its own children.
//    Invalidating a window also invalidates the covered parts of its descendants,
//    and a paint pass paints parents before children, so a window whose class has
//    no background brush shows whatever its parent painted under it.
//  - Time: GetTickCount is an unsigned 32-bit millisecond count that wraps.
//  - Top-level windows with a menu carry the menu bar in their frame: the window
//    rectangle includes it, the client rectangle does not.
#pragma once

#include <cstdint>
#include <cstddef>

// ---------------------------------------------------------------------------
// Basic types
// ---------------------------------------------------------------------------
typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef unsigned int UINT;
typedef int32_t LONG;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef uint16_t ATOM;
typedef uint32_t COLORREF;  // 0x00BBGGRR
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// Opaque handles. Window handles are small integers in disguise: they are never
// reused, so a stale one is recognised and ignored.
typedef struct HWND_tag* HWND;
typedef struct HMENU_tag* HMENU;
typedef struct HACCEL_tag* HACCEL;
typedef struct HDC_tag* HDC;
typedef struct HGDIOBJ_tag* HGDIOBJ;
typedef HGDIOBJ HBRUSH;
typedef HGDIOBJ HPEN;
typedef HGDIOBJ HFONT;
typedef HGDIOBJ HBITMAP;
typedef struct HICON_tag* HICON;
typedef struct HCURSOR_tag* HCURSOR;
typedef struct HINSTANCE_tag* HINSTANCE;

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

struct POINT {
    LONG x;
    LONG y;
};

// Right and bottom are exclusive.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

struct WNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;  // a brush, a COLOR_* + 1 value, or nullptr for none
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

struct ACCEL {
    BYTE fVirt;  // FVIRTKEY, optionally with FSHIFT, FCONTROL, FALT
    WORD key;    // a VK_* code
    WORD cmd;    // the command id sent as WM_COMMAND
};

// ---------------------------------------------------------------------------
// Word packing, colours and resource names
// ---------------------------------------------------------------------------
#define LOWORD(l) ((WORD)(((UINT_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((UINT_PTR)(l)) >> 16) & 0xffff))
#define MAKELONG(lo, hi) ((LONG)(((WORD)((UINT_PTR)(lo) & 0xffff)) | (((DWORD)((WORD)((UINT_PTR)(hi) & 0xffff))) << 16)))
#define MAKEWPARAM(lo, hi) ((WPARAM)(DWORD)MAKELONG(lo, hi))
#define MAKELPARAM(lo, hi) ((LPARAM)(DWORD)MAKELONG(lo, hi))
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))

#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)((c) & 0xff))
#define GetGValue(c) ((BYTE)(((c) >> 8) & 0xff))
#define GetBValue(c) ((BYTE)(((c) >> 16) & 0xff))

// A resource is named by a text or by a small integer disguised as a pointer.
#define MAKEINTRESOURCEA(i) ((LPCSTR)(UINT_PTR)((WORD)(i)))
#define MAKEINTRESOURCE(i) MAKEINTRESOURCEA(i)
#define IS_INTRESOURCE(p) ((((UINT_PTR)(p)) >> 16) == 0)

// ---------------------------------------------------------------------------
// Messages (our own numbering)
// ---------------------------------------------------------------------------
enum : UINT {
    WM_NULL = 0x0000,
    WM_CREATE = 0x0101,
    WM_DESTROY = 0x0102,
    WM_MOVE = 0x0103,
    WM_SIZE = 0x0104,
    WM_ACTIVATE = 0x0105,
    WM_SETFOCUS = 0x0106,
    WM_KILLFOCUS = 0x0107,
    WM_ENABLE = 0x0108,
    WM_SETTEXT = 0x0109,
    WM_GETTEXT = 0x010A,
    WM_GETTEXTLENGTH = 0x010B,
    WM_PAINT = 0x010C,
    WM_CLOSE = 0x010D,
    WM_QUIT = 0x010E,
    WM_ERASEBKGND = 0x010F,
    WM_SHOWWINDOW = 0x0110,
    WM_GETMINMAXINFO = 0x0111,
    WM_SETFONT = 0x0112,  // wParam: HFONT, lParam: redraw now when non-zero
    WM_GETFONT = 0x0113,
    WM_NCDESTROY = 0x0114,
    // To a top-level window: wParam FALSE keeps its frames off the screen (it
    // goes on painting out of sight, and desktop moves and resizes wait too);
    // TRUE puts what it has become on the screen at once, in one frame.
    WM_SETREDRAW = 0x0115,
    // To an edit control: the selection to the clipboard (and removed), or the
    // clipboard's text in place of the selection.
    WM_CUT = 0x0116,
    WM_COPY = 0x0117,
    WM_PASTE = 0x0118,
    WM_KEYDOWN = 0x0201,  // wParam: VK_* code
    WM_KEYUP = 0x0202,
    WM_CHAR = 0x0203,  // wParam: character byte
    WM_SYSKEYDOWN = 0x0204,  // keys pressed with Alt, and F10
    WM_SYSKEYUP = 0x0205,
    WM_SYSCHAR = 0x0206,
    WM_COMMAND = 0x0301,  // wParam: MAKEWPARAM(id, notification code), lParam: control
    WM_SYSCOMMAND = 0x0302,  // wParam: SC_*
    WM_TIMER = 0x0303,  // wParam: timer id
    WM_INITDIALOG = 0x0304,  // wParam: control to focus, lParam: creation parameter
    WM_MOUSEMOVE = 0x0401,  // wParam: MK_* flags, lParam: MAKELPARAM(x, y) in client coordinates
    WM_LBUTTONDOWN = 0x0402,
    WM_LBUTTONUP = 0x0403,
    WM_RBUTTONDOWN = 0x0404,
    WM_RBUTTONUP = 0x0405,
    WM_MBUTTONDOWN = 0x0406,
    WM_MBUTTONUP = 0x0407,
    WM_CAPTURECHANGED = 0x0408,  // to the window losing the capture; lParam: the one taking it, or nullptr
    WM_USER = 0x0800,

    // Button controls.
    BM_GETCHECK = 0x0900,
    BM_SETCHECK = 0x0901,
    BM_CLICK = 0x0902,
    BM_SETIMAGE = 0x0903,  // wParam: IMAGE_BITMAP, lParam: HBITMAP; returns the previous image
    BM_GETIMAGE = 0x0904,
    BM_SETSTYLE = 0x0905,
    // Edit controls.
    EM_LIMITTEXT = 0x0A00,  // wParam: the most characters the field takes
    EM_SETSEL = 0x0A01,  // wParam: start, lParam: end (-1: to the end)
    EM_GETSEL = 0x0A02,
    // Progress bars.
    PBM_SETRANGE = 0x0B00,  // lParam: MAKELPARAM(min, max)
    PBM_SETPOS = 0x0B01,  // wParam: new position; returns the previous one
    PBM_GETPOS = 0x0B02,
    PBM_DELTAPOS = 0x0B03,
    // Dialogs.
    DM_GETDEFID = 0x0C00,  // returns MAKELONG(id, DC_HASDEFID) of the default push button
    DM_SETDEFID = 0x0C01,
};

// Notification codes of WM_COMMAND.
enum : WORD {
    BN_CLICKED = 0,
    EN_CHANGE = 0x0300,
};
#define DC_HASDEFID 0x534B

// WM_SIZE kinds.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1

// WM_SYSCOMMAND codes.
#define SC_CLOSE 0xF060
#define SC_KEYMENU 0xF100

// Mouse and key state flags in the wParam of mouse messages.
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// PeekMessage options.
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

// ---------------------------------------------------------------------------
// Virtual key codes
// ---------------------------------------------------------------------------
enum : WORD {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,  // Alt
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    // '0'..'9' and 'A'..'Z' are their ASCII codes.
    VK_F1 = 0x70,
    VK_F2,
    VK_F3,
    VK_F4,
    VK_F5,
    VK_F6,
    VK_F7,
    VK_F8,
    VK_F9,
    VK_F10,
    VK_F11,
    VK_F12,
};

// Accelerator flags.
#define FVIRTKEY 0x01
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

// ---------------------------------------------------------------------------
// Styles
// ---------------------------------------------------------------------------
// Window styles.
#define WS_OVERLAPPED 0x00000000L
#define WS_TABSTOP 0x00010000L
#define WS_GROUP 0x00020000L
#define WS_MINIMIZEBOX 0x00040000L
#define WS_MAXIMIZEBOX 0x00080000L
#define WS_THICKFRAME 0x00100000L
#define WS_SYSMENU 0x00200000L
#define WS_BORDER 0x00400000L
#define WS_DLGFRAME 0x00800000L
#define WS_CAPTION (WS_BORDER | WS_DLGFRAME)
#define WS_DISABLED 0x08000000L
#define WS_VISIBLE 0x10000000L
#define WS_CHILD 0x40000000L
#define WS_POPUP 0x80000000L
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)

// Dialog template styles.
#define DS_MODALFRAME 0x0080L
#define DS_CENTER 0x0800L

// Button styles (low four bits are the kind).
#define BS_PUSHBUTTON 0x0000L
#define BS_DEFPUSHBUTTON 0x0001L
#define BS_CHECKBOX 0x0002L
#define BS_AUTOCHECKBOX 0x0003L
#define BS_TYPEMASK 0x000FL
#define BS_BITMAP 0x0080L

// Static styles.
#define SS_LEFT 0x0000L
#define SS_CENTER 0x0001L

// Edit styles. Without ES_AUTOHSCROLL typing stops when the field is full.
#define ES_LEFT 0x0000L
#define ES_AUTOHSCROLL 0x0080L

// Progress bar styles.
#define PBS_SMOOTH 0x0001L

// Class styles.
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020

// Control window classes, for CreateWindowExA and dialog templates.
#define WC_BUTTONA "button"
#define WC_STATICA "static"
#define WC_EDITA "edit"
#define PROGRESS_CLASSA "msctls_progress32"

#define CW_USEDEFAULT ((int)0x80000000)

// ShowWindow commands.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5

// SetWindowPos flags and z-order places.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOACTIVATE 0x0010
#define SWP_SHOWWINDOW 0x0040
#define HWND_TOP ((HWND)0)

// Results of dialogs and message boxes.
#define IDOK 1
#define IDCANCEL 2

// Message box kinds.
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ICONINFORMATION 0x00000040L

// Menu flags.
#define MF_BYCOMMAND 0x00000000L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_POPUP 0x00000010L
#define MF_SEPARATOR 0x00000800L
#define MF_BYPOSITION 0x00000400L

// ---------------------------------------------------------------------------
// Drawing constants
// ---------------------------------------------------------------------------
#define COLOR_WINDOW 5
#define COLOR_WINDOWTEXT 8
#define COLOR_BTNFACE 15  // RGB(212, 208, 200)
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14

#define PS_SOLID 0
#define TRANSPARENT 1
#define OPAQUE 2
#define LOGPIXELSX 88
#define LOGPIXELSY 90  // always 96 on this layer
#define HORZRES 8
#define VERTRES 10

#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_VCENTER 0x0004
#define DT_SINGLELINE 0x0020
#define DT_NOPREFIX 0x0800

#define SRCCOPY ((DWORD)0x00CC0020)
#define IMAGE_BITMAP 0
#define OBJ_BITMAP 7

#define FW_DONTCARE 0
#define FW_NORMAL 400
#define FW_BOLD 700
#define ANSI_CHARSET 0
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DEFAULT_PITCH 0
#define FF_DONTCARE 0

#define IDC_ARROW MAKEINTRESOURCEA(32512)

// Shell and help.
#define HH_DISPLAY_TOPIC 0x0000

// ---------------------------------------------------------------------------
// Resources the program carries. The program builds one table and passes it to
// the backend at start-up; the module instance that comes back names it, and every
// Load* call looks its resources up there.
// ---------------------------------------------------------------------------
struct MenuTemplateItem {
    const char* text;        // "&Game", "&New\tF2"; nullptr for a separator
    WORD id;                 // command id (0 for popups and separators)
    const MenuTemplateItem* items;  // the popup's items, or nullptr for a plain item
    int itemCount;
};
struct MenuTemplate {
    const MenuTemplateItem* popups;  // the bar's items, left to right
    int popupCount;
};

struct AcceleratorTemplate {
    const ACCEL* entries;
    int count;
};

struct DialogItemTemplate {
    const char* className;  // WC_BUTTONA, WC_STATICA, WC_EDITA, PROGRESS_CLASSA or a registered class
    const char* text;
    WORD id;
    DWORD style;            // WS_CHILD and WS_VISIBLE are implied unless the item is meant hidden
    short x, y, cx, cy;     // dialog units
};
struct DialogTemplate {
    DWORD style;            // WS_POPUP, WS_CAPTION, WS_SYSMENU, DS_MODALFRAME, WS_VISIBLE...
    short x, y, cx, cy;     // dialog units
    const char* title;
    WORD pointSize;         // the dialog font, which also sets the dialog units
    const char* fontFace;
    const DialogItemTemplate* items;
    int itemCount;
};

// Pictures are XPM arrays (hex colours "#RRGGBB" and "None").
struct ResourceEntry {
    enum Kind { Menu, Accelerators, Dialog, Bitmap, Icon } kind;
    LPCSTR name;            // MAKEINTRESOURCEA(id) or a text name
    const void* data;       // MenuTemplate*, AcceleratorTemplate*, DialogTemplate*, or const char* const* XPM
};
struct ResourceTable {
    const ResourceEntry* entries;
    int count;
};

// ---------------------------------------------------------------------------
// Windows and classes
// ---------------------------------------------------------------------------
ATOM RegisterClassExA(const WNDCLASSEXA* wc);  // 0 when the name is taken or the record is bad
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
inline HWND CreateWindowA(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                          HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
    return CreateWindowExA(0, className, title, style, x, y, width, height, parent, menuOrId, instance, param);
}
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int command);
BOOL UpdateWindow(HWND hwnd);  // paints the window now if it has anything invalid
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL BringWindowToTop(HWND hwnd);
BOOL SetForegroundWindow(HWND hwnd);
BOOL GetWindowRect(HWND hwnd, RECT* rect);  // screen coordinates, frame (menu bar) included
BOOL GetClientRect(HWND hwnd, RECT* rect);  // (0, 0, width, height)
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
HWND GetParent(HWND hwnd);  // the parent of a child, the owner of a top-level window
HWND GetDesktopWindow();
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetActiveWindow();
// The mouse capture. While a window holds it, every mouse message goes to that
// window, in its client coordinates even where the pointer lies outside it (so
// they may be negative: read them with GET_X_LPARAM and GET_Y_LPARAM), and a
// press activates nothing and opens no menu. It ends on ReleaseCapture, when
// the holder (or a window around it) is destroyed, hidden or disabled, when
// another top-level window becomes active, or when a menu opens; the holder then
// receives WM_CAPTURECHANGED. A window that cannot take input is refused.
HWND SetCapture(HWND hwnd);  // returns the previous holder, or nullptr
BOOL ReleaseCapture();
HWND GetCapture();
BOOL SetWindowTextA(HWND hwnd, LPCSTR text);
int GetWindowTextA(HWND hwnd, LPSTR buffer, int size);
int GetWindowTextLengthA(HWND hwnd);
int GetDlgCtrlID(HWND hwnd);
int GetClassNameA(HWND hwnd, LPSTR buffer, int size);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
BOOL DrawMenuBar(HWND hwnd);

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);  // 0 on WM_QUIT; sleeps while idle
BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL TranslateMessage(const MSG* msg);  // makes WM_CHAR from key presses
LRESULT DispatchMessageA(const MSG* msg);
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsDialogMessageA(HWND dialog, MSG* msg);  // Tab, Enter and Escape for a modeless dialog

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name);
int TranslateAcceleratorA(HWND hwnd, HACCEL table, MSG* msg);  // non-zero when consumed (sends WM_COMMAND)

// ---------------------------------------------------------------------------
// Timers and time
// ---------------------------------------------------------------------------
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
DWORD GetTickCount();

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);  // rect nullptr: the whole client area
BOOL ValidateRect(HWND hwnd, const RECT* rect);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);  // erases first when asked and the class has a brush
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
HDC GetDC(HWND hwnd);  // nullptr: the screen
int ReleaseDC(HWND hwnd, HDC dc);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
int GetDeviceCaps(HDC dc, int index);

HBRUSH CreateSolidBrush(COLORREF colour);
HBRUSH GetSysColorBrush(int index);
COLORREF GetSysColor(int index);
HPEN CreatePen(int style, int width, COLORREF colour);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR face);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);  // returns the previous object of that kind
BOOL DeleteObject(HGDIOBJ object);
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);  // fills a BITMAP for a bitmap

int FillRect(HDC dc, const RECT* rect, HBRUSH brush);  // brush may be COLOR_* + 1
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL LineTo(HDC dc, int x, int y);  // with the selected pen; the end point is not drawn
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
COLORREF GetPixel(HDC dc, int x, int y);
int SetBkMode(HDC dc, int mode);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF SetBkColor(HDC dc, COLORREF colour);
int DrawTextA(HDC dc, LPCSTR text, int count, RECT* rect, UINT format);  // count -1: up to the terminator
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count);
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, SIZE* size);  // with the selected font
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop);
int MulDiv(int number, int numerator, int denominator);  // rounded half away from zero; -1 on / 0

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);

// ---------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
DWORD CheckMenuItem(HMENU menu, UINT id, UINT flags);  // returns the previous state, or (DWORD)-1
UINT GetMenuState(HMENU menu, UINT idOrPosition, UINT flags);  // MF_CHECKED, MF_POPUP, MF_SEPARATOR bits
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);  // (UINT)-1 for popups
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuStringA(HMENU menu, UINT idOrPosition, LPSTR buffer, int size, UINT flags);

// ---------------------------------------------------------------------------
// Dialogs and message boxes
// ---------------------------------------------------------------------------
// A modeless dialog: created hidden unless its template says WS_VISIBLE; WM_INITDIALOG
// is sent before the call returns. The procedure's result for a message means
// "handled" when non-zero; for 0 the dialog's default handling runs: WM_CLOSE becomes
// WM_COMMAND IDCANCEL, Enter presses the default button, Escape sends IDCANCEL.
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
// A modal dialog: disables the owner, runs its own loop until EndDialog, then
// enables the owner again and returns the EndDialog result (-1 on failure).
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);
HWND GetDlgItem(HWND dialog, int id);
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size);  // at most size - 1 characters
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
#define BST_UNCHECKED 0
#define BST_CHECKED 1

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);  // IDOK or IDCANCEL

// ---------------------------------------------------------------------------
// Shell
// ---------------------------------------------------------------------------
// "open" on a URL hands it to the desktop's browser, without a shell in between.
// Returns a value above 32 when the request was handed on, 31 when no opener
// (xdg-open) can be started at all.
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show);
// Opens a help file with the desktop's handler for it: a bare name in the working
// directory or an absolute path. nullptr when there is no such file or no handler.
HWND HtmlHelpA(HWND caller, LPCSTR file, UINT command, UINT_PTR data);
// Our own addition. The opener runs on after either call returns, and may still
// find nothing to open with. When it ends in failure within a few seconds, the
// window given to the call (`hwnd`, `caller`) receives this message; wParam is
// the opener's exit status (xdg-open: 3 no program for it, 4 the program
// failed; 127 the opener could not be run). Nothing waits for the opener.
const UINT WM_OPENFAILED = 0x0380;
// Our own addition too: whether an opener started for `hwnd` by either call is
// still running and watched (its failure may yet come as WM_OPENFAILED). A
// caller may wait a moment for it, with its own message loop.
BOOL OpenerRunning(HWND hwnd);

// ---------------------------------------------------------------------------
// Window data, walking the tree and key state (used by the built-in controls
// and dialogs; the game does not need them)
// ---------------------------------------------------------------------------
typedef intptr_t LONG_PTR;
typedef short SHORT;

#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_ID (-12)
#define GWLP_USERDATA (-21)
LONG_PTR GetWindowLongPtrA(HWND hwnd, int index);  // 0 for a stale handle or unknown index
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value);  // returns the previous value

// Siblings run in creation order: GW_CHILD is the first child created, GW_HWNDNEXT
// the sibling created after this one. GW_OWNER is the owner of a top-level window.
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
HWND GetWindow(HWND hwnd, UINT relation);
BOOL IsChild(HWND parent, HWND hwnd);  // hwnd is a descendant of parent
HWND SetActiveWindow(HWND hwnd);

// WM_ACTIVATE wParam.
#define WA_INACTIVE 0
#define WA_ACTIVE 1

// The state of a key as of the message last taken from the queue: the high bit
// (negative result) while it is held. Knows VK_SHIFT, VK_CONTROL and VK_MENU.
SHORT GetKeyState(int vk);

// Key messages: lParam bit 29 is set while Alt is held. TranslateMessage makes
// WM_CHAR from WM_KEYDOWN for printable characters and for Backspace (8), Tab
// (9), Enter (13) and Escape (27); Alt combinations make WM_SYSCHAR instead.
#define KF_ALTDOWN_BIT (1L << 29)

// ---------------------------------------------------------------------------
// Program entry
// ---------------------------------------------------------------------------
// The program defines WinMain; main() starts a backend and calls it.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

namespace platform {
// Opens the desktop backend (SDL2) with the program's resources and returns the
// module instance that names them, or nullptr with a message on standard error
// when no display can be opened. A request of the desktop to end the program
// (SIGTERM, logout) arrives as WM_CLOSE to the first top-level window still open.
HINSTANCE StartDesktop(const ResourceTable* resources);
// For start-up measurements: the process ends, with status 0, the first time
// its message loop waits for input, which is when start-up is over and its
// windows are on the screen. Call before StartDesktop.
void EndAtFirstWait();
// Destroys every window and closes the backend.
void Shutdown();
}  // namespace platform

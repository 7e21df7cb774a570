// The program-wide drawing objects and the picture helpers every window and
// dialog shares. Nothing here is ever freed: the end of the process does that.
#include "ui/graphics.h"

#include "resources/resources.h"

HINSTANCE hinst;

// Made at static initialisation, so every window class can name them.
HBRUSH whitebrush = CreateSolidBrush(RGB(255, 255, 255));
HBRUSH dgreybrush = CreateSolidBrush(RGB(127, 127, 127));
HBRUSH redbrush = CreateSolidBrush(RGB(255, 0, 0));
HBRUSH blackbrush = CreateSolidBrush(RGB(0, 0, 0));
HBRUSH greybrush = GetSysColorBrush(COLOR_BTNFACE);
HPEN greypen = CreatePen(PS_SOLID, 1, RGB(212, 208, 200));
HPEN blackpen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));

HFONT cluefont;
HFONT cluefont2;
HFONT Arial8;

HBITMAP numpic[10];
HBITMAP facepic[4];
HBITMAP blpic[8];
HBITMAP noflagpic;
HBITMAP minepic;
HBITMAP qmarkpic;
HBITMAP minepic2;

// A point size as a character height on the screen; negative asks for the em,
// not the cell, to be that many pixels.
static int fontheight(int points, int dpi) {
    return -MulDiv(points, dpi, 72);
}

static HFONT arial(int points, int dpi, int weight) {
    return CreateFontA(fontheight(points, dpi), 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
}

void initfonts() {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    Arial8 = arial(8, dpi, 0);
    cluefont = arial(11, dpi, 1000);
    cluefont2 = arial(9, dpi, 1000);
    ReleaseDC(nullptr, screen);
}

static HBITMAP loadpic(int id) {
    return LoadBitmapA(hinst, MAKEINTRESOURCEA(id));
}

void initpics() {
    for (int digit = 0; digit < 10; ++digit) numpic[digit] = loadpic(IDB_DIGIT0 + digit);
    for (int face = 0; face < 4; ++face) facepic[face] = loadpic(IDB_FACE0 + face);
    blpic[0] = loadpic(IDB_FLAG);
    noflagpic = loadpic(IDB_NOFLAG);
    qmarkpic = loadpic(IDB_QMARK);
    minepic = loadpic(IDB_MINE);
    minepic2 = loadpic(IDB_MINE2);
}

int showbitmap(HDC dc, HBITMAP bitmap, int x, int y, int width, int height) {
    if (bitmap == nullptr) return 0;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    StretchBlt(dc, x, y, width, height, memory, 0, 0, getwidth(dc, bitmap), getheight(dc, bitmap), SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
    return 0;
}

// A bitmap's description; all zero for no bitmap.
static BITMAP bitmapinfo(HBITMAP bitmap) {
    BITMAP info{};
    if (bitmap != nullptr) GetObjectA(bitmap, sizeof info, &info);
    return info;
}

void fill(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
    RECT r = {left, top, right, bottom};
    FillRect(dc, &r, brush);
}

int getwidth(HDC, HBITMAP bitmap) {
    return bitmapinfo(bitmap).bmWidth;
}

int getheight(HDC, HBITMAP bitmap) {
    return bitmapinfo(bitmap).bmHeight;
}

std::string int2txt(int value) {
    return std::to_string(value);
}

void initdialog(HWND dialog) {
    HWND owner = GetParent(dialog);
    if (owner == nullptr) owner = GetDesktopWindow();

    RECT ownerrect{}, dialogrect{};
    GetWindowRect(owner, &ownerrect);
    GetWindowRect(dialog, &dialogrect);
    int ownerwidth = ownerrect.right - ownerrect.left;
    int ownerheight = ownerrect.bottom - ownerrect.top;
    int dialogwidth = dialogrect.right - dialogrect.left;
    int dialogheight = dialogrect.bottom - dialogrect.top;

    // Integer division rounds toward zero, as the halving should.
    int x = ownerrect.left + (ownerwidth - dialogwidth) / 2;
    int y = ownerrect.top + (ownerheight - dialogheight) / 2;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    SetWindowPos(dialog, HWND_TOP, x, y, 0, 0, SWP_NOSIZE);
}

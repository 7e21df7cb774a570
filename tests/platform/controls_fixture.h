// Shared scaffolding of the control and dialog tests: a headless start per test
// with a small resource table of dialog templates and pictures, and a host window
// class that records the commands its controls send.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"

namespace controlstest {

// Resource names of the test table.
enum : WORD {
    kProgressDialog = 100,  // no caption, 200 x 80 units at 8 points: a static and a default "Cancel" (id 1)
    kNameDialog = 101,      // 10 points: edit 1101, default OK (1), check box 1102, all tab stops
    kOkCancelDialog = 102,  // 8 points: edit 201, OK (1, default), Cancel (2), a hidden-by-disable button 203
    kNoDefaultDialog = 103,  // 8 points: two plain push buttons 301 and 302, no default
    kPictureBitmap = 50,    // 5 x 3 pixels, see kPicture
};

// The picture of kPictureBitmap, row by row: every pixel a different colour, so a
// copy that lands shifted or mirrored is seen.
COLORREF PictureAt(int x, int y);
constexpr int kPictureWidth = 5;
constexpr int kPictureHeight = 3;

const ResourceTable* Resources();

struct Command {
    HWND from;  // the window that received it
    WORD id;
    WORD code;
    HWND control;
};

// Every WM_COMMAND that a host window received, in order.
std::vector<Command>& Commands();

// The classic colours.
constexpr COLORREF kFace = RGB(212, 208, 200);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBar = RGB(0, 0, 128);

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A visible top-level window of the "Host" class (button-face background).
    HWND MakeHost(int width = 400, int height = 300, const char* title = "Host");
    // A control of a built-in class, visible, as a child of `parent`.
    HWND MakeControl(const char* cls, const char* text, DWORD style, int x, int y, int width, int height, int id,
                     HWND parent);
    void Settle() { headless::RunUntilIdle(); }

    // Where a window's client rectangle lies in its parent's client area.
    static RECT RectInParent(HWND hwnd);
    static std::string TextOf(HWND hwnd);
    // How many pixels of a colour lie in a rectangle of a window's client area.
    static int CountColour(HWND hwnd, RECT area, COLORREF colour);
    // The smallest rectangle of a window's client area holding every pixel that
    // is not `ground`; empty when there is none.
    static RECT InkBox(HWND hwnd, RECT area, COLORREF ground);

    HINSTANCE instance = nullptr;
};

}  // namespace controlstest

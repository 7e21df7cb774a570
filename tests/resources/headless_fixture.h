// A fresh headless window layer with the program's resources for every test.
#pragma once

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "resources/resources.h"
#include "ui/graphics.h"

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override { hinst = headless::Start(&programresources); }
    void TearDown() override { headless::Stop(); }
};

// Registers a window class of the test's own, with no cursor and, unless one is
// given, no background brush.
inline ATOM RegisterWindowClass(HINSTANCE instance, const char* name, WNDPROC procedure,
                                HBRUSH background = nullptr) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    return RegisterClassExA(&wc);
}

// The colour of a bitmap's pixel, read through a memory drawing context.
inline COLORREF BitmapPixel(HBITMAP bitmap, int x, int y) {
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    COLORREF colour = GetPixel(memory, x, y);
    SelectObject(memory, previous);
    DeleteDC(memory);
    return colour;
}

// The browser backend (web_backend.cpp with platform/web/library.js): windows
// as canvases in the page, crisp at any device pixel ratio. The device scale is
// the ratio rounded to a whole number (at least 1), lowered until the widest
// window of the game fits across the page, so a narrow screen shows the largest
// whole multiple that fits and a canvas pixel is always one device pixel.
#pragma once

namespace core {

// The main window at Expert, the widest the game opens, in program pixels: 410
// on a usual board, more when its clues run long.
constexpr int kWidestGameWindow = 460;

// The largest scale from 1 to `wanted` at which `width` program pixels fit
// across the page; the page is told to use it.
int WebScaleFor(int wanted, int width);

}  // namespace core

// The device scale the desktop asks for, read once when the desktop backend starts.
#pragma once

#include <string>

namespace core {

// From GDK_SCALE, else from the X resource Xft.dpi of the display SDL is about
// to open, else 1.
int DesktopScale();
// The value of Xft.dpi in the resources of $DISPLAY; "" when there is no X
// display or the resource is not set.
std::string XftDpiOfDisplay();

}  // namespace core

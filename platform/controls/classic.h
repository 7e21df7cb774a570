// The classic grey 3-D look shared by every built-in control: the colours, the
// bevelled edges, the dotted focus rectangle, the default font and labels.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace classic {

// The colours of the look, by the part they play.
enum class Role {
    Face,        // button face, dialog background: RGB(212, 208, 200)
    Highlight,   // lit edges: white
    Shadow,      // inner shaded edges, grey text shadow: RGB(128, 128, 128)
    DarkShadow,  // outer shaded edges, default button frame: black
    Window,      // edit fields, check boxes: white
    Text,        // labels and typed text: black
    GrayText,    // labels of disabled controls
    Selection,   // selected text and the progress bar: RGB(0, 0, 128)
    SelectionText,
};
COLORREF Colour(Role role);
HBRUSH Brush(Role role);

RECT Rect(int left, int top, int right, int bottom);
RECT Deflate(RECT rect, int by);
RECT Offset(RECT rect, int dx, int dy);
RECT ClientRect(HWND hwnd);

void Fill(HDC dc, const RECT& rect, Role role);
// A one-pixel ring: the top and left sides in one colour, the bottom and right
// sides (and so the top-right and bottom-left corners) in the other.
void Ring(HDC dc, const RECT& rect, Role topLeft, Role bottomRight);
// Two rings standing out of the surface (push buttons) or sunk into it (edit
// fields, check boxes).
void RaisedEdge(HDC dc, const RECT& rect);
void SunkenEdge(HDC dc, const RECT& rect);
// The raised frame of a window that has no caption from the desktop (a dialog
// with a modal frame): a face and dark ring around a lit and shadow ring.
void WindowEdge(HDC dc, const RECT& rect);
// A push button held down: a dark ring around a shadow ring.
void PushedEdge(HDC dc, const RECT& rect);
// Every other pixel of the rectangle's outline, starting at its top-left corner.
void FocusRect(HDC dc, const RECT& rect);

// The font every control and dialog uses until told otherwise: 8-point
// "MS Sans Serif". Made once and shared, never deleted.
HFONT DefaultFont();
// A font by face and point size, made once per face and size and shared.
HFONT SharedFont(const char* face, int points);
HFONT FontOrDefault(HFONT font);

// The text of a label as shown: "&" marks the next character as the mnemonic and
// "&&" stands for a single "&".
std::string WithoutPrefix(const std::string& label);
SIZE TextExtent(HFONT font, const std::string& text);
TEXTMETRICA Metrics(HFONT font);

// The lines a text shows in a given width: it breaks at line feeds (a carriage
// return before one is dropped) and at spaces so that no line is wider than
// `most` pixels; a word wider than that stands on a line of its own.
std::vector<std::string> Lines(const std::string& text, HFONT font, int most);

// A single-line label in the given font, grey and embossed when disabled. format
// takes DT_LEFT or DT_CENTER, DT_VCENTER and DT_NOPREFIX.
void Label(HDC dc, HFONT font, const std::string& text, RECT rect, UINT format, bool enabled);

// The text of a window as its own storage holds it.
std::string WindowText(HWND hwnd);

// One WM_PAINT: BeginPaint when made and EndPaint when it goes, however the
// painting code returns. dc() is nullptr when there is nothing to paint on.
class Painting {
public:
    explicit Painting(HWND hwnd) : hwnd_(hwnd), dc_(BeginPaint(hwnd, &ps_)) {}
    ~Painting() { EndPaint(hwnd_, &ps_); }
    Painting(const Painting&) = delete;
    Painting& operator=(const Painting&) = delete;

    HDC dc() const { return dc_; }

private:
    HWND hwnd_;
    PAINTSTRUCT ps_;
    HDC dc_;
};

}  // namespace classic

/*
 * Draws the classic look with a fixed palette and GDI. Colour maps each Role to an RGB value, and
 * Brush turns that value into a solid brush kept per colour. Fill, Ring and the edge functions
 * build bevels out of one-pixel strips. Fonts are made once per face and size and kept. TextExtent
 * and Metrics measure on a screen DC, Lines wraps text by those measures, and Label draws one
 * line, restoring the DC's font, background mode and text colour afterwards.
 */
#include "platform/controls/classic.h"

#include <map>
#include <utility>
#include <vector>

namespace classic {

// The classic palette, fixed whatever the system colours say: the look is part of
// what the program shows, down to the pixel.
COLORREF Colour(Role role) {
    switch (role) {
    case Role::Face: return RGB(212, 208, 200);
    case Role::Highlight: return RGB(255, 255, 255);
    case Role::Shadow: return RGB(128, 128, 128);
    case Role::DarkShadow: return RGB(0, 0, 0);
    case Role::Window: return RGB(255, 255, 255);
    case Role::Text: return RGB(0, 0, 0);
    case Role::GrayText: return RGB(128, 128, 128);
    case Role::Selection: return RGB(0, 0, 128);
    case Role::SelectionText: return RGB(255, 255, 255);
    }
    // A Role value outside the enumeration falls back to the face colour.
    return RGB(212, 208, 200);
}

HBRUSH Brush(Role role) {
    // One brush per colour of the palette, made on first use and kept.
    static std::map<COLORREF, HBRUSH> brushes;
    COLORREF colour = Colour(role);
    // Keyed by colour, not role, so Highlight and Window (both white) share one brush; the brushes
    // are never deleted.
    auto found = brushes.find(colour);
    if (found != brushes.end()) return found->second;
    HBRUSH brush = CreateSolidBrush(colour);
    brushes[colour] = brush;
    return brush;
}

RECT Rect(int left, int top, int right, int bottom) {
    RECT r;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    return r;
}

RECT Deflate(RECT rect, int by) {
    return Rect(rect.left + by, rect.top + by, rect.right - by, rect.bottom - by);
}

RECT Offset(RECT rect, int dx, int dy) {
    return Rect(rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
}

RECT ClientRect(HWND hwnd) {
    RECT r = Rect(0, 0, 0, 0);
    GetClientRect(hwnd, &r);
    return r;
}

void Fill(HDC dc, const RECT& rect, Role role) {
    // Empty or inverted rectangles are skipped, so a Deflate that shrinks a small control past
    // zero draws nothing.
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    FillRect(dc, &rect, Brush(role));
}

void Ring(HDC dc, const RECT& r, Role topLeft, Role bottomRight) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    // The top and left strips stop one pixel short, so the bottom-right colour owns the top-right
    // and bottom-left corners; for (0,0,10,10) the top strip covers x 0..8 and the right strip
    // takes x 9 from y 0.
    Fill(dc, Rect(r.left, r.top, r.right - 1, r.top + 1), topLeft);
    Fill(dc, Rect(r.left, r.top, r.left + 1, r.bottom - 1), topLeft);
    Fill(dc, Rect(r.left, r.bottom - 1, r.right, r.bottom), bottomRight);
    Fill(dc, Rect(r.right - 1, r.top, r.right, r.bottom), bottomRight);
}

void RaisedEdge(HDC dc, const RECT& rect) {
    Ring(dc, rect, Role::Highlight, Role::DarkShadow);
    // The inner ring sits one pixel inside the outer one; on a rectangle under 3 pixels across it
    // is empty and Ring skips it.
    Ring(dc, Deflate(rect, 1), Role::Face, Role::Shadow);
}

void WindowEdge(HDC dc, const RECT& rect) {
    Ring(dc, rect, Role::Face, Role::DarkShadow);
    Ring(dc, Deflate(rect, 1), Role::Highlight, Role::Shadow);
}

void SunkenEdge(HDC dc, const RECT& rect) {
    Ring(dc, rect, Role::Shadow, Role::Highlight);
    Ring(dc, Deflate(rect, 1), Role::DarkShadow, Role::Face);
}

void PushedEdge(HDC dc, const RECT& rect) {
    Ring(dc, rect, Role::DarkShadow, Role::DarkShadow);
    Ring(dc, Deflate(rect, 1), Role::Shadow, Role::Shadow);
}

void FocusRect(HDC dc, const RECT& r) {
    // A rectangle under 2 pixels in either direction gets no dots.
    if (r.right - r.left < 2 || r.bottom - r.top < 2) return;
    COLORREF ink = Colour(Role::Text);
    // Walk the outline once, clockwise, and ink every other step, so the dots
    // keep their rhythm around the corners.
    std::vector<POINT> outline;
    for (LONG x = r.left; x < r.right; ++x) outline.push_back({x, r.top});
    for (LONG y = r.top + 1; y < r.bottom; ++y) outline.push_back({r.right - 1, y});
    for (LONG x = r.right - 2; x >= r.left; --x) outline.push_back({x, r.bottom - 1});
    for (LONG y = r.bottom - 2; y > r.top; --y) outline.push_back({r.left, y});
    // Each outline pixel is listed once: a (0,0,4,3) rectangle gives 4 top, 2 right, 3 bottom and
    // 1 left point, 10 in all, and points 0, 2, 4, 6 and 8 are inked.
    for (size_t i = 0; i < outline.size(); i += 2) SetPixel(dc, outline[i].x, outline[i].y, ink);
}

HFONT SharedFont(const char* face, int points) {
    // Keyed by face name and point size; a null face becomes the empty name. Fonts are never
    // deleted.
    static std::map<std::pair<std::string, int>, HFONT> fonts;
    std::string name = face ? face : "";
    auto key = std::make_pair(name, points);
    auto found = fonts.find(key);
    if (found != fonts.end()) return found->second;
    HDC screen = GetDC(nullptr);
    // With no screen DC, or a non-positive answer, 96 dpi is assumed.
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    if (dpi <= 0) dpi = 96;
    // A negative height asks for character height in pixels: 8 points at 96 dpi gives -MulDiv(8,
    // 96, 72) = -11.
    HFONT font = CreateFontA(-MulDiv(points, dpi, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, name.c_str());
    fonts[key] = font;
    return font;
}

HFONT DefaultFont() {
    return SharedFont("MS Sans Serif", 8);
}

HFONT FontOrDefault(HFONT font) {
    return font ? font : DefaultFont();
}

std::string WithoutPrefix(const std::string& label) {
    std::string shown;
    for (size_t i = 0; i < label.size(); ++i) {
        // An "&" with a character after it skips to that character and keeps it, so "&&" gives "&"
        // and "&File" gives "File"; a trailing lone "&" is dropped.
        if (label[i] == '&' && i + 1 < label.size()) ++i;
        else if (label[i] == '&') continue;
        shown += label[i];
    }
    return shown;
}

SIZE TextExtent(HFONT font, const std::string& text) {
    SIZE size = {0, 0};
    // Measures on a screen DC, not the caller's, so the size depends only on the font and text;
    // with no DC it stays 0 by 0.
    HDC dc = GetDC(nullptr);
    if (!dc) return size;
    HGDIOBJ previous = SelectObject(dc, FontOrDefault(font));
    GetTextExtentPoint32A(dc, text.c_str(), (int)text.size(), &size);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return size;
}

TEXTMETRICA Metrics(HFONT font) {
    TEXTMETRICA metrics = {};
    HDC dc = GetDC(nullptr);
    // With no screen DC the metrics stay all zero.
    if (!dc) return metrics;
    HGDIOBJ previous = SelectObject(dc, FontOrDefault(font));
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return metrics;
}

static void Wrap(const std::string& paragraph, HFONT font, int most, std::vector<std::string>& lines) {
    std::string line;
    size_t at = 0;
    // The `<=` lets one last word follow the final space, so "a b" yields "a" then "b", and an
    // empty paragraph still yields one empty line.
    while (at <= paragraph.size()) {
        size_t space = paragraph.find(' ', at);
        if (space == std::string::npos) space = paragraph.size();
        std::string word = paragraph.substr(at, space - at);
        std::string longer = line.empty() ? word : line + " " + word;
        // A word only moves to a new line when the current line has content, so an overlong first
        // word stands alone. With most = 50 and "aa bb" measuring 60, "aa" is pushed and the line
        // restarts as "bb".
        if (!line.empty() && TextExtent(font, WithoutPrefix(longer)).cx > most) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        at = space + 1;
    }
    // The last line is always pushed, even when it is empty.
    lines.push_back(line);
}

std::vector<std::string> Lines(const std::string& text, HFONT font, int most) {
    std::vector<std::string> lines;
    std::string paragraph;
    for (char c : text) {
        // Every carriage return is dropped, wherever it stands.
        if (c == '\r') continue;
        if (c == '\n') {
            Wrap(paragraph, font, most, lines);
            paragraph.clear();
        } else {
            paragraph += c;
        }
    }
    // The text after the last line feed forms the final paragraph, so a trailing "\n" adds an
    // empty line.
    Wrap(paragraph, font, most, lines);
    return lines;
}

void Label(HDC dc, HFONT font, const std::string& text, RECT rect, UINT format, bool enabled) {
    if (text.empty()) return;
    HGDIOBJ previousFont = SelectObject(dc, FontOrDefault(font));
    int previousMode = SetBkMode(dc, TRANSPARENT);
    // Forced to one line; DT_VCENTER only centres single-line text.
    format |= DT_SINGLELINE;
    if (!enabled) {
        // Disabled text is engraved: a white copy one pixel down and right, the
        // grey text over it.
        RECT lit = Offset(rect, 1, 1);
        COLORREF previousColour = SetTextColor(dc, Colour(Role::Highlight));
        DrawTextA(dc, text.c_str(), (int)text.size(), &lit, format);
        SetTextColor(dc, Colour(Role::GrayText));
        DrawTextA(dc, text.c_str(), (int)text.size(), &rect, format);
        SetTextColor(dc, previousColour);
    } else {
        COLORREF previousColour = SetTextColor(dc, Colour(Role::Text));
        DrawTextA(dc, text.c_str(), (int)text.size(), &rect, format);
        SetTextColor(dc, previousColour);
    }
    SetBkMode(dc, previousMode);
    SelectObject(dc, previousFont);
}

std::string WindowText(HWND hwnd) {
    int length = GetWindowTextLengthA(hwnd);
    // A zero or failed length gives an empty string without reading the text.
    if (length <= 0) return std::string();
    // One extra character for the terminator; the resize then trims to what was actually copied.
    std::string text(length + 1, '\0');
    int copied = GetWindowTextA(hwnd, &text[0], length + 1);
    text.resize(copied > 0 ? copied : 0);
    return text;
}

}  // namespace classic

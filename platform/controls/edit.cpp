// "edit": a single-line text field in a sunken white box with a blinking caret.
// Typing inserts at the caret (replacing a selection); Backspace, Delete, Left,
// Right, Home and End do what they say, and select with Shift. Without ES_AUTOHSCROLL the field never
// scrolls, so a character that would not fit is refused, as is one past the
// length limit. Every change tells the parent with EN_CHANGE.
//
// The clipboard: Ctrl+X or Shift+Delete cuts, Ctrl+C or Ctrl+Insert copies,
// Ctrl+V or Shift+Insert pastes, Ctrl+A selects everything, and a middle click
// pastes the text last selected (anywhere on the desktop) at the click, as X11
// programs do; selecting with Shift or Ctrl+A offers the selection for that.
// A paste that holds a character the code page lacks is refused whole, as a
// full field refuses a key; one that is too long is cut to what fits, as
// typing it would have stopped there. Only its first line is taken.
#include <string>

#include "platform/controls/classes.h"
#include "platform/controls/classic.h"
#include "platform/internal.h"

using classic::Role;
using controls::Redraw;
using controls::StyleOf;

namespace {

constexpr UINT_PTR kCaretTimer = 0xCA7;
constexpr UINT kCaretBlinkMs = 530;
constexpr int kInset = 3;  // the two-pixel sunken border and a pixel of margin
constexpr int kCaretWidth = 1;
constexpr size_t kMostText = 0x7FFFFFFE;

struct EditState {
    std::string text;
    size_t caret = 0;   // where typing goes, and the moving end of the selection
    size_t anchor = 0;  // the fixed end of the selection; equal to caret when none
    size_t first = 0;   // the first character shown (only ever non-zero when scrolling)
    size_t limit = 30000;
    HFONT font = nullptr;
    bool caretShown = false;

    size_t SelectionStart() const { return anchor < caret ? anchor : caret; }
    size_t SelectionEnd() const { return anchor < caret ? caret : anchor; }
    bool HasSelection() const { return anchor != caret; }
};

using States = controls::WindowStates<EditState>;

int TextRoom(HWND hwnd) {
    RECT client = classic::ClientRect(hwnd);
    return client.right - client.left - 2 * kInset;
}

int Width(const EditState& state, size_t from, size_t to) {
    if (to <= from) return 0;
    return classic::TextExtent(state.font, state.text.substr(from, to - from)).cx;
}

// The most characters from `first` on that fit the field.
size_t VisibleEnd(HWND hwnd, const EditState& state) {
    int room = TextRoom(hwnd);
    size_t end = state.first;
    while (end < state.text.size() && Width(state, state.first, end + 1) <= room) ++end;
    return end;
}

// Scrolls a scrolling field so that the caret is in view.
void KeepCaretInView(HWND hwnd, EditState& state) {
    if (!(StyleOf(hwnd) & ES_AUTOHSCROLL)) {
        state.first = 0;
        return;
    }
    if (state.caret < state.first) state.first = state.caret;
    int room = TextRoom(hwnd) - kCaretWidth;
    while (state.first < state.caret && Width(state, state.first, state.caret) > room) ++state.first;
}

bool Fits(HWND hwnd, const EditState& state, const std::string& text) {
    if (text.size() > state.limit) return false;
    if (StyleOf(hwnd) & ES_AUTOHSCROLL) return true;
    return classic::TextExtent(state.font, text).cx + kCaretWidth <= TextRoom(hwnd);
}

// Shows the caret at once and starts its blink afresh, as after every keystroke.
void RestartBlink(HWND hwnd, EditState& state) {
    if (GetFocus() != hwnd) return;
    state.caretShown = true;
    SetTimer(hwnd, kCaretTimer, kCaretBlinkMs, nullptr);
}

// Hands the text to the window's own storage, so GetWindowTextA sees it too, and
// tells the parent. The parent may destroy the field while it handles that.
void Changed(HWND hwnd) {
    EditState* state = States::Find(hwnd);
    if (!state) return;
    std::string text = state->text;
    DefWindowProcA(hwnd, WM_SETTEXT, 0, (LPARAM)text.c_str());
    KeepCaretInView(hwnd, *state);
    RestartBlink(hwnd, *state);
    Redraw(hwnd);
    int id = GetDlgCtrlID(hwnd);
    SendMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), (LPARAM)hwnd);
}

// Moves the caret; with `extend` the selection's fixed end stays where it was.
void MoveCaret(HWND hwnd, EditState& state, size_t to, bool extend = false) {
    state.caret = to > state.text.size() ? state.text.size() : to;
    if (!extend) state.anchor = state.caret;
    KeepCaretInView(hwnd, state);
    RestartBlink(hwnd, state);
    Redraw(hwnd);
}

bool DeleteSelection(EditState& state) {
    if (!state.HasSelection()) return false;
    size_t start = state.SelectionStart();
    state.text.erase(start, state.SelectionEnd() - start);
    state.caret = state.anchor = start;
    return true;
}

void Type(HWND hwnd, EditState& state, char c) {
    std::string text = state.text;
    size_t start = state.SelectionStart();
    text.replace(start, state.SelectionEnd() - start, 1, c);
    if (!Fits(hwnd, state, text)) return;
    state.text = text;
    state.caret = state.anchor = start + 1;
    Changed(hwnd);
}

std::string Selected(const EditState& state) {
    return state.text.substr(state.SelectionStart(), state.SelectionEnd() - state.SelectionStart());
}

// What the user selected becomes the text a middle click elsewhere pastes.
void OfferSelection(const EditState& state) {
    if (state.HasSelection()) platform::SetClipboardText(Selected(state), true);
}

// The clipboard's text in place of the selection, as much of it as fits.
void Paste(HWND hwnd, EditState& state, bool primary) {
    bool complete = true;
    std::string pasted = platform::ClipboardText(primary, &complete);
    if (!complete) return;  // a character the code page lacks
    size_t lineEnd = pasted.find_first_of("\r\n");
    if (lineEnd != std::string::npos) pasted.erase(lineEnd);
    for (unsigned char c : pasted) {
        if (c < 32 || c == 127) return;  // a tab or another control character: not text
    }
    if (pasted.empty()) return;
    size_t start = state.SelectionStart();
    std::string text;
    for (;;) {  // the longest head of the paste that fits; at worst none of it
        text = state.text;
        text.replace(start, state.SelectionEnd() - start, pasted);
        if (Fits(hwnd, state, text) || pasted.empty()) break;
        pasted.pop_back();
    }
    if (pasted.empty()) return;
    state.text = text;
    state.caret = state.anchor = start + pasted.size();
    Changed(hwnd);
}

void Copy(const EditState& state) {
    if (state.HasSelection()) platform::SetClipboardText(Selected(state), false);
}

void Cut(HWND hwnd, EditState& state) {
    if (!state.HasSelection()) return;
    Copy(state);
    DeleteSelection(state);
    Changed(hwnd);
}

// The clipboard's keys; true when `key` was one of them.
bool ClipboardKey(HWND hwnd, EditState& state, WPARAM key, bool shift, bool control) {
    if (control && !shift && key == 'A') {
        state.anchor = 0;
        MoveCaret(hwnd, state, state.text.size(), true);
        OfferSelection(state);
    } else if ((control && !shift && key == 'V') || (shift && !control && key == VK_INSERT)) {
        Paste(hwnd, state, false);
    } else if ((control && !shift && key == 'C') || (control && !shift && key == VK_INSERT)) {
        Copy(state);
    } else if ((control && !shift && key == 'X') || (shift && !control && key == VK_DELETE)) {
        Cut(hwnd, state);
    } else {
        return false;
    }
    return true;
}

void KeyDown(HWND hwnd, EditState& state, WPARAM key) {
    bool shift = GetKeyState(VK_SHIFT) < 0;
    if (ClipboardKey(hwnd, state, key, shift, GetKeyState(VK_CONTROL) < 0)) return;
    // Shift with a moving key selects; without it a selection collapses to the
    // side the key points to.
    bool extend = shift;
    bool collapse = state.HasSelection() && !extend;
    switch (key) {
    case VK_LEFT:
        MoveCaret(hwnd, state, collapse ? state.SelectionStart() : state.caret > 0 ? state.caret - 1 : 0, extend);
        if (extend) OfferSelection(state);
        break;
    case VK_RIGHT:
        MoveCaret(hwnd, state, collapse ? state.SelectionEnd() : state.caret + 1, extend);
        if (extend) OfferSelection(state);
        break;
    case VK_HOME:
        MoveCaret(hwnd, state, 0, extend);
        if (extend) OfferSelection(state);
        break;
    case VK_END:
        MoveCaret(hwnd, state, state.text.size(), extend);
        if (extend) OfferSelection(state);
        break;
    case VK_DELETE:
        if (DeleteSelection(state)) {
            Changed(hwnd);
        } else if (state.caret < state.text.size()) {
            state.text.erase(state.caret, 1);
            Changed(hwnd);
        }
        break;
    case VK_BACK:
        if (DeleteSelection(state)) {
            Changed(hwnd);
        } else if (state.caret > 0) {
            state.text.erase(--state.caret, 1);
            state.anchor = state.caret;
            Changed(hwnd);
        }
        break;
    }
}

// The character boundary nearest to a point of the field.
size_t BoundaryAt(HWND hwnd, const EditState& state, int x) {
    size_t end = VisibleEnd(hwnd, state);
    size_t best = state.first;
    int bestDistance = -1;
    for (size_t i = state.first; i <= end; ++i) {
        int distance = kInset + Width(state, state.first, i) - x;
        if (distance < 0) distance = -distance;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

size_t Clamp(size_t value, size_t low, size_t high) {
    return value < low ? low : value > high ? high : value;
}

void PaintText(HDC dc, HWND hwnd, const EditState& state, int top, bool enabled, bool focused) {
    size_t end = VisibleEnd(hwnd, state);
    // The selection shows only while typing goes to this field.
    size_t selectionStart = focused ? Clamp(state.SelectionStart(), state.first, end) : end;
    size_t selectionEnd = focused ? Clamp(state.SelectionEnd(), state.first, end) : end;
    int lineHeight = classic::Metrics(state.font).tmHeight;

    HGDIOBJ previousFont = SelectObject(dc, classic::FontOrDefault(state.font));
    int previousMode = SetBkMode(dc, TRANSPARENT);
    COLORREF previousColour = SetTextColor(dc, classic::Colour(Role::Text));
    struct Run {
        size_t from, to;
        bool selected;
    };
    const Run runs[] = {{state.first, selectionStart, false}, {selectionStart, selectionEnd, true}, {selectionEnd, end, false}};
    for (const Run& run : runs) {
        if (run.to <= run.from) continue;
        int x = kInset + Width(state, state.first, run.from);
        if (run.selected) {
            int right = kInset + Width(state, state.first, run.to);
            classic::Fill(dc, classic::Rect(x, top, right, top + lineHeight), Role::Selection);
        }
        Role ink = !enabled ? Role::GrayText : run.selected ? Role::SelectionText : Role::Text;
        SetTextColor(dc, classic::Colour(ink));
        TextOutA(dc, x, top, state.text.c_str() + run.from, (int)(run.to - run.from));
    }
    SetTextColor(dc, previousColour);
    SetBkMode(dc, previousMode);
    SelectObject(dc, previousFont);

    if (focused && state.caretShown && state.caret >= state.first) {
        int x = kInset + Width(state, state.first, state.caret);
        RECT client = classic::ClientRect(hwnd);
        if (x > client.right - kInset - kCaretWidth) x = client.right - kInset - kCaretWidth;
        classic::Fill(dc, classic::Rect(x, top, x + kCaretWidth, top + lineHeight), Role::Text);
    }
}

void Paint(HWND hwnd, const EditState& state) {
    classic::Painting painting(hwnd);
    HDC dc = painting.dc();
    if (!dc) return;
    RECT client = classic::ClientRect(hwnd);
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    classic::SunkenEdge(dc, client);
    classic::Fill(dc, classic::Deflate(client, 2), enabled ? Role::Window : Role::Face);
    int lineHeight = classic::Metrics(state.font).tmHeight;
    int top = (client.bottom - client.top - lineHeight) / 2;
    if (top < kInset - 1) top = kInset - 1;
    PaintText(dc, hwnd, state, top, enabled, GetFocus() == hwnd);
}

LRESULT EditWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        EditState state;
        if (create && create->lpszName) state.text = create->lpszName;
        state.caret = state.anchor = state.text.size();
        States::Add(hwnd, state);
        return 0;
    }
    EditState* state = States::Find(hwnd);
    if (!state) return DefWindowProcA(hwnd, message, wParam, lParam);

    switch (message) {
    case WM_NCDESTROY:
        KillTimer(hwnd, kCaretTimer);
        States::Remove(hwnd);
        return 0;

    case WM_PAINT:
        Paint(hwnd, *state);
        return 0;

    case WM_ERASEBKGND:
        return 1;  // painting covers every pixel

    case WM_SETFOCUS:
        RestartBlink(hwnd, *state);
        Redraw(hwnd);
        controls::NoteFocus(hwnd);
        return 0;

    case WM_KILLFOCUS:
        KillTimer(hwnd, kCaretTimer);
        state->caretShown = false;
        Redraw(hwnd);
        return 0;

    case WM_TIMER:
        if (wParam == kCaretTimer) {
            state->caretShown = !state->caretShown;
            Redraw(hwnd);
        }
        return 0;

    case WM_LBUTTONDOWN:
        if (GetFocus() != hwnd) SetFocus(hwnd);
        if ((state = States::Find(hwnd)) != nullptr) MoveCaret(hwnd, *state, BoundaryAt(hwnd, *state, GET_X_LPARAM(lParam)));
        return 0;

    case WM_MBUTTONDOWN:
        // The text last selected goes in where the middle button was pressed.
        if (GetFocus() != hwnd) SetFocus(hwnd);
        if ((state = States::Find(hwnd)) != nullptr) {
            MoveCaret(hwnd, *state, BoundaryAt(hwnd, *state, GET_X_LPARAM(lParam)));
            Paste(hwnd, *state, true);
        }
        return 0;

    case WM_KEYDOWN:
        KeyDown(hwnd, *state, wParam);
        return 0;

    case WM_CUT:
        Cut(hwnd, *state);
        return 0;

    case WM_COPY:
        Copy(*state);
        return 0;

    case WM_PASTE:
        Paste(hwnd, *state, false);
        return 0;

    case WM_CHAR: {
        unsigned char c = (unsigned char)wParam;
        // Control characters (Backspace, Tab, Enter, Escape) are keys, not text.
        if (c >= 32 && c != 127) Type(hwnd, *state, (char)c);
        return 0;
    }

    case WM_ENABLE:
        Redraw(hwnd);
        return 0;

    case WM_SETTEXT:
        state->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        state->caret = state->anchor = state->text.size();
        state->first = 0;
        Changed(hwnd);
        return TRUE;

    case WM_GETTEXT: {
        if (wParam == 0 || !lParam) return 0;
        char* buffer = reinterpret_cast<char*>(lParam);
        size_t count = state->text.size() < wParam - 1 ? state->text.size() : wParam - 1;
        state->text.copy(buffer, count);
        buffer[count] = '\0';
        return (LRESULT)count;
    }

    case WM_GETTEXTLENGTH:
        return (LRESULT)state->text.size();

    case WM_SETFONT:
        state->font = (HFONT)wParam;
        KeepCaretInView(hwnd, *state);
        if (lParam) Redraw(hwnd);
        return 0;

    case WM_GETFONT:
        return (LRESULT)state->font;

    case EM_LIMITTEXT:
        state->limit = wParam == 0 || wParam > kMostText ? kMostText : (size_t)wParam;
        return 0;

    case EM_SETSEL: {
        long start = (long)(int)wParam;
        long end = (long)(int)lParam;
        size_t length = state->text.size();
        if (start < 0) {
            state->anchor = state->caret;  // -1 drops the selection where the caret is
        } else {
            state->anchor = (size_t)start > length ? length : (size_t)start;
            state->caret = end < 0 || (size_t)end > length ? length : (size_t)end;
        }
        KeepCaretInView(hwnd, *state);
        Redraw(hwnd);
        return 0;
    }

    case EM_GETSEL: {
        DWORD start = (DWORD)state->SelectionStart();
        DWORD end = (DWORD)state->SelectionEnd();
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
        return MAKELONG(start, end);
    }
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

namespace controls {

void RegisterEditClass() {
    States::Clear();
    RegisterBuiltInClass(WC_EDITA, EditWindowProcedure);
}

}  // namespace controls

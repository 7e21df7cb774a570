// The four dialog templates: their frames and controls as the game's dialogs
// expect them, and the controls the window layer makes from them.
#include <string>
#include <vector>

#include "resources/templates.h"
#include "tests/resources/headless_fixture.h"

namespace {

struct Control {
    const char* className;
    const char* text;  // nullptr: worded by us, checked for fit instead
    int id;
    DWORD kind;        // the style bits that make the control what it is
    short x, y, cx, cy;
};

struct Dialog {
    LPCSTR name;
    const char* title;
    DWORD style;
    short x, y, cx, cy;  // position only where it is fixed
    // Only when this is true are x and y compared with the template.
    bool fixedPosition;
    WORD pointSize;
    std::vector<Control> controls;
};

// The frame shared by the three modal dialogs; the progress dialog has no caption or system menu,
// and no expected style has WS_VISIBLE.
constexpr DWORD kModal = WS_POPUP | DS_MODALFRAME | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kDefault = BS_DEFPUSHBUTTON | WS_TABSTOP;

// Each control list is in template order, which both the template test and the creation-order test
// rely on.
const Dialog kDialogs[] = {
    {MAKEINTRESOURCEA(699), "High Scores", kModal, 0, 0, 180, 80, false, 10,
     {
         {"button", "OK", 1, kDefault, 120, 60, 30, 13},
         {"button", "Reset Scores", 701, BS_PUSHBUTTON | WS_TABSTOP, 25, 60, 60, 13},
         {"static", "Beginner:", NOID, SS_LEFT, 10, 10, 50, 16},
         {"static", "Intermediate:", NOID, SS_LEFT, 10, 25, 50, 16},
         {"static", "Expert:", NOID, SS_LEFT, 10, 40, 50, 16},
         {"static", "", 702, SS_LEFT, 65, 10, 50, 16},
         {"static", "", 703, SS_LEFT, 65, 25, 50, 16},
         {"static", "", 704, SS_LEFT, 65, 40, 50, 16},
         {"static", "", 705, SS_LEFT, 115, 10, 60, 16},
         {"static", "", 706, SS_LEFT, 115, 25, 60, 16},
         {"static", "", 707, SS_LEFT, 115, 40, 60, 16},
     }},
    {MAKEINTRESOURCEA(1099), "High Score", kModal, 0, 0, 100, 60, false, 10,
     {
         {"static", "Enter your name:", NOID, SS_LEFT, 20, 5, 60, 16},
         {"edit", "", 1101, WS_BORDER | WS_TABSTOP, 20, 15, 60, 12},
         {"button", "OK", 1, kDefault, 35, 32, 30, 12},
         {"button", nullptr, 1102, BS_AUTOCHECKBOX | WS_TABSTOP, 10, 47, 110, 12},
     }},
    {MAKEINTRESOURCEA(899), "Version Information", kModal, 100, 100, 150, 70, true, 8,
     {
         {"static", "Pixelsifter v1.33", NOID, SS_CENTER, 10, 7, 130, 16},
         {"static", nullptr, NOID, SS_CENTER, 10, 20, 130, 16},
         {"static", nullptr, NOID, SS_CENTER, 10, 33, 130, 16},
         {"button", "OK", 1, kDefault, 55, 50, 40, 14},
     }},
    {"ID_AMBCHECKPROGDLG", "", WS_POPUP | DS_MODALFRAME, 0, 0, 200, 80, true, 8,
     {
         {"static", "Checking for ambiguities...", 0, SS_LEFT | WS_GROUP, 30, 15, 160, 16},
         {"button", "Cancel", 1, kDefault, 80, 60, 40, 14},
     }},
};

// Integer names print as their number, 699 as "699"; string names print as they are.
std::string Describe(const Dialog& dialog) {
    return IS_INTRESOURCE(dialog.name) ? std::to_string(UINT_PTR(dialog.name)) : dialog.name;
}

// Integer names match by pointer value, since the id lives in the pointer; string names match by
// content, skipping entries with integer names, whose pointers cannot be read as text. Gives
// nullptr when no dialog entry matches.
const DialogTemplate* TemplateOf(const Dialog& dialog) {
    for (int i = 0; i < programresources.count; ++i) {
        const ResourceEntry& entry = programresources.entries[i];
        if (entry.kind != ResourceEntry::Dialog) continue;
        bool same = IS_INTRESOURCE(dialog.name) ? entry.name == dialog.name
                                                 : !IS_INTRESOURCE(entry.name) && std::string(entry.name) == dialog.name;
        // A dialog entry's data is taken to be its DialogTemplate.
        if (same) return static_cast<const DialogTemplate*>(entry.data);
    }
    return nullptr;
}

// The style bits that set what a control is; the rest (WS_CHILD, WS_VISIBLE)
// are the same for all.
DWORD KindOf(const char* className, DWORD style) {
    // Example: a button with BS_DEFPUSHBUTTON, WS_TABSTOP, WS_CHILD and WS_VISIBLE reduces to
    // kDefault; SS_LEFT is zero, so a left-aligned static reduces to its WS_ bits alone.
    DWORD kind = style & (WS_TABSTOP | WS_GROUP | WS_BORDER);
    if (std::string(className) == "button") kind |= style & BS_TYPEMASK;
    if (std::string(className) == "static") kind |= style & SS_CENTER;
    // Only ES_AUTOHSCROLL is kept for edits, so the name field's expected kind requires the
    // template to leave it off.
    if (std::string(className) == "edit") kind |= style & ES_AUTOHSCROLL;
    return kind;
}

TEST(DialogTemplates, FramesAreAsTheDialogsNeedThem) {
    for (const Dialog& expected : kDialogs) {
        SCOPED_TRACE(Describe(expected));
        const DialogTemplate* t = TemplateOf(expected);
        ASSERT_NE(t, nullptr);
        // A null title compares as empty, which is what the progress dialog expects.
        EXPECT_EQ(std::string(t->title ? t->title : ""), expected.title);
        // WS_VISIBLE is in the mask but in no expected style, so a template that makes its dialog
        // visible fails here.
        EXPECT_EQ(t->style & (WS_POPUP | DS_MODALFRAME | WS_CAPTION | WS_SYSMENU | WS_VISIBLE), expected.style);
        EXPECT_EQ(t->cx, expected.cx);
        EXPECT_EQ(t->cy, expected.cy);
        if (expected.fixedPosition) {
            EXPECT_EQ(t->x, expected.x);
            EXPECT_EQ(t->y, expected.y);
        }
        EXPECT_EQ(t->pointSize, expected.pointSize);
        EXPECT_EQ(std::string(t->fontFace), "MS Sans Serif");
    }
}

TEST(DialogTemplates, ControlsAreInPlace) {
    for (const Dialog& expected : kDialogs) {
        const DialogTemplate* t = TemplateOf(expected);
        ASSERT_NE(t, nullptr) << Describe(expected);
        // Asserted so that indexing expected.controls by i stays in range.
        ASSERT_EQ(t->itemCount, int(expected.controls.size())) << Describe(expected);
        for (int i = 0; i < t->itemCount; ++i) {
            const DialogItemTemplate& item = t->items[i];
            const Control& control = expected.controls[size_t(i)];
            SCOPED_TRACE(testing::Message() << Describe(expected) << " control " << i);
            EXPECT_EQ(std::string(item.className), control.className);
            // Texts we word ourselves are checked for fit in OurOwnTextsFitTheirPlaces instead.
            if (control.text != nullptr) {
                EXPECT_EQ(std::string(item.text), control.text);
            }
            EXPECT_EQ(item.id, control.id);
            EXPECT_EQ(KindOf(item.className, item.style), control.kind);
            // Whatever its kind, no control may start disabled.
            EXPECT_EQ(item.style & WS_DISABLED, 0u);
            EXPECT_EQ(item.x, control.x);
            EXPECT_EQ(item.y, control.y);
            EXPECT_EQ(item.cx, control.cx);
            EXPECT_EQ(item.cy, control.cy);
        }
    }
}

// Returning 0 for every message leaves all handling to the default dialog code.
INT_PTR QuietDialogProcedure(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

std::string ClassOf(HWND hwnd) {
    // Zeroed, so a failing call gives an empty string; longer names are cut to fit the buffer.
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

std::string TextOf(HWND hwnd) {
    char text[256] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

using DialogResourcesTest = HeadlessTest;

TEST_F(DialogResourcesTest, TheLayerMakesEveryControlFromTheTemplates) {
    for (const Dialog& expected : kDialogs) {
        SCOPED_TRACE(Describe(expected));
        // The name goes in as it stands, integer or string, the same two forms TemplateOf matches.
        HWND dialog = CreateDialogParamA(hinst, expected.name, nullptr, QuietDialogProcedure, 0);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(TextOf(dialog), expected.title);

        // Children run in creation order, which is the template's order.
        HWND child = GetWindow(dialog, GW_CHILD);
        for (const Control& control : expected.controls) {
            ASSERT_NE(child, nullptr);
            EXPECT_EQ(ClassOf(child), control.className);
            if (control.text != nullptr) {
                EXPECT_EQ(TextOf(child), control.text);
            }
            // NOID is shared by several controls and 0 is not looked up, so neither can single out
            // this child.
            if (control.id != NOID && control.id != 0) {
                EXPECT_EQ(GetDlgItem(dialog, control.id), child);
            }
            child = GetWindow(child, GW_HWNDNEXT);
        }
        // After the last expected control the chain must end, so any extra control fails.
        EXPECT_EQ(child, nullptr) << "no more controls than the template has";
        DestroyWindow(dialog);
    }
}

TEST_F(DialogResourcesTest, TheProgressDialogWaitsHiddenUntilShown) {
    // The template has no WS_VISIBLE, so the dialog stays hidden until the program shows it.
    HWND dialog = CreateDialogParamA(hinst, IDD_AMBCHECKPROGDLG, nullptr, QuietDialogProcedure, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsWindowVisible(dialog));
}

// The texts we word ourselves must fit where they stand: inside their control,
// and inside the dialog, which the upload check box's field overhangs.
struct OwnText {
    LPCSTR dialog;
    int index;          // the control's place in the template
    bool checkBox;      // the box and its gap come before the text
    bool useArial8;     // the name dialog sets this font on its check box
};

TEST_F(DialogResourcesTest, OurOwnTextsFitTheirPlaces) {
    initfonts();
    // Indexes 1 and 2 are the version dialog's statics with nullptr text, and 3 is the name
    // dialog's check box.
    const OwnText texts[] = {
        {MAKEINTRESOURCEA(IDD_VERSION), 1, false, false},
        {MAKEINTRESOURCEA(IDD_VERSION), 2, false, false},
        {MAKEINTRESOURCEA(IDD_INPUTNAME), 3, true, true},
    };
    // Taken off a check box's room before comparing it with the text's width.
    const int boxAndGap = 17;
    for (const OwnText& own : texts) {
        HWND dialog = CreateDialogParamA(hinst, own.dialog, nullptr, QuietDialogProcedure, 0);
        ASSERT_NE(dialog, nullptr);
        HWND control = GetWindow(dialog, GW_CHILD);
        // Walks the children in creation order to the control at own.index.
        for (int i = 0; i < own.index; ++i) control = GetWindow(control, GW_HWNDNEXT);
        ASSERT_NE(control, nullptr);
        std::string text = TextOf(control);
        SCOPED_TRACE(text);
        // At least ten characters, so an empty text cannot pass the fit check just by being short.
        EXPECT_GE(text.size(), 10u) << "says something";

        // WM_GETFONT gives the dialog's font; the name dialog's check box is measured in Arial8
        // instead.
        HFONT font = own.useArial8 ? Arial8 : HFONT(SendMessageA(dialog, WM_GETFONT, 0, 0));
        HDC dc = GetDC(control);
        // The previous font is put back before the DC is released.
        HGDIOBJ previous = SelectObject(dc, font);
        SIZE extent{};
        ASSERT_TRUE(GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &extent));
        SelectObject(dc, previous);
        ReleaseDC(control, dc);

        RECT field{}, client{};
        GetWindowRect(control, &field);
        POINT origin{0, 0};
        ClientToScreen(dialog, &origin);
        GetClientRect(dialog, &client);
        // Room is the control's width or the span from its left edge to the dialog's client right
        // edge, whichever is less; origin turns the screen-space field into client terms. The
        // check box at x 10 and 110 wide in a 100-wide dialog is held by the client edge.
        int room = std::min<int>(field.right - field.left, client.right - (field.left - origin.x));
        if (own.checkBox) room -= boxAndGap;
        EXPECT_LE(extent.cx, room);
        DestroyWindow(dialog);
    }
}

}  // namespace

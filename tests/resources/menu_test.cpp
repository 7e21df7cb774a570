// Menu 100 as the window layer loads it: the two popups with every item, id,
// text and separator in order, nothing checked until the program checks it.
#include <string>
#include <vector>

#include "tests/resources/headless_fixture.h"

namespace {

struct Item {
    const char* text;  // nullptr: a separator
    int id;
};

struct Popup {
    const char* title;
    std::vector<Item> items;
};

// Popups and items are in menu position order; the tests index them by position.
const Popup kMenu[] = {
    {"&Game",
     {
         {"&New\tF2", 200},
         {nullptr, 0},
         {"&Beginner", 201},
         {"&Intermediate", 202},
         {"&Expert", 203},
         {nullptr, 0},
         {"&Marks (?)\tF9", 206},
         {"&Swap Buttons", 207},
         {"Exact Time", 215},
         {nullptr, 0},
         {"Best &Times...\tF12", 210},
         {nullptr, 0},
         {"E&xit", 209},
     }},
    {"&Help",
     {
         {"&Help Contents\tF1", 211},
         {nullptr, 0},
         {"&Pixelsifter Web Site", 212},
         {"&Brackwater Games Web Site", 214},
         {nullptr, 0},
         {"&Version Information", 213},
     }},
};

// Reads by position into a zeroed buffer, so a failing call gives an empty string; longer texts
// are cut at 127 characters.
std::string MenuString(HMENU menu, UINT position) {
    char text[128] = {};
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

using MenuTest = HeadlessTest;

TEST_F(MenuTest, TheBarHasGameAndHelp) {
    // Loaded fresh in each test, so check marks set in one test do not reach another.
    HMENU menu = LoadMenuA(hinst, MAKEINTRESOURCEA(IDM_MAINMENU));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    for (int position = 0; position < 2; ++position) {
        EXPECT_EQ(MenuString(menu, position), kMenu[position].title);
        EXPECT_NE(GetMenuState(menu, position, MF_BYPOSITION) & MF_POPUP, 0u);
        // A popup item has no command id, so GetMenuItemID gives -1.
        EXPECT_EQ(GetMenuItemID(menu, position), UINT(-1));
    }
}

TEST_F(MenuTest, EveryPopupHasItsItemsInOrder) {
    HMENU menu = LoadMenuA(hinst, MAKEINTRESOURCEA(IDM_MAINMENU));
    ASSERT_NE(menu, nullptr);
    for (int p = 0; p < 2; ++p) {
        const Popup& expected = kMenu[p];
        HMENU popup = GetSubMenu(menu, p);
        ASSERT_NE(popup, nullptr) << expected.title;
        // Asserted so that indexing expected.items stays within what the popup holds.
        ASSERT_EQ(GetMenuItemCount(popup), int(expected.items.size())) << expected.title;
        for (size_t i = 0; i < expected.items.size(); ++i) {
            const Item& item = expected.items[i];
            SCOPED_TRACE(testing::Message() << expected.title << " item " << i);
            UINT state = GetMenuState(popup, UINT(i), MF_BYPOSITION);
            // Checked state comes only from the program, so a fresh load has none.
            EXPECT_EQ(state & MF_CHECKED, 0u);
            if (item.text == nullptr) {
                // A separator has no text or id to compare, so only its flag is checked.
                EXPECT_NE(state & MF_SEPARATOR, 0u);
                continue;
            }
            // A command item is neither separator nor popup.
            EXPECT_EQ(state & (MF_SEPARATOR | MF_POPUP), 0u);
            EXPECT_EQ(GetMenuItemID(popup, int(i)), UINT(item.id));
            EXPECT_EQ(MenuString(popup, UINT(i)), item.text);
        }
    }
}

TEST_F(MenuTest, ItemsAreFoundByCommandForCheckMarks) {
    // The program sets every check mark by command id on the whole menu.
    HMENU menu = LoadMenuA(hinst, MAKEINTRESOURCEA(IDM_MAINMENU));
    for (int id : {CMD_BEGINNER, CMD_INTERMEDIATE, CMD_EXPERT, CMD_MARKS, CMD_SWAPBUTTONS, CMD_EXACTTIME}) {
        SCOPED_TRACE(id);
        // CheckMenuItem gives -1 only when no item has this id; MF_BYCOMMAND searches the popups
        // as well.
        EXPECT_NE(CheckMenuItem(menu, id, MF_BYCOMMAND | MF_CHECKED), DWORD(-1));
        EXPECT_NE(GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED, 0u);
    }
    // The grid and colour toggles have commands but no items.
    EXPECT_EQ(CheckMenuItem(menu, CMD_THICKGRID, MF_BYCOMMAND | MF_CHECKED), DWORD(-1));
    EXPECT_EQ(CheckMenuItem(menu, CMD_COLOURBLANKS, MF_BYCOMMAND | MF_CHECKED), DWORD(-1));
}

}  // namespace

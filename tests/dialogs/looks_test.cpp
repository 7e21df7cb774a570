// Every dialog as a player sees it: each text fits the part of its control that
// shows inside the dialog, in width and in height. With the environment variable
// PIXELSIFTER_DIALOG_PICTURES naming a directory, each dialog is also saved there
// as a PNG, to be looked at.
#include <cstdlib>
#include <cstring>

#include "puzzle/board.h"
#include "puzzle/progressdialog.h"
#include "puzzle/repair.h"
#include "records/besttimes.h"
#include "resources/resources.h"
#include "tests/dialogs/fixture.h"
#include "ui/windows.h"

namespace {

void savepicture(HWND window, const char* name) {
    const char* directory = std::getenv("PIXELSIFTER_DIALOG_PICTURES");
    if (directory == nullptr || directory[0] == '\0') return;
    UpdateWindow(window);
    headless::SavePNG(window, std::string(directory) + "/" + name + ".png");
}

bool isclass(HWND hwnd, const char* name) {
    char buffer[32] = "";
    GetClassNameA(hwnd, buffer, sizeof buffer);
    return std::strcmp(buffer, name) == 0;
}

// Room that a control's text needs beside it: the check box's square, a push
// button's frame.
int textleft(HWND control) {
    if (!isclass(control, WC_BUTTONA)) return 0;
    LONG_PTR kind = GetWindowLongPtrA(control, GWL_STYLE) & BS_TYPEMASK;
    return kind == BS_AUTOCHECKBOX || kind == BS_CHECKBOX ? 17 : 4;
}

// The controls whose text does not fit where it shows, as "text: needs W x H,
// has W x H".
std::vector<std::string> clippedtexts(HWND dialog) {
    std::vector<std::string> clipped;
    RECT client = clientrect(dialog);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char text[128] = "";
        GetWindowTextA(child, text, sizeof text);
        if (text[0] == '\0' || isclass(child, PROGRESS_CLASSA) || isclass(child, WC_EDITA)) continue;
        RECT at = placement(child);
        int left = at.left + textleft(child);
        int right = at.right < client.right ? at.right : client.right;
        int bottom = at.bottom < client.bottom ? at.bottom : client.bottom;
        if (isclass(child, WC_BUTTONA) && textleft(child) == 4) right -= 4;

        HDC dc = GetDC(child);
        SelectObject(dc, (HFONT)SendMessageA(child, WM_GETFONT, 0, 0));
        SIZE extent = {0, 0};
        GetTextExtentPoint32A(dc, text, (int)std::strlen(text), &extent);
        ReleaseDC(child, dc);
        if (extent.cx > right - left || extent.cy > bottom - at.top)
            clipped.push_back(std::string(text) + ": needs " + std::to_string(extent.cx) + " x " +
                              std::to_string(extent.cy) + ", has " + std::to_string(right - left) + " x " +
                              std::to_string(bottom - at.top));
    }
    return clipped;
}

using Looks = DialogsTest;

}  // namespace

TEST_F(Looks, TheProgressDialog) {
    std::vector<std::string> clipped = {"<not opened>"};
    RepairProgress seam = repairprogress;
    static std::vector<std::string>* result;
    result = &clipped;
    seam.open = [] {
        repairprogress.open();
        SendDlgItemMessageA(progdlg, IDC_PROGRESSBAR, PBM_SETPOS, 40, 0);
        *result = clippedtexts(progdlg);
        savepicture(progdlg, "progress");
    };
    setrepairprogress(&seam);
    SendMessageA(mainwnd, WM_COMMAND, CMD_NEW, 0);
    EXPECT_EQ(clipped, std::vector<std::string>{});
}

TEST_F(Looks, TheNameDialogAndTheTable) {
    std::vector<std::string> name = {"<not opened>"}, table = {"<not opened>"};
    upload = 1;
    then([&] {
        name = clippedtexts(titled("High Score"));
        savepicture(titled("High Score"), "name");
        headless::Type("Mona");
        headless::Key(VK_RETURN);
    });
    then([] {
        savepicture(titled("Upload time"), "upload");
        headless::Key(VK_ESCAPE);
    });
    then([&] {
        table = clippedtexts(titled("High Scores"));
        savepicture(titled("High Scores"), "table");
        press(titled("High Scores"), IDOK);
    });
    winafter(123000);
    EXPECT_EQ(name, std::vector<std::string>{});
    EXPECT_EQ(table, std::vector<std::string>{});
}

TEST_F(Looks, TheVersionBox) {
    std::vector<std::string> clipped = {"<not opened>"};
    then([&] {
        clipped = clippedtexts(titled("Version Information"));
        savepicture(titled("Version Information"), "version");
        headless::Key(VK_RETURN);
    });
    SendMessageA(mainwnd, WM_COMMAND, CMD_VERSION, 0);
    EXPECT_EQ(clipped, std::vector<std::string>{});
}

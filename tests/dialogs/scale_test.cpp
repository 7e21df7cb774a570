// The game on a high-density screen: at scale 2 and 3 every window is the 1x
// picture enlarged by pixel replication, except inside the boxes where text
// stands, where the text is drawn from the larger font instead of enlarged; and
// input given in device pixels acts on what the player sees under the pointer.
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/core/menus.h"
#include "puzzle/board.h"
#include "puzzle/progressdialog.h"
#include "puzzle/repair.h"
#include "resources/resources.h"
#include "tests/dialogs/fixture.h"
#include "tests/platform/scale_compare.h"
#include "ui/windows.h"

namespace {

using scaletest::Shot;
using scaletest::enlarged;
using scaletest::shoot;

void save(const Shot& shot, const std::string& name) {
    const char* directory = std::getenv("PIXELSIFTER_SCALE_PICTURES");
    if (directory == nullptr || directory[0] == '\0' || shot.picture.width == 0) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(shot.picture.pixels.data()), shot.picture.width, shot.picture.height, 32,
        shot.picture.width * 4, SDL_PIXELFORMAT_RGB888);
    if (surface == nullptr) return;
    IMG_SavePNG(surface, (std::string(directory) + "/" + name + ".png").c_str());
    SDL_FreeSurface(surface);
}

// A scene: from the started game on its one-empty-cell board, drives the game
// to a window and returns its picture. Modal windows are shot from idle steps.
using Scene = std::function<Shot(DialogsTest&)>;

class Scale : public DialogsTest, public ::testing::WithParamInterface<int> {
protected:
    // The scene in a fresh game at 1x and again at the scale under test.
    void compare(const std::string& name, const Scene& scene) {
        SCOPED_TRACE(name + " at scale " + std::to_string(GetParam()));
        if (scale != 1) restartat(1);
        Shot one = scene(*this);
        restartat(GetParam());
        Shot big = scene(*this);
        save(one, name + "-1x");
        save(big, name + "-" + std::to_string(GetParam()) + "x");
        EXPECT_TRUE(enlarged(one, big, GetParam()));
    }

    void restartat(int s) {
        TearDown();
        scale = s;
        SetUp();
    }

    // Then, once the program waits: shoot the window with this title and close it with a key.
    static void shootthen(Shot* shot, const char* title, WORD key) {
        headless::OnIdle([=] {
            *shot = shoot(titled(title));
            headless::Key(key);
        });
    }

    // A click on the main window's menu bar: the first item, "Game".
    static void opengamemenu() {
        RECT window, client;
        GetWindowRect(mainwnd, &window);
        GetClientRect(mainwnd, &client);
        int bar = (window.bottom - window.top) - client.bottom;
        headless::Click(mainwnd, 8, -bar / 2);
        runpending();
    }

    static HWND openpopup() {
        for (HWND hwnd : headless::TopLevelWindows()) {
            char name[16] = "";
            GetClassNameA(hwnd, name, sizeof name);
            if (IsWindowVisible(hwnd) && std::string(name) == core::MenuPopupClassName()) return hwnd;
        }
        return nullptr;
    }
};

TEST_P(Scale, TheMainWindowAtEachLevel) {
    for (int id : {CMD_BEGINNER, CMD_INTERMEDIATE, CMD_EXPERT}) {
        compare("main-" + std::to_string(id), [id](DialogsTest&) {
            SendMessageA(mainwnd, WM_COMMAND, id, 0);
            runpending();
            return shoot(mainwnd);
        });
    }
}

TEST_P(Scale, TheOpenGameMenu) {
    compare("menu", [](DialogsTest&) {
        opengamemenu();
        HWND popup = openpopup();
        EXPECT_NE(popup, nullptr);
        return popup != nullptr ? shoot(popup) : Shot{};
    });
    compare("menubar", [](DialogsTest&) {
        opengamemenu();
        return shoot(mainwnd);
    });
}

TEST_P(Scale, TheProgressDialog) {
    compare("progress", [](DialogsTest&) {
        static Shot shot;
        shot = Shot{};
        static RepairProgress seam = repairprogress;
        seam.open = [] {
            repairprogress.open();
            SendDlgItemMessageA(progdlg, IDC_PROGRESSBAR, PBM_SETPOS, 40, 0);
            shot = shoot(progdlg);
        };
        setrepairprogress(&seam);
        SendMessageA(mainwnd, WM_COMMAND, CMD_NEW, 0);
        return shot;
    });
}

TEST_P(Scale, TheVersionBox) {
    compare("version", [](DialogsTest&) {
        Shot shot;
        shootthen(&shot, "Version Information", VK_RETURN);
        SendMessageA(mainwnd, WM_COMMAND, CMD_VERSION, 0);
        return shot;
    });
}

TEST_P(Scale, TheBestTimesDialogsAndAMessageBox) {
    for (const char* which : {"High Score", "Upload time", "High Scores", "message"}) {
        compare(which, [which](DialogsTest& test) {
            Shot shot;
            showhundredths = 1;  // the exact time comes first, in a message box
            upload = 1;
            headless::OnIdle([&, which] {
                HWND box = GetActiveWindow();
                if (std::string(which) == "message") shot = shoot(box);
                headless::Key(VK_RETURN);
            });
            headless::OnIdle([&, which] {
                if (std::string(which) == "High Score") shot = shoot(titled("High Score"));
                headless::Type("Mona");
                headless::Key(VK_RETURN);
            });
            headless::OnIdle([&, which] {
                if (std::string(which) == "Upload time") shot = shoot(titled("Upload time"));
                headless::Key(VK_ESCAPE);
            });
            headless::OnIdle([&, which] {
                if (std::string(which) == "High Scores") shot = shoot(titled("High Scores"));
                press(titled("High Scores"), IDOK);
            });
            headless::SetTicks(starttime + 123456);
            clickcell(5, 0);
            (void)test;
            return shot;
        });
    }
}

// Input as the desktop reports it on a scaled screen: device pixels of the main
// window's surface (menu bar included).
class ScaledInput : public DialogsTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        scale = GetParam();
        DialogsTest::SetUp();
    }

    // The device pixel at the centre of a rectangle of `hwnd`'s client area, as
    // the player sees it on the enlarged window.
    static POINT devicecentre(HWND hwnd, RECT r) {
        const int s = GetParam();
        POINT corner{r.left, r.top};
        ClientToScreen(hwnd, &corner);
        HWND top = hwnd;
        while (GetWindowLongPtrA(top, GWL_STYLE) & WS_CHILD) top = GetParent(top);
        RECT window;
        GetWindowRect(top, &window);
        int left = (corner.x - window.left) * s, topy = (corner.y - window.top) * s;
        return POINT{left + (r.right - r.left) * s / 2, topy + (r.bottom - r.top) * s / 2};
    }
    static POINT cell(int x, int y) {
        return devicecentre(gamewnd, RECT{x * blocksize, y * blocksize, (x + 1) * blocksize, (y + 1) * blocksize});
    }
    static POINT control(HWND dialog, int id) {
        HWND item = GetDlgItem(dialog, id);
        RECT r;
        GetClientRect(item, &r);
        return devicecentre(item, r);
    }
    static void press(HWND top, POINT at, int button = LEFT) {
        headless::DeviceMouseDown(top, at.x, at.y, button);
        headless::DeviceMouseUp(top, at.x, at.y, button);
    }
};

TEST_P(ScaledInput, APressAtTheCentreOfADoubledCellActsOnThatCell) {
    std::string before = cellstates();
    press(mainwnd, cell(2, 3), RIGHT);
    runpending();
    std::string after = cellstates();
    ASSERT_NE(before, after);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i] != after[i], i == size_t(3 * (xblocks + 1) + 2)) << "character " << i;
    }
}

TEST_P(ScaledInput, ADragAcrossDoubledCellsActsOnEachCellPassed) {
    std::string before = cellstates();
    POINT from = cell(0, 1), middle = cell(1, 1), to = cell(2, 1);
    headless::DeviceMouseDown(mainwnd, from.x, from.y, RIGHT);
    headless::DeviceMouseMove(mainwnd, middle.x, middle.y, MK_RBUTTON);
    headless::DeviceMouseMove(mainwnd, to.x, to.y, MK_RBUTTON);
    headless::DeviceMouseUp(mainwnd, to.x, to.y, RIGHT);
    runpending();
    std::string after = cellstates();
    std::string changed;
    for (size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i] ? 'x' : before[i] == '\n' ? '\n' : '.';
    EXPECT_EQ(changed, "......\nxxx...\n......\n......\n......\n......\n");
}

TEST_P(ScaledInput, AClickOnADoubledMenuItemChoosesIt) {
    const int s = GetParam();
    RECT window, client;
    GetWindowRect(mainwnd, &window);
    GetClientRect(mainwnd, &client);
    int bar = (window.bottom - window.top) - client.bottom;
    press(mainwnd, POINT{10 * s, bar * s / 2});  // "Game"
    runpending();
    HWND popup = nullptr;
    for (HWND hwnd : headless::TopLevelWindows()) {
        char name[16] = "";
        GetClassNameA(hwnd, name, sizeof name);
        if (IsWindowVisible(hwnd) && std::string(name) == core::MenuPopupClassName()) popup = hwnd;
    }
    ASSERT_NE(popup, nullptr);
    // "Marks (?)": below New, a separator, the three levels and a separator.
    int marks = 3 + 17 + 8 + 3 * 17 + 8;
    headless::DeviceMouseMove(popup, 30 * s, (marks + 8) * s);
    press(popup, POINT{30 * s, (marks + 8) * s});
    runpending();
    EXPECT_TRUE(menuchecked(CMD_MARKS));
    EXPECT_EQ(useqmarks, 1);
}

TEST_P(ScaledInput, AClickOnADoubledDialogButtonPressesIt) {
    bool closed = false;
    then([] {
        HWND box = titled("Version Information");
        press(box, control(box, IDOK));
    });
    SendMessageA(mainwnd, WM_COMMAND, CMD_VERSION, 0);
    closed = titled("Version Information") == nullptr;
    EXPECT_TRUE(closed);
}

INSTANTIATE_TEST_SUITE_P(Twice, ScaledInput, ::testing::Values(2, 3), [](const auto& tested) {
    return std::to_string(tested.param) + "x";
});

INSTANTIATE_TEST_SUITE_P(Twice, Scale, ::testing::Values(2, 3), [](const auto& tested) {
    return std::to_string(tested.param) + "x";
});

}  // namespace

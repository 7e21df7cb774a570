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
#include "ui/windows.h"

namespace {

struct Shot {
    headless::Picture picture;
    std::vector<RECT> boxes;  // program pixels of the surface
};

// The window repainted whole, frame and children, and its pixels taken with
// the boxes of the text that repaint drew.
Shot shoot(HWND top) {
    headless::ClearTextBoxes();
    InvalidateRect(top, nullptr, TRUE);
    DrawMenuBar(top);
    UpdateWindow(top);
    Shot shot;
    shot.picture = headless::DevicePicture(top);
    shot.boxes = headless::TextBoxes(top);
    return shot;
}

uint32_t at(const headless::Picture& p, int x, int y) { return p.pixels[size_t(y) * p.width + x]; }

bool inside(const std::vector<RECT>& boxes, int x, int y) {
    for (const RECT& b : boxes) {
        if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) return true;
    }
    return false;
}

// Outside text boxes: the 1x picture replicated. Inside each box with ink:
// something else than the replicated 1x text.
::testing::AssertionResult enlarged(const Shot& one, const Shot& big, int s) {
    if (one.picture.width == 0) return ::testing::AssertionFailure() << "no 1x picture";
    if (big.picture.width != one.picture.width * s || big.picture.height != one.picture.height * s) {
        return ::testing::AssertionFailure() << "the picture is " << big.picture.width << " x " << big.picture.height
                                             << ", not " << s << " times " << one.picture.width << " x "
                                             << one.picture.height;
    }
    if (big.boxes.empty()) return ::testing::AssertionFailure() << "no text was drawn";
    int differing = 0;
    std::string first;
    for (int y = 0; y < big.picture.height; ++y) {
        for (int x = 0; x < big.picture.width; ++x) {
            if (inside(big.boxes, x / s, y / s)) continue;
            if (at(big.picture, x, y) != at(one.picture, x / s, y / s)) {
                if (differing++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    if (differing > 0) {
        return ::testing::AssertionFailure() << differing << " device pixels outside text differ from the enlarged "
                                             << "1x picture, the first at " << first;
    }
    int inked = 0;
    for (const RECT& b : big.boxes) {
        bool ink = false, sharper = false;
        for (int y = b.top; y < b.bottom && !sharper; ++y) {
            for (int x = b.left; x < b.right && !sharper; ++x) {
                if (at(one.picture, x, y) != at(one.picture, b.left, b.top)) ink = true;
                for (int d = 0; d < s * s; ++d) {
                    if (at(big.picture, x * s + d % s, y * s + d / s) != at(one.picture, x, y)) sharper = true;
                }
            }
        }
        if (!ink) continue;
        ++inked;
        if (!sharper) {
            return ::testing::AssertionFailure() << "the text in the box (" << b.left << ", " << b.top << ", "
                                                 << b.right << ", " << b.bottom << ") is the enlarged 1x text";
        }
    }
    if (inked == 0) return ::testing::AssertionFailure() << "no text box shows any text";
    return ::testing::AssertionSuccess();
}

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

INSTANTIATE_TEST_SUITE_P(Twice, Scale, ::testing::Values(2, 3), [](const auto& info) {
    return std::to_string(info.param) + "x";
});

}  // namespace

// web-native-render: the game on the headless backend, driven to one state the
// browser tests also drive the page to, with the windows that show it written
// out as PPM pictures of their device pixels (menu bar and client area, as the
// page's canvases hold them).
//
//   web-native-render --scale S --board FILE --state STATE --out DIR
//
// FILE is a board in the end-to-end hand-over notation (tests/e2e/solutionfile.h)
// that replaces each new board of its size. STATE:
//   level0, level1, level2   F3, F4 or F5, then the main window     -> main.ppm
//   menu                     F3, a press on the bar's first item    -> main.ppm, menu.ppm
//   dialog                   F3, F12 (the best times)               -> main.ppm, dialog.ppm
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/headless.h"
#include "puzzle/progressdialog.h"
#include "resources/resources.h"
#include "tests/e2e/solutionfile.h"
#include "ui/windows.h"

namespace {

std::string outdir;
std::string workdir;

bool writeppm(HWND window, const std::string& name) {
    headless::Picture picture = headless::DevicePicture(window);
    if (picture.width <= 0) return false;
    std::ofstream out(outdir + "/" + name + ".ppm", std::ios::binary);
    out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
    for (uint32_t pixel : picture.pixels) {
        const char rgb[3] = {char((pixel >> 16) & 0xFF), char((pixel >> 8) & 0xFF), char(pixel & 0xFF)};
        out.write(rgb, 3);
    }
    return bool(out);
}

// The first top-level window other than the main window that is on the screen.
HWND otherwindow() {
    for (HWND hwnd : headless::TopLevelWindows()) {
        if (hwnd != mainwnd && IsWindowVisible(hwnd)) return hwnd;
    }
    return nullptr;
}

[[noreturn]] void finish(bool ok, const char* what) {
    if (!ok) std::fprintf(stderr, "web-native-render: %s\n", what);
    std::error_code ignored;
    std::filesystem::remove_all(workdir, ignored);
    std::fflush(stdout);
    _exit(ok ? 0 : 1);
}

void dumpmain() { finish(writeppm(mainwnd, "main"), "cannot write the main window"); }

void dumpwith(const char* name) {
    HWND other = otherwindow();
    if (other == nullptr) finish(false, "no window opened");
    finish(writeppm(mainwnd, "main") && writeppm(other, name), "cannot write the windows");
}

}  // namespace

int main(int argc, char** argv) {
    int scale = 1;
    std::string board, state;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--scale") scale = std::atoi(argv[i + 1]);
        if (option == "--board") board = std::filesystem::absolute(argv[i + 1]).string();
        if (option == "--state") state = argv[i + 1];
        if (option == "--out") outdir = std::filesystem::absolute(argv[i + 1]).string();
    }
    if (board.empty() || state.empty() || outdir.empty() || scale < 1) {
        std::fprintf(stderr, "usage: web-native-render --scale S --board FILE --state STATE --out DIR\n");
        return 2;
    }
    // A working directory of its own: no settings or best times of earlier runs.
    std::string work = (std::filesystem::temp_directory_path() / "pixelsifter-render-XXXXXX").string();
    if (mkdtemp(work.data()) == nullptr || chdir(work.c_str()) != 0) return 1;
    workdir = work;
    setenv("PIXELSIFTER_BOARD_FILE", board.c_str(), 1);
    newboardmade = readboardfortests;

    headless::Options options;
    options.scale = scale;
    HINSTANCE instance = headless::Start(&programresources, options);

    int level = state.size() == 6 && state.rfind("level", 0) == 0 ? state[5] - '0' : 0;
    headless::OnIdle([level] { headless::Key(static_cast<WORD>(VK_F3 + level)); });
    if (state == "menu") {
        headless::OnIdle([scale] {
            headless::DeviceMouseDown(mainwnd, 12 * scale, 10 * scale);
            headless::DeviceMouseUp(mainwnd, 12 * scale, 10 * scale);
        });
        headless::OnIdle([] { dumpwith("menu"); });
    } else if (state == "dialog") {
        headless::OnIdle([] { headless::Key(VK_F12); });
        headless::OnIdle([] { dumpwith("dialog"); });
    } else {
        headless::OnIdle(dumpmain);
    }
    WinMain(instance, nullptr, (LPSTR) "", SW_SHOW);
    finish(false, "the game ended before the state was reached");
}

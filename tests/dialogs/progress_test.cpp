// The progress dialog of a new board's repair, seen from inside the repair: shown
// for every new game, its bar moved and painted at once, Cancel stopping the
// repair, the close command only hiding it, and no key acting inside it.
#include <cstring>
#include <functional>

#include "puzzle/board.h"
#include "puzzle/progressdialog.h"
#include "puzzle/repair.h"
#include "resources/resources.h"
#include "tests/dialogs/fixture.h"
#include "ui/graphics.h"
#include "ui/windows.h"

namespace {

// Watches the repair through its seam, around the game's own dialog.
struct Watch {
    // opens counts calls to open. depth is how many opens are not yet closed, and deepest is the
    // most depth ever reached, so 1 means no repair opened inside another.
    int opens = 0;
    int depth = 0;
    int deepest = 0;
    int dispatches = 0;
    std::vector<int> barpositions;  // read back from the bar after each move
    std::vector<int> requested;     // what the repair asked for
    std::function<void()> afteropen;
    std::function<void(int)> aftersetbar;
    std::function<void()> afterdispatch;  // after each dispatched step
};
// The seam's functions carry no state, so what they record is kept in this global, which SetUp
// resets for each test.
Watch watch;

// Each watch function calls the game's own step first and its hook after, so hooks see the dialog
// as the repair left it.
void watchopen() {
    watch.opens++;
    if (++watch.depth > watch.deepest) watch.deepest = watch.depth;
    repairprogress.open();
    if (watch.afteropen) watch.afteropen();
}
void watchsetbar(int position) {
    watch.requested.push_back(position);
    repairprogress.setbar(position);
    // The bar is read back only when the dialog exists. Without one, barpositions stays empty
    // while requested still grows.
    if (IsWindow(progdlg))
        watch.barpositions.push_back((int)SendDlgItemMessageA(progdlg, IDC_PROGRESSBAR, PBM_GETPOS, 0, 0));
    if (watch.aftersetbar) watch.aftersetbar(position);
}
void watchdispatch() {
    watch.dispatches++;
    repairprogress.dispatchone();
    if (watch.afterdispatch) watch.afterdispatch();
}
void watchclose() {
    watch.depth--;
    repairprogress.close();
}
// The functions are listed in the order of RepairProgress's fields: open, setbar, dispatch, close.
const RepairProgress watcher = {watchopen, watchsetbar, watchdispatch, watchclose};

class ProgressDialog : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        // Reset because watch is global and would otherwise keep the last test's counts and hooks.
        watch = Watch();
        setrepairprogress(&watcher);
    }
    void newgame() { SendMessageA(mainwnd, WM_COMMAND, CMD_NEW, 0); }
    // Runs `action` once, at the first step of the repair.
    void atfirststep(std::function<void()> action) {
        // done is captured by value in a mutable lambda, so each atfirststep call has its own
        // once-only flag.
        watch.afterdispatch = [action, done = false]() mutable {
            if (done) return;
            done = true;
            action();
        };
    }
    // Counts the cells whose realblock value is 1 over the current board's size.
    static int countmines() {
        int count = 0;
        for (int x = 0; x < xblocks; x++)
            for (int y = 0; y < yblocks; y++) count += realblock[x][y] == 1;
        return count;
    }
};

std::string childtext(HWND dialog, const char* classname) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[32] = "", text[64] = "";
        GetClassNameA(child, name, sizeof name);
        if (std::strcmp(name, classname) != 0) continue;
        GetWindowTextA(child, text, sizeof text);
        return text;
    }
    return "<none>";
}

RECT windowrect(HWND hwnd) {
    RECT r = {0, 0, 0, 0};
    GetWindowRect(hwnd, &r);
    return r;
}

}  // namespace

TEST_F(ProgressDialog, StandsOnTheScreenWhileANewBoardIsRepaired) {
    HWND dialog = nullptr;
    bool visible = false;
    HWND owner = mainwnd;
    LONG_PTR style = 0;
    std::string text, button;
    RECT bar = {0, 0, 0, 0}, frame = {0, 0, 0, 0};
    LONG_PTR barstyle = 0;
    // Read at open, because the dialog is destroyed by the time newgame returns.
    watch.afteropen = [&] {
        dialog = progdlg;
        visible = IsWindowVisible(progdlg) != FALSE;
        owner = GetWindow(progdlg, GW_OWNER);
        style = GetWindowLongPtrA(progdlg, GWL_STYLE);
        text = childtext(progdlg, WC_STATICA);
        button = itemtext(progdlg, 1);
        HWND progress = GetDlgItem(progdlg, IDC_PROGRESSBAR);
        bar = placement(progress);
        barstyle = GetWindowLongPtrA(progress, GWL_STYLE);
        frame = windowrect(progdlg);
    };
    newgame();

    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(visible);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(style & WS_CAPTION, 0) << "no title bar, so no close box";
    EXPECT_EQ(text, "Checking for ambiguities...");
    EXPECT_EQ(button, "Cancel");
    // The bar sits 25 pixels from the left, 50 from the top, and is 255 wide by 20 high in client
    // coordinates.
    EXPECT_EQ(bar.left, 25);
    EXPECT_EQ(bar.top, 50);
    EXPECT_EQ(widthof(bar), 255);
    EXPECT_EQ(heightof(bar), 20);
    EXPECT_TRUE(barstyle & PBS_SMOOTH);
    // Centred on the 1280 x 1024 screen, since it has no owner.
    EXPECT_NEAR((frame.left + frame.right) / 2, 640, 1);
    EXPECT_NEAR((frame.top + frame.bottom) / 2, 512, 1);

    EXPECT_FALSE(IsWindow(dialog)) << "closed when the repair ends";
    EXPECT_EQ(watch.opens, 1);
    EXPECT_TRUE(playing);
}

TEST_F(ProgressDialog, TheBarFollowsABoardWithoutRepairs) {
    // A 100 x 100 array, the shape fixambiguities takes; only the first 6 x 6 cells are used.
    int board[100][100];
    std::memset(board, 0, sizeof board);  // no mines: nothing to repair
    // False means the repair changed nothing on a board with no mines.
    EXPECT_FALSE(fixambiguities(6, 6, board));

    const std::vector<int> expected = {0,  18, 36, 54, 72, 90,  // 1 x 1 rectangles: 90 per cent
                                       90, 90, 91, 92, 93, 94,  // 1 x 2: 4
                                       94, 95, 96, 97, 98,      // 2 x 1: 4
                                       98, 98, 99, 99, 100};    // 2 x 2: 2
    // The lists of requested and read-back positions must match, so each position asked for
    // reaches the bar unchanged.
    EXPECT_EQ(watch.requested, expected);
    EXPECT_EQ(watch.barpositions, expected) << "what the bar holds after each move";
}

TEST_F(ProgressDialog, TheBarIsPaintedAtOnce) {
    int board[100][100];
    std::memset(board, 0, sizeof board);
    // The bar's track lies inside a two-pixel frame. Its middle row is read right
    // after the repair moved it to 90, with no message loop running in between.
    const int track = 255 - 4;
    // With a 251-pixel track, 90 per cent ends at 2 + 251 * 90 / 100 = 2 + 225 = 227. The samples
    // at 225 and 229 fall on either side of that edge, and the last is at 251.
    const int end = 2 + track * 90 / 100;
    COLORREF start = 0, beforeend = 0, pastend = 0, last = 0;
    bool seen = false;
    watch.aftersetbar = [&](int position) {
        // Position 90 is requested three times in a row, and only the first is sampled.
        if (position != 90 || seen) return;
        seen = true;
        HWND bar = GetDlgItem(progdlg, IDC_PROGRESSBAR);
        start = headless::Pixel(bar, 3, 10);
        beforeend = headless::Pixel(bar, end - 2, 10);
        pastend = headless::Pixel(bar, end + 2, 10);
        last = headless::Pixel(bar, 2 + track - 2, 10);
    };
    fixambiguities(6, 6, board);

    ASSERT_TRUE(seen);
    EXPECT_EQ(beforeend, start) << "filled up to 90 per cent";
    EXPECT_NE(pastend, start);
    EXPECT_EQ(pastend, last) << "empty from there on";
}

TEST_F(ProgressDialog, CancelStopsTheRepairAndTheGameStarts) {
    HWND dialog = nullptr;
    bool goneatonce = false;
    int board[100][100];
    // The first dispatch presses Cancel, then swaps in a hook that snapshots the board at the
    // first later dispatch where cancel is set.
    atfirststep([&] {
        dialog = progdlg;
        press(progdlg, 1);
        watch.afterdispatch = [&] {
            if (!cancel || goneatonce) return;
            // The dialog must already be gone at that first dispatch after the click.
            goneatonce = !IsWindow(dialog);
            std::memcpy(board, realblock, sizeof board);
            // Whatever the repair does from here on must leave the board alone.
            watch.afterdispatch = [] {};
        };
    });
    newgame();

    EXPECT_EQ(cancel, 1);
    EXPECT_TRUE(goneatonce) << "the dialog goes with the click";
    EXPECT_EQ(std::memcmp(board, realblock, sizeof board), 0) << "no change after Cancel";
    EXPECT_TRUE(playing);
    EXPECT_TRUE(IsWindow(gamewnd));
    // The new board's mine count and the counter must agree after the cancelled repair.
    EXPECT_EQ(countmines(), 27);
    EXPECT_EQ(minesleft, 27);
}

TEST_F(ProgressDialog, TheCloseCommandClosesItWithoutCancelling) {
    HWND dialog = nullptr;
    int dispatchesafterclose = -1;
    atfirststep([&] {
        dialog = progdlg;
        // Posted, not sent, so the close arrives through the repair's own dispatching as a real
        // one would.
        PostMessageA(progdlg, WM_SYSCOMMAND, SC_CLOSE, 0);
        watch.afterdispatch = [&] {
            // Starts at -1, so a count above 0 needs at least two dispatches after the dialog is
            // gone.
            if (!IsWindow(dialog)) dispatchesafterclose++;
        };
    });
    newgame();

    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(cancel, 0);
    EXPECT_GT(dispatchesafterclose, 0) << "the repair ran on without its dialog";
    ASSERT_FALSE(watch.requested.empty());
    EXPECT_EQ(watch.requested.back(), 100) << "to its normal end";
    EXPECT_TRUE(playing);
}

TEST_F(ProgressDialog, ASecondNewGameOpensAFreshDialog) {
    HWND first = nullptr, second = nullptr;
    int cancelatopen = -1;
    atfirststep([&] {
        first = progdlg;
        press(progdlg, 1);
    });
    newgame();
    ASSERT_EQ(cancel, 1);

    // Cleared so the checks below see only the second game's requests.
    watch.requested.clear();
    // The first game's hook is removed so the second repair is not cancelled.
    watch.afterdispatch = nullptr;
    watch.afteropen = [&] {
        second = progdlg;
        cancelatopen = cancel;
    };
    newgame();

    EXPECT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(cancelatopen, 0) << "an earlier Cancel does not carry over";
    EXPECT_EQ(cancel, 0);
    ASSERT_FALSE(watch.requested.empty());
    EXPECT_EQ(watch.requested.back(), 100);
    EXPECT_FALSE(IsWindow(second));
}

struct RepairKey {
    const char* label;
    WORD key;
};
void PrintTo(const RepairKey& c, std::ostream* os) { *os << c.label; }

class KeysDuringRepair : public ProgressDialog, public ::testing::WithParamInterface<RepairKey> {};

TEST_P(KeysDuringRepair, DoNothingInsideIt) {
    // Each key goes in at the repair's first step, while its dialog is up.
    atfirststep([] { headless::Key(GetParam().key); });
    newgame();
    run();

    // Depth 1 means the key opened no repair inside the running one.
    EXPECT_EQ(watch.deepest, 1) << "no repair inside the repair";
    EXPECT_EQ(watch.opens, 1) << "the key started no game";
    EXPECT_EQ(cancel, 0) << "no dialog key pressed Cancel";
    EXPECT_EQ(watch.requested.back(), 100);
    EXPECT_TRUE(playing);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeysDuringRepair,
    ::testing::Values(RepairKey{"F2", VK_F2}, RepairKey{"Enter", VK_RETURN}, RepairKey{"Escape", VK_ESCAPE},
                      RepairKey{"Space", VK_SPACE}),
    [](const ::testing::TestParamInfo<RepairKey>& tested) { return tested.param.label; });

TEST_F(ProgressDialog, WithoutItsDialogTheRepairStillRuns) {
    int board[100][100];
    std::memset(board, 0, sizeof board);
    HINSTANCE saved = hinst;
    hinst = nullptr;  // no resources: the template cannot be found
    // Cleared so that the check after the repair shows that this repair made no dialog.
    progdlg = nullptr;
    EXPECT_FALSE(fixambiguities(6, 6, board));
    // Restored before the checks, so later code finds its resources.
    hinst = saved;
    EXPECT_EQ(progdlg, nullptr);
    EXPECT_TRUE(watch.barpositions.empty());
    EXPECT_EQ(watch.requested.back(), 100);
}

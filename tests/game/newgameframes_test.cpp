// A new game goes on the screen whole: from the key that asks for it to the
// new board, the screen shows the old game or the new one, never the white
// client area between them, a strip half laid out, or a window resized before
// its new contents are there. The repair's progress dialog dispatches events
// while the board is being made, which presents whatever is due.
#include "tests/game/fixture.h"

#include "puzzle/board.h"
#include "ui/windows.h"

namespace {

bool same(const headless::Picture& a, const headless::Picture& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// How many pixels of `frame` are white where `whole` is not: a cleared area.
int whitened(const headless::Picture& frame, const headless::Picture& whole) {
    if (frame.width != whole.width || frame.height != whole.height) return -1;
    int n = 0;
    for (size_t i = 0; i < frame.pixels.size(); i++) {
        if ((frame.pixels[i] & 0xFFFFFF) == 0xFFFFFF && (whole.pixels[i] & 0xFFFFFF) != 0xFFFFFF) n++;
    }
    return n;
}

struct NewGameKey {
    const char* label;
    WORD key;
};

class NewGameFrames : public GameTest {};

TEST_F(NewGameFrames, EveryFrameShowsTheOldGameOrTheNewOneWhole) {
    start();
    const NewGameKey keys[] = {
        {"F2 on Beginner", VK_F2}, {"F5 (larger)", VK_F5}, {"F2 on Expert", VK_F2},
        {"F4 (smaller)", VK_F4},   {"F3", VK_F3},          {"F2 on Beginner again", VK_F2},
    };
    for (const NewGameKey& k : keys) {
        headless::Picture before = headless::DevicePicture(mainwnd);
        headless::RecordFrames(mainwnd);
        headless::Key(k.key);
        run();
        headless::Picture after = headless::DevicePicture(mainwnd);
        std::vector<headless::Picture> frames = headless::RecordedFrames();
        ASSERT_FALSE(frames.empty()) << k.label << ": the new game never reached the screen";
        EXPECT_TRUE(same(frames.back(), after)) << k.label << ": the screen does not end on the new game";
        for (size_t i = 0; i < frames.size(); i++) {
            EXPECT_TRUE(same(frames[i], before) || same(frames[i], after))
                << k.label << ": frame " << i + 1 << " of " << frames.size() << " (" << frames[i].width << " x "
                << frames[i].height << ") is neither game; white where the new game is not: "
                << whitened(frames[i], after);
        }
    }
}

}  // namespace

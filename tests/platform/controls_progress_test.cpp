// The progress bar and the static text.
#include <cstdlib>

#include "controls_fixture.h"

namespace controlstest {
namespace {

class Progress : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        host = MakeHost();
        // A smooth bar, 255 x 20, at (25, 50) with id 801; Settle paints it before any pixel is
        // read.
        bar = MakeControl(PROGRESS_CLASSA, "Check Progress", PBS_SMOOTH, 25, 50, 255, 20, 801, host);
        Settle();
    }
    // The filled part of the bar along its middle row.
    int Filled() { return CountColour(bar, RECT{0, 10, 255, 11}, kBar); }
    HWND host = nullptr;
    HWND bar = nullptr;
};

// The bar runs inside a one-pixel sunken frame and a pixel of face colour: 251
// pixels of track for a 255-pixel control.
constexpr int kTrack = 255 - 4;

struct Position {
    // The position sent with PBM_SETPOS, and the position PBM_GETPOS must report afterwards under
    // the range 0 to 100.
    int asked;
    int kept;
};
// Named in test listings by the position asked for, not as a dump of its bytes.
void PrintTo(const Position& c, std::ostream* os) { *os << "Asked" << (c.asked < 0 ? "Minus" : "") << std::abs(c.asked); }

class ProgressPositions : public Progress, public ::testing::WithParamInterface<Position> {};

TEST_P(ProgressPositions, ClampToTheRangeAndFillInProportion) {
    SendMessageA(bar, PBM_SETPOS, (WPARAM)GetParam().asked, 0);
    Settle();
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), GetParam().kept);
    // The expected fill uses integer division: 37 gives 37 * 251 / 100 = 92 pixels.
    EXPECT_EQ(Filled(), GetParam().kept * kTrack / 100);
}

// 150 is clamped to 100 and -5 to 0.
INSTANTIATE_TEST_SUITE_P(Table, ProgressPositions,
                         ::testing::Values(Position{0, 0}, Position{1, 1}, Position{37, 37}, Position{99, 99},
                                           Position{100, 100}, Position{150, 100}, Position{-5, 0}));

TEST_F(Progress, FillStartsAtTheLeftOfTheTrackAndIsOneSolidRun) {
    SendMessageA(bar, PBM_SETPOS, 50, 0);
    Settle();
    // Scanning from 1 to 254 by 1 to 19 leaves out the outer frame row and column.
    RECT ink = InkBox(bar, RECT{1, 1, 254, 19}, kFace);
    EXPECT_EQ(ink.left, 2);
    EXPECT_EQ(ink.top, 2);
    EXPECT_EQ(ink.bottom, 18);
    // At 50, the fill runs from 2 to 2 + 12550 / 100 = 127.
    EXPECT_EQ(ink.right, 2 + 50 * kTrack / 100);
    // The ink box must be filled entirely with the bar colour, with no gaps.
    EXPECT_EQ(CountColour(bar, ink, kBar), (ink.right - ink.left) * (ink.bottom - ink.top));
}

TEST_F(Progress, FrameIsSunken) {
    // The top-left pixel is shadow and the bottom-right one white, which gives the sunken look;
    // (1, 1) is the ring of face colour inside the frame.
    EXPECT_EQ(headless::Pixel(bar, 0, 0), kShadow);
    EXPECT_EQ(headless::Pixel(bar, 254, 19), kWhite);
    EXPECT_EQ(headless::Pixel(bar, 1, 1), kFace);
    EXPECT_EQ(Filled(), 0) << "a new bar stands at 0";
}

TEST_F(Progress, SetPosAndDeltaPosReturnThePreviousPosition) {
    EXPECT_EQ(SendMessageA(bar, PBM_SETPOS, 30, 0), 0);
    EXPECT_EQ(SendMessageA(bar, PBM_SETPOS, 40, 0), 30);
    // 40 + 70 is 110, which is clamped to 100; the message still returns the old 40.
    EXPECT_EQ(SendMessageA(bar, PBM_DELTAPOS, 70, 0), 40);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 100);
    // -500 is passed through WPARAM and read back as a signed step, so 100 - 500 is clamped to 0.
    EXPECT_EQ(SendMessageA(bar, PBM_DELTAPOS, (WPARAM)-500, 0), 100);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 0);
}

TEST_F(Progress, NewRangeClampsThePositionAndScalesTheFill) {
    SendMessageA(bar, PBM_SETPOS, 80, 0);
    // The old range comes back packed as MAKELONG(low, high), and the position 80 is clamped into
    // the new range at 20.
    EXPECT_EQ(SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(10, 20)), MAKELONG(0, 100));
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 20);
    SendMessageA(bar, PBM_SETPOS, 15, 0);
    Settle();
    // 15 lies 5 steps into the 10 steps from 10 to 20, so the fill is 5 * 251 / 10 = 125 pixels.
    EXPECT_EQ(Filled(), 5 * kTrack / 10);
    EXPECT_EQ(SendMessageA(bar, PBM_SETPOS, 5, 0), 15);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 10);
}

TEST_F(Progress, UpsideDownRangeIsRefused) {
    // A low bound above the high one is refused with 0, and the range stays 0 to 100, so 100 is
    // still accepted.
    EXPECT_EQ(SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(50, 10)), 0);
    SendMessageA(bar, PBM_SETPOS, 100, 0);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 100);
}

TEST_F(Progress, EmptyRangeShowsAnEmptyBar) {
    // Equal bounds: any position is clamped to 5, and nothing is filled.
    SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(5, 5));
    SendMessageA(bar, PBM_SETPOS, 9, 0);
    Settle();
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 5);
    EXPECT_EQ(Filled(), 0);
}

TEST_F(Progress, BlockBarFillsInBlocksUpToTheSameEnd) {
    // Without PBS_SMOOTH the bar is drawn in blocks.
    HWND blocks = MakeControl(PROGRESS_CLASSA, "", 0, 25, 100, 255, 20, 802, host);
    SendMessageA(blocks, PBM_SETPOS, 50, 0);
    Settle();
    RECT ink = InkBox(blocks, RECT{1, 1, 254, 19}, kFace);
    EXPECT_EQ(ink.left, 2);
    EXPECT_LE(ink.right, 2 + 50 * kTrack / 100);
    int filled = CountColour(blocks, RECT{0, 10, 255, 11}, kBar);
    EXPECT_GT(filled, 0);
    // Counting fewer bar pixels on the middle row than the ink spans shows the gaps between
    // blocks.
    EXPECT_LT(filled, ink.right - ink.left) << "gaps between the blocks";
}

class Statics : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Only the host is shared; each test creates its own labels.
        host = MakeHost();
    }
    HWND host = nullptr;
};

TEST_F(Statics, LeftAndCentredTextSitWhereTheyShould) {
    HWND left = MakeControl(WC_STATICA, "Beginner:", SS_LEFT, 10, 10, 200, 20, 1, host);
    HWND centred = MakeControl(WC_STATICA, "Beginner:", SS_CENTER, 10, 40, 200, 20, 2, host);
    Settle();
    RECT all = {0, 0, 200, 20};
    RECT leftInk = InkBox(left, all, kFace);
    RECT centredInk = InkBox(centred, all, kFace);
    ASSERT_LT(leftInk.left, leftInk.right);
    EXPECT_LE(leftInk.left, 2);
    EXPECT_LE(leftInk.top, 4) << "text sits at the top";
    // The left and right margins of the centred text may differ by up to 2 pixels.
    EXPECT_LE(std::abs(centredInk.left - (200 - centredInk.right)), 2);
    // Equal ink widths show that both labels draw the same text.
    EXPECT_EQ(centredInk.right - centredInk.left, leftInk.right - leftInk.left);
}

TEST_F(Statics, TextWiderThanTheControlBreaksAtSpaces) {
    HWND narrow = MakeControl(WC_STATICA, "Pixelsifter was written for you", SS_LEFT, 10, 10, 90, 60, 1, host);
    HWND oneLine = MakeControl(WC_STATICA, "Pixelsifter", SS_LEFT, 10, 80, 90, 60, 2, host);
    Settle();
    RECT all = {0, 0, 90, 60};
    RECT wrapped = InkBox(narrow, all, kFace);
    RECT single = InkBox(oneLine, all, kFace);
    EXPECT_LE(wrapped.right, 90);
    // A height more than twice that of one line means the text was broken into at least three
    // lines.
    EXPECT_GT(wrapped.bottom - wrapped.top, 2 * (single.bottom - single.top)) << "three lines or more";
    EXPECT_EQ(wrapped.top, single.top);
}

TEST_F(Statics, SetTextRepaints) {
    HWND label = MakeControl(WC_STATICA, "999 Seconds", SS_LEFT, 10, 10, 200, 20, 702, host);
    Settle();
    RECT before = InkBox(label, RECT{0, 0, 200, 20}, kFace);
    SetWindowTextA(label, "7");
    Settle();
    RECT after = InkBox(label, RECT{0, 0, 200, 20}, kFace);
    // The narrower ink after "7" shows that the old, longer text was painted over.
    EXPECT_LT(after.right - after.left, before.right - before.left);
    EXPECT_EQ(TextOf(label), "7");
}

TEST_F(Statics, DisabledTextIsGreyAndEngraved) {
    HWND label = MakeControl(WC_STATICA, "Off", SS_LEFT, 10, 10, 100, 20, 3, host);
    EnableWindow(label, FALSE);
    Settle();
    RECT all = {0, 0, 100, 20};
    // Disabled text is drawn in shadow and white, with no black pixel at all.
    EXPECT_GT(CountColour(label, all, kShadow), 0);
    EXPECT_GT(CountColour(label, all, kWhite), 0);
    EXPECT_EQ(CountColour(label, all, kBlack), 0);
}

}  // namespace
}  // namespace controlstest

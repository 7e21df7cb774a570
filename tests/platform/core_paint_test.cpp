// Invalidation and the paint pass: order, erasing, clipping, what moving and
// hiding windows expose, and reading the pixels back.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#include "core_fixture.h"
#include "platform/core/core.h"

using namespace coretest;

namespace {

// The fixture's classes are expected to erase top-level windows white and children blue; red and
// green come only from PaintsWith handlers.
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 255, 0);

// Makes a window paint its whole update area in one colour.
void PaintsWith(HWND hwnd, COLORREF colour, RECT area = RECT{-1000, -1000, 1000, 1000}) {
    // The lambda captures colour and area by value, so it outlives this call. The default area is
    // wide enough for any window here, so the update area's clipping decides what gets filled.
    Record().handlers[hwnd] = [colour, area](HWND w, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (message != WM_PAINT) return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        // The brush is created and deleted on every paint, so repeated repaints do not pile up
        // brushes.
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &area, brush);
        DeleteObject(brush);
        EndPaint(w, &ps);
        return true;
    };
}

class Painting : public CoreTest {};

// The expected order is depth-first: a window, then its whole subtree, then the next sibling. So
// grandchild comes before sibling.
TEST_F(Painting, ParentsPaintBeforeChildren) {
    HWND top = MakeTop(0, 0, 100, 100);
    HWND child = MakeChild(top, 10, 10, 50, 50);
    HWND grandchild = MakeChild(child, 5, 5, 10, 10);
    HWND sibling = MakeChild(top, 70, 10, 10, 10);
    headless::RunUntilIdle();
    std::vector<HWND> painted;
    for (const Received& r : Record().Only(WM_PAINT)) painted.push_back(r.hwnd);
    EXPECT_EQ(painted, (std::vector<HWND>{top, child, grandchild, sibling}));
}

TEST_F(Painting, InvalidatingAParentRepaintsTheCoveredPartsOfItsChildren) {
    HWND top = MakeTop(0, 0, 100, 100);
    HWND child = MakeChild(top, 10, 10, 50, 50);
    HWND untouched = MakeChild(top, 80, 80, 10, 10);
    headless::RunUntilIdle();
    Record().Clear();
    std::vector<RECT> areas;
    // This replaces the child's handler and captures areas by reference, which stays valid because
    // the loop runs inside the test.
    Record().handlers[child] = [&](HWND w, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (message != WM_PAINT) return false;
        PAINTSTRUCT ps;
        BeginPaint(w, &ps);
        areas.push_back(ps.rcPaint);
        EndPaint(w, &ps);
        return true;
    };
    // In top's coordinates, {0,0,20,30} meets the child (placed at 10,10) only over 10..20 by
    // 10..30. In the child's own coordinates that is {0,0,10,20}, the rectangle expected below.
    RECT r{0, 0, 20, 30};
    InvalidateRect(top, &r, TRUE);
    headless::RunUntilIdle();
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].left, 0);
    EXPECT_EQ(areas[0].top, 0);
    EXPECT_EQ(areas[0].right, 10);
    EXPECT_EQ(areas[0].bottom, 20);
    // untouched sits at (80,80), outside the invalid rectangle, so it gets no WM_PAINT.
    EXPECT_TRUE(Record().MessagesOf(untouched, {WM_PAINT}).empty());
}

TEST_F(Painting, EraseFillsWithTheClassBrushOnlyWhenAsked) {
    HWND top = MakeTop(0, 0, 100, 100);
    HWND child = MakeChild(top, 10, 10, 20, 20);
    headless::RunUntilIdle();
    // Pixel takes the given window's client coordinates: top's (5,5) is outside the child, and
    // (15,15) is child (5,5).
    EXPECT_EQ(headless::Pixel(top, 5, 5), kWhite);
    EXPECT_EQ(headless::Pixel(top, 15, 15), kBlue);
    EXPECT_EQ(headless::Pixel(child, 0, 0), kBlue);
    EXPECT_EQ(headless::Pixel(child, 19, 19), kBlue);
    EXPECT_EQ(headless::Pixel(child, 20, 20), kWhite) << "right and bottom are outside";

    Record().Clear();
    // With FALSE the child repaints without WM_ERASEBKGND; TRUE below adds exactly one.
    InvalidateRect(child, nullptr, FALSE);
    headless::RunUntilIdle();
    EXPECT_TRUE(Record().Only(WM_ERASEBKGND).empty());
    InvalidateRect(child, nullptr, TRUE);
    headless::RunUntilIdle();
    EXPECT_EQ(Record().Only(WM_ERASEBKGND).size(), 1u);
}

TEST_F(Painting, AWindowWithoutBrushShowsWhatItsParentPaintedUnderIt) {
    HWND top = MakeTop(0, 0, 100, 100);
    PaintsWith(top, kRed);
    // The "Bare" class is expected to erase nothing, so the red that top painted under the child
    // shows through.
    HWND bare = MakeChild(top, 10, 10, 30, 30, 0, "Bare");
    headless::RunUntilIdle();
    EXPECT_EQ(headless::Pixel(bare, 3, 3), kRed);

    // Repainting only the bare window leaves the parent's pixels in place.
    Record().Clear();
    // This invalidates only the child and sends no WM_PAINT to top, so the red at (3,3) must
    // survive from the first pass.
    InvalidateRect(bare, nullptr, TRUE);
    headless::RunUntilIdle();
    EXPECT_TRUE(Record().MessagesOf(top, {WM_PAINT}).empty());
    EXPECT_EQ(headless::Pixel(bare, 3, 3), kRed);
}

TEST_F(Painting, ChildDrawingIsClippedToItsClientAreaAndItsAncestors) {
    HWND top = MakeTop(0, 0, 100, 100);
    HWND child = MakeChild(top, 10, 10, 30, 30, 0, "Bare");
    // The grandchild starts at the child's (20,20) and would reach (50,50), but the child is only
    // 30 wide. Only the child's 20..29 shows, which is top's 30..39.
    HWND grandchild = MakeChild(child, 20, 20, 30, 30, 0, "Bare");
    PaintsWith(grandchild, kGreen);
    headless::RunUntilIdle();
    EXPECT_EQ(headless::Pixel(top, 30, 30), kGreen);
    EXPECT_EQ(headless::Pixel(top, 39, 39), kGreen);
    // Top's (40,40) is the child's (30,30), one past its right and bottom edges.
    EXPECT_EQ(headless::Pixel(top, 40, 40), kWhite) << "outside the child that holds it";
    EXPECT_EQ(headless::Pixel(top, 29, 29), kWhite) << "outside the grandchild itself";
}

TEST_F(Painting, PaintingIsClippedToTheUpdateArea) {
    HWND top = MakeTop(0, 0, 100, 100);
    headless::RunUntilIdle();
    // The handler is set after the first pass, so only the invalidation below paints red.
    PaintsWith(top, kRed);
    RECT r{10, 10, 20, 20};
    // The handler fills the whole window, yet only 10..19 turns red, because the BeginPaint DC is
    // clipped to the update rectangle.
    InvalidateRect(top, &r, FALSE);
    headless::RunUntilIdle();
    EXPECT_EQ(headless::Pixel(top, 10, 10), kRed);
    EXPECT_EQ(headless::Pixel(top, 19, 19), kRed);
    EXPECT_EQ(headless::Pixel(top, 20, 20), kWhite);
    EXPECT_EQ(headless::Pixel(top, 9, 9), kWhite);
}

TEST_F(Painting, UpdateWindowPaintsTheWindowAndItsChildrenAtOnce) {
    HWND top = MakeTop(0, 0, 100, 100);
    HWND child = MakeChild(top, 10, 10, 20, 20);
    headless::RunUntilIdle();
    Record().Clear();
    InvalidateRect(top, nullptr, TRUE);
    // The counts are checked before any loop run, so UpdateWindow must paint top and its child
    // synchronously.
    UpdateWindow(top);
    EXPECT_EQ(Record().MessagesOf(top, {WM_PAINT}).size(), 1u);
    EXPECT_EQ(Record().MessagesOf(child, {WM_PAINT}).size(), 1u);
    Record().Clear();
    headless::RunUntilIdle();
    // UpdateWindow left nothing invalid, so the next pass has nothing to paint.
    EXPECT_TRUE(Record().Only(WM_PAINT).empty()) << "nothing left to paint";
}

TEST_F(Painting, ValidatedWindowsGetNoPaint) {
    HWND top = MakeTop(0, 0, 100, 100);
    headless::RunUntilIdle();
    Record().Clear();
    InvalidateRect(top, nullptr, TRUE);
    // A null rectangle validates the whole client area, which cancels the invalidation just made.
    ValidateRect(top, nullptr);
    headless::RunUntilIdle();
    EXPECT_TRUE(Record().Only(WM_PAINT).empty());
}

// What moving, hiding, showing and destroying a child leaves on the screen.
struct ExposeCase {
    // Printed as the case's label.
    const char* name;
    // Runs on the child, which starts at (0,0) with size 10 x 10 in top.
    std::function<void(HWND child)> act;
    // Expected colour of top's pixel (5,5) afterwards.
    COLORREF atOldPlace;
    // Expected colour of top's pixel (55,5) afterwards.
    COLORREF atNewPlace;
};
// Named in test listings and failures by its name, not as a dump of its bytes.
void PrintTo(const ExposeCase& c, std::ostream* os) { *os << c.name; }

// Each instantiation gets one ExposeCase from GetParam.
class Exposing : public CoreTest, public ::testing::WithParamInterface<ExposeCase> {};

TEST_P(Exposing, RepaintsWhatWasUncoveredAndCovered) {
    HWND top = MakeTop(0, 0, 100, 100);
    HWND child = MakeChild(top, 0, 0, 10, 10);
    headless::RunUntilIdle();
    // Before the action the child covers (5,5), so it shows blue; (55,5) is bare top, white.
    ASSERT_EQ(headless::Pixel(top, 5, 5), kBlue);
    GetParam().act(child);
    headless::RunUntilIdle();
    EXPECT_EQ(headless::Pixel(top, 5, 5), GetParam().atOldPlace);
    EXPECT_EQ(headless::Pixel(top, 55, 5), GetParam().atNewPlace);
}

INSTANTIATE_TEST_SUITE_P(
    Children, Exposing,
    ::testing::Values(ExposeCase{"Move", [](HWND c) { MoveWindow(c, 50, 0, 10, 10, TRUE); }, kWhite, kBlue},
                      ExposeCase{"Hide", [](HWND c) { ShowWindow(c, SW_HIDE); }, kWhite, kWhite},
                      ExposeCase{"Destroy", [](HWND c) { DestroyWindow(c); }, kWhite, kWhite},
                      ExposeCase{"Grow", [](HWND c) { MoveWindow(c, 0, 0, 60, 10, TRUE); }, kBlue, kBlue},
                      ExposeCase{"HideAndShowElsewhere",
                                 [](HWND c) {
                                     ShowWindow(c, SW_HIDE);
                                     // SWP_NOSIZE keeps the 10 x 10 size and ignores the zeros.
                                     // SWP_SHOWWINDOW shows the child again at its new place in
                                     // the same call.
                                     SetWindowPos(c, HWND_TOP, 50, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
                                 },
                                 kWhite, kBlue}),
    [](const ::testing::TestParamInfo<ExposeCase>& tested) { return std::string(tested.param.name); });

TEST_F(Painting, OfOverlappingSiblingsTheLaterOneShowsOnTopUntilAnotherIsBroughtUp) {
    HWND top = MakeTop(0, 0, 100, 100);
    HWND first = MakeChild(top, 0, 0, 30, 30, 1, "Bare");
    // first covers 0..29 and second 20..49, so (25,25) lies in both. The later-created second is
    // expected on top.
    HWND second = MakeChild(top, 20, 20, 30, 30, 2, "Bare");
    PaintsWith(first, kRed);
    PaintsWith(second, kGreen);
    headless::RunUntilIdle();
    EXPECT_EQ(headless::Pixel(top, 25, 25), kGreen);
    // Hit testing follows the same order as painting, so the click goes to second.
    headless::Click(top, 25, 25);
    headless::RunUntilIdle();
    ASSERT_EQ(Record().Only(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Record().Only(WM_LBUTTONDOWN)[0].hwnd, second);

    // After raising first, both the picture and the hit test must pick first at (25,25).
    BringWindowToTop(first);
    headless::RunUntilIdle();
    EXPECT_EQ(headless::Pixel(top, 25, 25), kRed);
    Record().Clear();
    headless::Click(top, 25, 25);
    headless::RunUntilIdle();
    ASSERT_EQ(Record().Only(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Record().Only(WM_LBUTTONDOWN)[0].hwnd, first);
}

TEST_F(Painting, HiddenWindowsAreNeitherPaintedNorShown) {
    HWND top = MakeTop(0, 0, 100, 100);
    // Created without WS_VISIBLE, so the child is hidden from the start.
    HWND hidden = CreateWindowExA(0, "Child", "", WS_CHILD, 0, 0, 10, 10, top, nullptr, instance, nullptr);
    headless::RunUntilIdle();
    EXPECT_TRUE(Record().MessagesOf(hidden, {WM_PAINT}).empty());
    EXPECT_EQ(headless::Pixel(top, 5, 5), kWhite);
    // Invalidating a hidden window still produces no WM_PAINT.
    InvalidateRect(hidden, nullptr, TRUE);
    headless::RunUntilIdle();
    EXPECT_TRUE(Record().MessagesOf(hidden, {WM_PAINT}).empty());
    ShowWindow(hidden, SW_SHOW);
    headless::RunUntilIdle();
    // Showing the child makes it paint; it covers top's (5,5) with its own blue.
    EXPECT_EQ(headless::Pixel(top, 5, 5), kBlue);
}

TEST_F(Painting, HidingAWindowDropsWhatItHadLeftToPaint) {
    // An empty queue must stay cheap to look at: nothing hidden may keep the
    // paint pass searching.
    HWND top = MakeTop(0, 0, 100, 100);
    HWND child = MakeChild(top, 0, 0, 50, 50);
    HWND grandchild = MakeChild(child, 0, 0, 10, 10);
    HWND other = MakeTop(200, 0, 100, 100);
    headless::RunUntilIdle();
    // The grandchild is invalidated and then hidden along with its parent, so its pending paint
    // must be dropped.
    InvalidateRect(grandchild, nullptr, TRUE);
    ShowWindow(child, SW_HIDE);
    // The same again for a top-level window.
    InvalidateRect(other, nullptr, TRUE);
    ShowWindow(other, SW_HIDE);
    headless::RunUntilIdle();  // the part of `top` the child uncovered
    EXPECT_EQ(core::PendingPaints(), 0);
    // A window that is invalidated and then destroyed must not leave a pending paint either.
    InvalidateRect(top, nullptr, TRUE);
    DestroyWindow(top);
    EXPECT_EQ(core::PendingPaints(), 0);
}

TEST_F(Painting, PixelReadsTheTopmostWindowOnTheScreen) {
    HWND below = MakeTop(0, 0, 100, 100);
    // Created later, above sits over below from screen (50,50) on.
    HWND above = MakeTop(50, 50, 100, 100);
    PaintsWith(above, kGreen);
    headless::RunUntilIdle();
    EXPECT_EQ(headless::Pixel(below, 10, 10), kWhite);
    // Pixel reads what the screen shows, so below's (60,60) reports above's green.
    EXPECT_EQ(headless::Pixel(below, 60, 60), kGreen) << "the window above covers it";
    // (500,500) lies outside both windows, where the desktop reads black.
    EXPECT_EQ(headless::Pixel(below, 500, 500), RGB(0, 0, 0)) << "the bare desktop";
}

TEST_F(Painting, GetDCDrawsOnTheClientAreaAtOnce) {
    HWND top = MakeTop(0, 0, 100, 100);
    headless::RunUntilIdle();
    HDC dc = GetDC(top);
    ASSERT_NE(dc, nullptr);
    // Drawing through GetDC needs no paint pass before the pixel is read back.
    SetPixel(dc, 3, 4, kRed);
    ReleaseDC(top, dc);
    EXPECT_EQ(headless::Pixel(top, 3, 4), kRed);
}

TEST_F(Painting, SavePNGWritesTheWindowAsAReadablePicture) {
    HWND top = MakeTop(0, 0, 40, 30);
    HWND child = MakeChild(top, 10, 5, 8, 6);
    headless::RunUntilIdle();
    std::string path = ::testing::TempDir() + "core_paint_test.png";
    ASSERT_TRUE(headless::SavePNG(top, path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Converting to RGB888 gives 32 bits per pixel, so each pixel reads as one uint32_t.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->w, 40);
    EXPECT_EQ(rgb->h, 30);
    // pitch is in bytes, so pitch / 4 is the row length in pixels. The mask drops the unused top
    // byte.
    auto at = [rgb](int x, int y) { return static_cast<uint32_t*>(rgb->pixels)[y * rgb->pitch / 4 + x] & 0xFFFFFF; };
    EXPECT_EQ(at(0, 0), 0xFFFFFFu);
    // (12,7) lies inside the child (10..17, 5..10), and 0x0000FF is blue in RGB888.
    EXPECT_EQ(at(12, 7), 0x0000FFu);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(loaded);

    // Saving the child writes only its own 8 x 6 area.
    ASSERT_TRUE(headless::SavePNG(child, path));
    loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 8);
    EXPECT_EQ(loaded->h, 6);
    SDL_FreeSurface(loaded);
    std::remove(path.c_str());
    // An unwritable path makes SavePNG return false rather than throw.
    EXPECT_FALSE(headless::SavePNG(top, "/nonexistent-directory/x.png"));
}

}  // namespace

namespace {

bool SamePicture(const headless::Picture& a, const headless::Picture& b) {
    // Two pictures match only if their sizes agree and their pixel vectors are equal element by
    // element.
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

}  // namespace

// WM_SETREDRAW FALSE on a top-level window: while it is rebuilt (a child gone,
// the window resized, a new child painted) nothing of it reaches the screen,
// while other windows go on showing their changes; TRUE shows the result in
// one frame, at the new size.
TEST_F(Painting, HeldFramesStayOffTheScreenAndTheReleaseShowsTheWholeResult) {
    HWND top = MakeTop(0, 0, 100, 80);
    HWND old = MakeChild(top, 10, 10, 30, 30);
    PaintsWith(old, kRed);
    HWND other = MakeTop(200, 0, 60, 60, nullptr, "Other");
    headless::RunUntilIdle();

    // Frames shown for top are collected from here on and read back through RecordedFrames.
    headless::RecordFrames(top);
    SendMessageA(top, WM_SETREDRAW, FALSE, 0);
    DestroyWindow(old);
    headless::RunUntilIdle();
    // The resize happens while top is held; the released frame must show the new 140 width.
    SetWindowPos(top, nullptr, 0, 0, 140, 90, SWP_NOMOVE | SWP_NOZORDER);
    HWND rebuilt = MakeChild(top, 50, 20, 30, 30);
    PaintsWith(rebuilt, kBlue);
    headless::RunUntilIdle();
    EXPECT_TRUE(headless::RecordedFrames().empty()) << "a held window showed a frame";
    // (60,30) lies inside rebuilt (50..79, 20..49). Pixel sees blue, so painting goes on while the
    // window is held.
    EXPECT_EQ(headless::Pixel(top, 60, 30), kBlue) << "it still paints, out of sight";

    // Recording switches to other, to show that the hold applies only to top.
    headless::RecordFrames(other);
    PaintsWith(other, kGreen);
    InvalidateRect(other, nullptr, TRUE);
    headless::RunUntilIdle();
    EXPECT_EQ(headless::RecordedFrames().size(), 1u) << "another window is not held with it";

    // Recording switches back to top. The release must produce exactly one frame, equal to top's
    // device picture.
    headless::RecordFrames(top);
    SendMessageA(top, WM_SETREDRAW, TRUE, 0);
    headless::RunUntilIdle();
    std::vector<headless::Picture> frames = headless::RecordedFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].width, 140);
    EXPECT_TRUE(SamePicture(frames[0], headless::DevicePicture(top))) << "the release shows the window whole";
    // A second TRUE on a window that is not held adds no frame, so the count stays at the one from
    // the release.
    SendMessageA(top, WM_SETREDRAW, TRUE, 0);
    headless::RunUntilIdle();
    EXPECT_EQ(headless::RecordedFrames().size(), 1u) << "a second release shows nothing new";
}

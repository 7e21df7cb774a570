// The clock: whole seconds from the tick count while a game runs, capped at 999,
// frozen by a loss, and set once more to the exact time by a win.
#include "tests/game/fixture.h"

#include "puzzle/board.h"
#include "records/besttimes.h"
#include "ui/windows.h"

namespace {

class Clock : public KnownBoardTest {
protected:
    void SetUp() override {
        KnownBoardTest::SetUp();
        hiscore[0][0].seconds = 0;  // the wins here beat no record, so no name dialog opens
    }
    void pass(DWORD milliseconds) {
        headless::AdvanceTicks(milliseconds);
        run();
    }
};

}  // namespace

TEST_F(Clock, ShowsOneAtTheFirstTickPastOneSecond) {
    EXPECT_EQ(disptime, 0u);
    EXPECT_TRUE(showsdigits(timerwnd, 0));
    pass(999);
    EXPECT_TRUE(showsdigits(timerwnd, 0));
    pass(1);
    EXPECT_EQ(disptime, 1u);
    EXPECT_EQ(acctime, 100u);
    EXPECT_TRUE(showsdigits(timerwnd, 1));
    pass(1000);
    pass(1000);
    EXPECT_TRUE(showsdigits(timerwnd, 3));
}

TEST_F(Clock, StopsAt999WhileTheHundredthsGoOn) {
    pass(998 * 1000);
    EXPECT_TRUE(showsdigits(timerwnd, 998));
    pass(5000);
    EXPECT_EQ(disptime, 999u);
    EXPECT_EQ(acctime, 100300u);
    EXPECT_TRUE(showsdigits(timerwnd, 999));
    pass(3000);
    EXPECT_EQ(disptime, 999u);
    EXPECT_EQ(acctime, 100600u);
}

TEST_F(Clock, ALossFreezesIt) {
    pass(2000);
    clickcell(0, 0);  // a mine
    ASSERT_FALSE(playing);
    pass(5000);
    EXPECT_EQ(disptime, 2u);
    EXPECT_TRUE(showsdigits(timerwnd, 2));
}

// The win reads the clock itself: a second boundary passed since the last tick
// shows at once.
TEST_F(Clock, AWinShowsTheExactFinalTime) {
    clearallbut(4, 4);
    pass(2400);
    ASSERT_EQ(disptime, 2u);
    headless::AdvanceTicks(700);
    clickcell(4, 4);
    ASSERT_FALSE(playing);
    EXPECT_EQ(disptime, 3u);
    EXPECT_EQ(acctime, 310u);
    EXPECT_TRUE(showsdigits(timerwnd, 3));
    pass(5000);
    EXPECT_EQ(disptime, 3u);
}

TEST_F(Clock, AWinAcrossAWrapOfTheTickCountTakesTheTrueTime) {
    headless::SetTicks(0xFFFFFC00u);
    useboard(KNOWNBOARD);  // a fresh game starts its clock now
    clearallbut(4, 4);
    headless::AdvanceTicks(1500);
    clickcell(4, 4);
    ASSERT_FALSE(playing);
    EXPECT_EQ(disptime, 1u);
    EXPECT_EQ(acctime, 150u);
}

TEST_F(Clock, ANewGameStartsItAgain) {
    pass(4000);
    ASSERT_EQ(disptime, 4u);
    useboard(KNOWNBOARD);
    EXPECT_EQ(disptime, 0u);
    EXPECT_TRUE(showsdigits(timerwnd, 0));
    pass(1000);
    EXPECT_TRUE(showsdigits(timerwnd, 1));
}

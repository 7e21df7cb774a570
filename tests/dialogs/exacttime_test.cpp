// The exact time of a won game: with "Exact Time" on, a message box owned by the
// main window shows seconds and hundredths, the hundredths always as two digits,
// and it comes before any record is offered.
#include "puzzle/board.h"
#include "records/besttimes.h"
#include "tests/dialogs/fixture.h"
#include "ui/windows.h"

namespace {

struct Exact {
    const char* label;
    DWORD milliseconds;
    const char* text;
    DWORD shown;  // the whole seconds the clock keeps
};
void PrintTo(const Exact& c, std::ostream* os) { *os << c.label; }

class ExactTime : public DialogsTest, public ::testing::WithParamInterface<Exact> {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        showhundredths = 1;
        hiscore[0][0].seconds = 0;  // no record to offer: only the message
    }
};

}  // namespace

TEST_P(ExactTime, ShowsSecondsAndHundredths) {
    std::string text;
    HWND owner = nullptr;
    bool cancelbutton = true;
    then([&] {
        HWND box = titled("Completion time");
        ASSERT_NE(box, nullptr);
        text = messagetext(box);
        owner = GetWindow(box, GW_OWNER);
        cancelbutton = GetDlgItem(box, IDCANCEL) != nullptr;
        headless::Key(VK_RETURN);
    });
    winafter(GetParam().milliseconds);
    EXPECT_EQ(text, GetParam().text);
    EXPECT_EQ(owner, mainwnd);
    EXPECT_FALSE(cancelbutton);
    EXPECT_EQ(disptime, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Times, ExactTime,
    ::testing::Values(Exact{"SevenSecondsFive", 7050, "Grid completed in 7:05 seconds", 7},
                      Exact{"UnderASecond", 990, "Grid completed in 0:99 seconds", 0},
                      Exact{"PastTheClocksCap", 1234560, "Grid completed in 1234:56 seconds", 999}),
    [](const ::testing::TestParamInfo<Exact>& tested) { return tested.param.label; });

TEST_F(DialogsTest, TheExactTimeComesBeforeTheNameDialog) {
    showhundredths = 1;
    bool namedialogfirst = true;
    then([&] {
        namedialogfirst = titled("High Score") != nullptr;
        EXPECT_NE(titled("Completion time"), nullptr);
        headless::Key(VK_RETURN);
    });
    then([] { headless::CloseBox(titled("High Score")); });
    winafter(7050);
    EXPECT_FALSE(namedialogfirst);
}

TEST_F(DialogsTest, WithoutExactTimeNoMessage) {
    hiscore[0][0].seconds = 0;
    EXPECT_NO_THROW(winafter(7050)) << "a message box would wait for input that never comes";
    EXPECT_EQ(titled("Completion time"), nullptr);
}

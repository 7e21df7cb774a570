// The upload of a new best time, started from the name dialog with its check box
// ticked: the confirmation comes while the name dialog is still open, Cancel sends
// nothing, OK keeps the URL in "lasturl.txt" and hands it to the browser; a time
// edited in memory is refused; when no browser can be started the player is told.
#include <sys/stat.h>

#include "puzzle/board.h"
#include "records/besttimes.h"
#include "resources/resources.h"
#include "tests/dialogs/fixture.h"
#include "ui/windows.h"

namespace {

const char* const CONFIRMATION =
    "Upload your time? This will open a browser window and insert your time into the World Best Times table.";

// "Dee" at 10 seconds on Beginner: a = 3 x 1490^2 + 0 + 4; b = (4 x 9) + 2 x (37 x 42) + 3 x 1 + (4 + 1) x 10.
const char* const DEESURL = "http://times.pixelsifter.example/cgi-bin/uploadtime.cgi?name=Dee&a=6660304&b=3197";

class Upload : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        upload = 1;
    }
};

struct Answer {
    const char* label;
    int button;
    bool sent;
};
void PrintTo(const Answer& c, std::ostream* os) { *os << c.label; }

class Confirmation : public Upload, public ::testing::WithParamInterface<Answer> {};

}  // namespace

TEST_P(Confirmation, ComesWhileTheNameDialogIsOpen) {
    std::string text;
    HWND owner = nullptr;
    bool namedialogopen = false, tableopen = true, recordedyet = true;
    then([] {
        HWND dialog = titled("High Score");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_UPLOADCHECK), (UINT)BST_CHECKED);
        headless::Type("Dee");
        headless::Key(VK_RETURN);
    });
    then([&] {
        HWND box = titled("Upload time");
        ASSERT_NE(box, nullptr);
        text = messagetext(box);
        owner = GetWindow(box, GW_OWNER);
        namedialogopen = IsWindowVisible(titled("High Score")) != FALSE;
        tableopen = titled("High Scores") != nullptr;
        recordedyet = hiscore[0][0].seconds != 999;
        press(box, GetParam().button);
    });
    pressokontable();
    winafter(10500);

    EXPECT_EQ(text, CONFIRMATION);
    EXPECT_EQ(owner, mainwnd);
    EXPECT_TRUE(namedialogopen);
    EXPECT_FALSE(tableopen);
    EXPECT_FALSE(recordedyet) << "the time enters the table only after the upload";
    if (GetParam().sent) {
        EXPECT_EQ(filecontent("lasturl.txt"), DEESURL);
        EXPECT_EQ(headless::ShellRequests(), std::vector<std::string>{DEESURL});
    } else {
        EXPECT_EQ(filecontent("lasturl.txt"), "<none>");
        EXPECT_TRUE(headless::ShellRequests().empty());
    }
    // Either way the record stands.
    EXPECT_STREQ(hiscore[0][0].name, "Dee");
    EXPECT_EQ(hiscore[0][0].seconds, 10);
}

INSTANTIATE_TEST_SUITE_P(Answers, Confirmation,
    ::testing::Values(Answer{"OkSends", IDOK, true}, Answer{"CancelSendsNothing", IDCANCEL, false}),
    [](const ::testing::TestParamInfo<Answer>& tested) { return tested.param.label; });

TEST_F(Upload, CancelKeepsTheLastUrlOfAnEarlierUpload) {
    writefile("lasturl.txt", "http://earlier/");
    entername("Dee");
    then([] { headless::Key(VK_ESCAPE); });  // Escape answers Cancel
    pressokontable();
    winafter(10500);
    EXPECT_EQ(filecontent("lasturl.txt"), "http://earlier/");
    EXPECT_TRUE(headless::ShellRequests().empty());
}

TEST_F(Upload, ATimeEditedInMemoryIsRefused) {
    std::string refusal;
    bool cancelbutton = true;
    then([] {
        disptime -= 5;  // what a memory editor would do to the time on show
        headless::Type("Dee");
        headless::Key(VK_RETURN);
    });
    then([&] {
        HWND box = titled("Upload time");
        ASSERT_NE(box, nullptr);
        refusal = messagetext(box);
        cancelbutton = GetDlgItem(box, IDCANCEL) != nullptr;
        headless::Key(VK_RETURN);
    });
    // No confirmation follows: the next window is the table.
    pressokontable();
    winafter(10500);

    EXPECT_NE(refusal.find("integrity check"), std::string::npos) << refusal;
    EXPECT_FALSE(cancelbutton) << "a refusal offers nothing to confirm";
    EXPECT_EQ(filecontent("lasturl.txt"), "<none>");
    EXPECT_TRUE(headless::ShellRequests().empty());
}

TEST_F(Upload, AnUntickedBoxSendsNothing) {
    then([] {
        headless::Type("Dee");
        press(titled("High Score"), IDC_UPLOADCHECK);
        headless::Key(VK_RETURN);
    });
    pressokontable();
    winafter(10500);
    EXPECT_EQ(upload, 0) << "the box's state is kept for the next record";
    EXPECT_EQ(filecontent("lasturl.txt"), "<none>");
    EXPECT_TRUE(headless::ShellRequests().empty());
}

namespace {

// How the browser's opener fares after a confirmed upload, and what the player
// is told: the address stays in "lasturl.txt" either way. The box comes while
// the name dialog that asked for the upload is still open, and stands over it.
struct Browser {
    const char* label;
    int openerexit;  // 0 fine, -1 no opener at all, else its exit status
    bool handed;     // the URL reached the opener
    const char* box;  // a phrase of the box the player sees; "" for none
};
void PrintTo(const Browser& c, std::ostream* os) { *os << c.label; }

class NoBrowser : public Upload, public ::testing::WithParamInterface<Browser> {};

}  // namespace

TEST_P(NoBrowser, SaysSoAndWhereTheAddressIs) {
    const Browser& c = GetParam();
    headless::SetOpenerExit(c.openerexit);
    std::string box;
    HWND owner = nullptr, namedialog = nullptr;
    bool tableopen = false;
    entername("Dee");
    then([&] {
        namedialog = titled("High Score");
        press(titled("Upload time"), IDOK);
    });
    then([&] {
        // The confirmation is gone; a box under the same title is the failure's.
        HWND shown = titled("Upload time");
        if (shown == nullptr) return;
        box = messagetext(shown);
        owner = GetWindow(shown, GW_OWNER);
        tableopen = titled("High Scores") != nullptr;
        headless::Key(VK_RETURN);
    });
    pressokontable();
    winafter(10500);

    EXPECT_EQ(filecontent("lasturl.txt"), DEESURL);
    EXPECT_EQ(headless::ShellRequests(), c.handed ? std::vector<std::string>{DEESURL} : std::vector<std::string>{});
    EXPECT_EQ(box, c.box);
    if (c.box[0] != '\0') {
        ASSERT_NE(namedialog, nullptr);
        EXPECT_EQ(owner, namedialog) << "the box stands over the name dialog";
        EXPECT_FALSE(tableopen) << "the best-times table came before the box";
    }
    EXPECT_STREQ(hiscore[0][0].name, "Dee") << "the record stands whatever the browser did";
}

const char* const NOBROWSER =
    "No web browser could be started to upload your time. Its address is saved in lasturl.txt.";
INSTANTIATE_TEST_SUITE_P(Openers, NoBrowser,
    ::testing::Values(Browser{"Works", 0, true, ""},
                      Browser{"NoXdgOpen", -1, false, NOBROWSER},
                      Browser{"NoHandler", 3, true, NOBROWSER},
                      Browser{"BrowserFails", 4, true, NOBROWSER}),
    [](const ::testing::TestParamInfo<Browser>& tested) { return tested.param.label; });

TEST_F(Upload, AnUnsavedAddressIsNotClaimedSaved) {
    headless::SetOpenerExit(-1);
    ASSERT_EQ(mkdir("lasturl.txt", 0700), 0);  // nothing can be saved under the name
    std::string box;
    entername("Dee");
    then([] { press(titled("Upload time"), IDOK); });
    then([&] {
        box = messagetext(titled("Upload time"));
        headless::Key(VK_RETURN);
    });
    pressokontable();
    winafter(10500);
    EXPECT_EQ(box,
              "No web browser could be started to upload your time, and its address could not be saved in "
              "lasturl.txt.");
}

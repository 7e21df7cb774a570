// The Help menu's own windows: the version box, which closes on OK, Escape and its
// close box, and the help, which opens "Pixelsifter.chm" with the desktop's
// handler, falls back to the HTML help in the browser, and tells the player in a
// box when there is no help or nothing could show it.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "resources/resources.h"
#include "tests/dialogs/fixture.h"
#include "ui/dialogs.h"
#include "ui/windows.h"

namespace {

std::vector<std::string> statictexts(HWND dialog) {
    std::vector<std::string> texts;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[32] = "", text[128] = "";
        GetClassNameA(child, name, sizeof name);
        GetWindowTextA(child, text, sizeof text);
        if (std::string(name) == WC_STATICA) texts.push_back(text);
    }
    return texts;
}

POINT centre(HWND hwnd) {
    RECT r = {0, 0, 0, 0};
    GetWindowRect(hwnd, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

struct Closing {
    const char* label;
    void (*close)(HWND dialog);
};
void PrintTo(const Closing& c, std::ostream* os) { *os << c.label; }

class VersionBox : public DialogsTest, public ::testing::WithParamInterface<Closing> {};

}  // namespace

TEST_P(VersionBox, ShowsTheVersionAndCloses) {
    std::vector<std::string> texts;
    POINT dialogcentre = {0, 0};
    then([&] {
        HWND dialog = titled("Version Information");
        ASSERT_NE(dialog, nullptr);
        texts = statictexts(dialog);
        dialogcentre = centre(dialog);
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), mainwnd);
        GetParam().close(dialog);
    });
    SendMessageA(mainwnd, WM_COMMAND, CMD_VERSION, 0);

    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Pixelsifter v1.33");
    POINT maincentre = centre(mainwnd);
    EXPECT_NEAR(dialogcentre.x, maincentre.x, 1) << "centred over the main window";
    EXPECT_NEAR(dialogcentre.y, maincentre.y, 1);
    EXPECT_EQ(titled("Version Information"), nullptr);
    EXPECT_TRUE(IsWindowEnabled(mainwnd));
}

INSTANTIATE_TEST_SUITE_P(Ways, VersionBox,
    ::testing::Values(Closing{"Ok", [](HWND dialog) { press(dialog, IDOK); }},
                      Closing{"Enter", [](HWND) { headless::Key(VK_RETURN); }},
                      Closing{"Escape", [](HWND) { headless::Key(VK_ESCAPE); }},
                      Closing{"CloseBox", [](HWND dialog) { headless::CloseBox(dialog); }}),
    [](const ::testing::TestParamInfo<Closing>& tested) { return tested.param.label; });

namespace {

// The three places the help command looks, in its order.
enum Place { INSTALLED = 1, HERE = 2, BUILT = 4 };

// What the places hold, what the desktop can do, and what the help command asks
// of it and tells the player.
struct HelpCase {
    const char* label;
    int chm;            // the places that hold "Pixelsifter.chm"
    bool handler;       // the desktop has something that reads it
    int html;           // the places that hold "Pixelsifter-help/index.html"
    int openerexit;     // how the desktop's opener ends: 0 fine, -1 none at all, else its status
    const char* opened;  // what reaches the desktop: "chm", "html" or both ("chm html") from one Place below, or ""
    Place from;
    const char* box;    // a phrase of the box the player sees; "" for no box
};
void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.label; }

class Help : public DialogsTest, public ::testing::WithParamInterface<HelpCase> {
protected:
    void TearDown() override {
        builthelp = savedbuilt;
        installedhelp = savedinstalled;
        DialogsTest::TearDown();
    }
    const char* savedbuilt = builthelp;
    std::string savedinstalled = installedhelp;
    std::string built;
};

void makefile(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "<html></html>";
}

// Directory names with spaces, as an installation or a build may have.
std::string placedir(const std::string& workdir, int place) {
    if (place == INSTALLED) return workdir + "/installed share/pixelsifter/help";
    if (place == BUILT) return workdir + "/built help";
    return workdir;
}

std::string percentspaces(std::string text) {
    for (size_t at; (at = text.find(' ')) != std::string::npos;) text.replace(at, 1, "%20");
    return text;
}

}  // namespace

TEST_P(Help, OpensWhatThereIsOrSaysWhy) {
    const HelpCase& c = GetParam();
    for (int place : {INSTALLED, HERE, BUILT}) {
        if (c.chm & place) makefile(placedir(workdir, place) + "/Pixelsifter.chm");
        if (c.html & place) makefile(placedir(workdir, place) + "/Pixelsifter-help/index.html");
    }
    installedhelp = placedir(workdir, INSTALLED);
    built = placedir(workdir, BUILT);
    builthelp = built.c_str();
    headless::SetHelpHandlerAvailable(c.handler);
    headless::SetOpenerExit(c.openerexit);

    std::string box;
    HWND owner = nullptr;
    then([&] {
        HWND shown = titled("Help");
        if (shown == nullptr) return;
        box = messagetext(shown);
        owner = GetWindow(shown, GW_OWNER);
        headless::Key(VK_RETURN);
    });
    headless::Key(VK_F1);
    run();

    std::vector<std::string> expected;
    std::string opened = c.opened;
    if (opened.find("chm") != std::string::npos) {
        expected.push_back(c.from == HERE ? "Pixelsifter.chm" : placedir(workdir, c.from) + "/Pixelsifter.chm");
    }
    if (opened.find("html") != std::string::npos) {
        expected.push_back("file://" + percentspaces(placedir(workdir, c.from)) + "/Pixelsifter-help/index.html");
    }
    EXPECT_EQ(headless::ShellRequests(), expected);
    if (c.box[0] == '\0') {
        EXPECT_EQ(box, "");
    } else {
        EXPECT_NE(box.find(c.box), std::string::npos) << box;
        EXPECT_EQ(owner, mainwnd);
    }
}

const int ALL = INSTALLED | HERE | BUILT;
const char* const NOVIEWER = "No help viewer or web browser could be started to show the help.";
INSTANTIATE_TEST_SUITE_P(Cases, Help,
    ::testing::Values(
        HelpCase{"HelpFileWithAHandler", HERE, true, HERE | BUILT, 0, "chm", HERE, ""},
        HelpCase{"InstalledHelpFileFirst", ALL, true, ALL, 0, "chm", INSTALLED, ""},
        HelpCase{"BuiltHelpFileBeforeAnyHtml", BUILT, true, ALL, 0, "chm", BUILT, ""},
        HelpCase{"NoHandlerInstalledHtmlFirst", ALL, false, ALL, 0, "html", INSTALLED, ""},
        HelpCase{"NoHandlerLocalHtml", HERE, false, HERE | BUILT, 0, "html", HERE, ""},
        HelpCase{"NoHelpFileBuiltHtml", 0, true, BUILT, 0, "html", BUILT, ""},
        HelpCase{"Nothing", 0, false, 0, 0, "", HERE, "The help is not installed"},
        HelpCase{"NoOpenerAtAll", 0, false, HERE, -1, "", HERE, NOVIEWER},
        HelpCase{"OpenerFindsNoBrowser", 0, false, HERE, 3, "html", HERE, NOVIEWER},
        // A help file its viewer cannot show is shown as pages in the browser.
        HelpCase{"HelpViewerFailsPagesShown", HERE, true, HERE, 4, "chm html", HERE, NOVIEWER},
        HelpCase{"HelpViewerFailsNoPages", HERE, true, 0, 4, "chm", HERE, NOVIEWER}),
    [](const ::testing::TestParamInfo<HelpCase>& tested) { return tested.param.label; });

// The Help menu's own windows: the version box, which closes on OK, Escape and its
// close box, and the help, which opens "Pixelsifter.chm" with the desktop's
// handler, falls back to the HTML help in the browser, or does nothing.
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
    [](const ::testing::TestParamInfo<Closing>& info) { return info.param.label; });

namespace {

// What the working directory and the build hold, and what the help command asks of
// the desktop.
struct HelpCase {
    const char* label;
    bool chm;           // "Pixelsifter.chm" in the working directory
    bool handler;       // the desktop has something that reads it
    bool localhtml;     // "Pixelsifter-help/index.html" in the working directory
    bool builthtml;     // the HTML help where the build put it
    const char* opened;  // what reaches the desktop ('@' stands for the working directory); "" for nothing
};
void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.label; }

class Help : public DialogsTest, public ::testing::WithParamInterface<HelpCase> {
protected:
    void TearDown() override {
        builthtmlhelp = saved;
        DialogsTest::TearDown();
    }
    const char* saved = builthtmlhelp;
    std::string built;
};

void makefile(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "<html></html>";
}

}  // namespace

TEST_P(Help, OpensWhatThereIs) {
    const HelpCase& c = GetParam();
    if (c.chm) makefile(workdir + "/Pixelsifter.chm");
    if (c.localhtml) makefile(workdir + "/Pixelsifter-help/index.html");
    // A directory name with a space, as a build may have.
    built = workdir + "/built help/index.html";
    if (c.builthtml) makefile(built);
    builthtmlhelp = built.c_str();
    headless::SetHelpHandlerAvailable(c.handler);

    headless::Key(VK_F1);
    run();

    std::vector<std::string> expected;
    std::string opened = c.opened;
    if (!opened.empty() && opened[0] == '@') opened = "file://" + workdir + opened.substr(1);
    if (!opened.empty()) expected = {opened};
    EXPECT_EQ(headless::ShellRequests(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Help,
    ::testing::Values(HelpCase{"HelpFileWithAHandler", true, true, true, true, "Pixelsifter.chm"},
                      HelpCase{"NoHandlerLocalHtml", true, false, true, true, "@/Pixelsifter-help/index.html"},
                      HelpCase{"NoHelpFileBuiltHtml", false, true, false, true, "@/built%20help/index.html"},
                      HelpCase{"Nothing", false, false, false, false, ""}),
    [](const ::testing::TestParamInfo<HelpCase>& info) { return info.param.label; });

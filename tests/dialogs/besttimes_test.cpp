// Best times as a player meets them: a win under the record asks for the name,
// stores the record, shows the table and writes "hiscores.dat" in the layout it
// was found in; the table on F12 and its reset; the message for a file that
// cannot be written.
#include <sys/stat.h>

#include <cstring>

#include "puzzle/board.h"
#include "records/besttimes.h"
#include "records/replacefile.h"
#include "resources/resources.h"
#include "tests/dialogs/fixture.h"
#include "ui/graphics.h"
#include "ui/windows.h"

namespace {

// Sets the record that a win on this level must beat, which is rank 0 of that level's table.
void setrecord(int level, const char* name, int seconds) {
    std::strcpy(hiscore[level][0].name, name);
    hiscore[level][0].seconds = seconds;
}

// The best-times dialog's six texts, level by level: time, then name.
std::vector<std::string> tabletexts(HWND dialog) {
    std::vector<std::string> texts;
    // Time and name ids are taken as consecutive per level, so level 2's time is IDC_TIME0 + 2.
    for (int level = 0; level < 3; level++) {
        texts.push_back(itemtext(dialog, IDC_TIME0 + level));
        texts.push_back(itemtext(dialog, IDC_NAME0 + level));
    }
    return texts;
}

class BestTimes : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        upload = 0;  // the upload has tests of its own
    }
};

}  // namespace

// One case of the name that the name dialog proposes. lastname is the name last typed, holder is
// the current record's name, and offered is what the edit field must show.
struct OfferedName {
    const char* label;
    const char* lastname;
    const char* holder;
    const char* offered;
};
// Makes gtest print only the label when it names or reports a case.
void PrintTo(const OfferedName& c, std::ostream* os) { *os << c.label; }

class NameOffered : public BestTimes, public ::testing::WithParamInterface<OfferedName> {};

TEST_P(NameOffered, TheNameDialogOpensWithIt) {
    // Set before the win, because the dialog reads it as it opens.
    std::strcpy(lastname, GetParam().lastname);
    setrecord(0, GetParam().holder, 50);
    std::string shown;
    // Queued now and run when the dialog waits for input, since winafter does not return until
    // every dialog it opened has closed.
    then([&] {
        HWND dialog = titled("High Score");
        ASSERT_NE(dialog, nullptr) << "no name dialog after a win under the record";
        shown = itemtext(dialog, IDC_NAMEEDIT);
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_NAMEEDIT));
        EXPECT_EQ((HFONT)SendDlgItemMessageA(dialog, IDC_UPLOADCHECK, WM_GETFONT, 0, 0), Arial8);
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), mainwnd);
        EXPECT_FALSE(IsWindowEnabled(mainwnd)) << "the name dialog is modal";
        // The close box ends the dialog without storing anything, so no table step needs to be
        // queued.
        headless::CloseBox(dialog);
    });
    // 10500 ms is 10 whole seconds, under the holder's 50, so a record is offered.
    winafter(10500);
    EXPECT_EQ(shown, GetParam().offered);
}

INSTANTIATE_TEST_SUITE_P(Cases, NameOffered,
    ::testing::Values(
        OfferedName{"TheHoldersWhenNoneWasTyped", "", "Holder", "Holder"},
        OfferedName{"TheLastOneTyped", "Ann", "Holder", "Ann"},
        // A holder's name from the file may be longer than a typed name can be.
        OfferedName{"ALongHoldersCutTo29", "", "abcdefghijklmnopqrstuvwxyz12345", "abcdefghijklmnopqrstuvwxyz123"}),
    [](const ::testing::TestParamInfo<OfferedName>& tested) { return tested.param.label; });

// The close box must leave the record, the file and the main window as they were.
TEST_F(BestTimes, TheCloseBoxRecordsNothing) {
    setrecord(0, "Holder", 50);
    then([] { headless::CloseBox(titled("High Score")); });
    winafter(10500);  // a best-times dialog opened now would find no step and stall

    EXPECT_STREQ(hiscore[0][0].name, "Holder");
    EXPECT_EQ(hiscore[0][0].seconds, 50);
    EXPECT_EQ(filecontent("hiscores.dat"), "<none>");
    EXPECT_STREQ(lastname, "Holder") << "the holder's name was put in before the dialog opened";
    EXPECT_TRUE(IsWindowEnabled(mainwnd));
}

// The desktop ending the program while "Completion time" is up takes the main
// window away: the name dialog cannot open, and the new time must not go in
// under the holder's name.
TEST_F(BestTimes, AQuitWhileTheCompletionTimeIsUpRecordsNothing) {
    // With exact time on, the "Completion time" box opens first, so the quit arrives while it is
    // up.
    showhundredths = 1;
    setrecord(0, "Holder", 50);
    bool boxup = false;
    then([&] {
        boxup = titled("Completion time") != nullptr;
        headless::QuitRequest();
    });
    winafter(10500);
    EXPECT_TRUE(boxup);
    EXPECT_FALSE(IsWindow(mainwnd));
    EXPECT_STREQ(hiscore[0][0].name, "Holder");
    EXPECT_EQ(hiscore[0][0].seconds, 50);
    std::string file = filecontent("hiscores.dat");
    // Either no file or the unchanged record with the two untouched levels at their defaults. In
    // both cases Holder keeps 50.
    EXPECT_TRUE(file == "<none>" || file == crlflines({"Holder", "50", "Anonymous", "999", "Anonymous", "999"}))
        << file;
}

TEST_F(BestTimes, EscapeDoesNotCloseTheNameDialog) {
    bool stillopen = false;
    // Escape goes in first, and the second step checks that the dialog survived it.
    then([] { headless::Key(VK_ESCAPE); });
    then([&] {
        stillopen = titled("High Score") != nullptr;
        headless::CloseBox(titled("High Score"));
    });
    winafter(10500);
    EXPECT_TRUE(stillopen);
    // 999 is an untouched table's time, so nothing was recorded.
    EXPECT_EQ(hiscore[0][0].seconds, 999);
}

TEST_F(BestTimes, OkWithAnEmptyNameAsksForOneAndKeepsTheDialog) {
    // Starts with the upload ticked, so the press below unticks it.
    upload = 1;
    then([] {
        HWND dialog = titled("High Score");
        headless::Key(VK_DELETE);       // the proposed name is selected: this empties the field
        press(dialog, IDC_UPLOADCHECK);  // untick the upload
        headless::Key(VK_RETURN);
    });
    then([] {
        HWND box = titled("Forgotten something?");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(messagetext(box), "Please enter a name!");
        EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);
        EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr) << "OK alone";
        EXPECT_EQ(upload, 0) << "the check box is read even when the name is missing";
        headless::Key(VK_RETURN);
    });
    then([] {
        EXPECT_NE(titled("High Score"), nullptr) << "the name dialog stays open";
        EXPECT_EQ(titled("High Scores"), nullptr);
        // The message box took the focus, so a click puts the caret back in the name field before
        // typing.
        press(titled("High Score"), IDC_NAMEEDIT);  // back into the field
        headless::Type("Bea");
        headless::Key(VK_RETURN);
    });
    pressokontable();
    winafter(10500);

    EXPECT_STREQ(hiscore[0][0].name, "Bea");
    // 10 is the 10500 ms win cut to whole seconds.
    EXPECT_EQ(hiscore[0][0].seconds, 10);
    EXPECT_EQ(filecontent("hiscores.dat"), crlflines({"Bea", "10", "Anonymous", "999", "Anonymous", "999"}));
}

TEST_F(BestTimes, TheNameIsCutTo29Characters) {
    const std::string pasted = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";  // 40
    then([&] {
        HWND dialog = titled("High Score");
        SetDlgItemTextA(dialog, IDC_NAMEEDIT, pasted.c_str());
        press(dialog, IDOK);
    });
    pressokontable();
    winafter(10500);

    // The remembered name and the stored record both keep only the first 29 of the 40 characters.
    EXPECT_EQ(std::string(lastname), pasted.substr(0, 29));
    EXPECT_EQ(std::string(hiscore[0][0].name), pasted.substr(0, 29));
}

// One starting file and what saving a new record must turn it into. before is written ahead of
// start, after is the expected file, and table is the six texts the dialog shows.
struct FileLayout {
    const char* label;
    std::string before;  // "" for no file
    std::string after;
    std::vector<std::string> table;  // the best-times dialog's texts
};
void PrintTo(const FileLayout& c, std::ostream* os) { *os << c.label; }

// Builds a headed file of four tables with ten ranks each, a name line then a seconds line. Every
// entry but the first is named P<table><rank> with 100 + 10 * table + rank seconds, so table 1
// rank 0 is P10 at 110.
std::string version11file(const char* firstname, int firstseconds) {
    std::vector<std::string> lines = {"PixelsifterTimes 1.1"};
    for (int table = 0; table < 4; table++) {
        for (int rank = 0; rank < 10; rank++) {
            bool first = table == 0 && rank == 0;
            lines.push_back(first ? firstname : "P" + std::to_string(table) + std::to_string(rank));
            lines.push_back(first ? std::to_string(firstseconds) : std::to_string(100 + 10 * table + rank));
        }
    }
    return crlflines(lines);
}

class RecordWritten : public BestTimes, public ::testing::WithParamInterface<FileLayout> {
protected:
    void beforestart() override {
        // Written before the program starts, so its load finds the file. An empty before leaves no
        // file.
        if (!GetParam().before.empty()) writefile("hiscores.dat", GetParam().before);
    }
};

TEST_P(RecordWritten, InTheLayoutTheLoadFound) {
    std::vector<std::string> shown;
    std::string fileduringtable;
    entername("Cy");
    then([&] {
        HWND table = titled("High Scores");
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(GetWindow(table, GW_OWNER), mainwnd);
        EXPECT_EQ(titled("High Score"), nullptr) << "the name dialog has ended";
        shown = tabletexts(table);
        // Read while the table is still open, to show the save comes only after it closes.
        fileduringtable = filecontent("hiscores.dat");
        press(table, IDOK);
    });
    winafter(10500);

    EXPECT_EQ(shown, GetParam().table);
    EXPECT_EQ(fileduringtable, GetParam().before.empty() ? "<none>" : GetParam().before)
        << "the file is written after the table closes";
    EXPECT_EQ(filecontent("hiscores.dat"), GetParam().after);
    EXPECT_STREQ(hiscore[0][0].name, "Cy");
    EXPECT_EQ(hiscore[0][0].seconds, 10);
}

INSTANTIATE_TEST_SUITE_P(Layouts, RecordWritten,
    ::testing::Values(
        FileLayout{"NoFile", "", crlflines({"Cy", "10", "Anonymous", "999", "Anonymous", "999"}),
                   {"10 Seconds", "Cy", "999 Seconds", "Anonymous", "999 Seconds", "Anonymous"}},
        FileLayout{"WithoutHeader", crlflines({"Old", "60", "Mid", "70", "Exp", "80"}),
                   crlflines({"Cy", "10", "Mid", "70", "Exp", "80"}),
                   {"10 Seconds", "Cy", "70 Seconds", "Mid", "80 Seconds", "Exp"}},
        FileLayout{"Version11", version11file("Old", 60), version11file("Cy", 10),
                   {"10 Seconds", "Cy", "110 Seconds", "P10", "120 Seconds", "P20"}}),
    [](const ::testing::TestParamInfo<FileLayout>& tested) { return tested.param.label; });

// A record and the win time in milliseconds, with whether the name dialog must open.
struct RecordTime {
    const char* label;
    int record;
    DWORD milliseconds;
    bool offered;
};
void PrintTo(const RecordTime& c, std::ostream* os) { *os << c.label; }

class RecordOffer : public BestTimes, public ::testing::WithParamInterface<RecordTime> {};

TEST_P(RecordOffer, OnlyATimeUnderTheRecord) {
    setrecord(0, "Holder", GetParam().record);
    bool asked = false;
    // A step is queued only when a dialog is expected, since an unused step would remain queued.
    if (GetParam().offered) {
        then([&] {
            asked = titled("High Score") != nullptr;
            headless::CloseBox(titled("High Score"));
        });
    }
    // Without a queued step, a dialog that opens finds no input and stalls.
    EXPECT_NO_THROW(winafter(GetParam().milliseconds));
    EXPECT_EQ(asked, GetParam().offered);
    EXPECT_FALSE(playing) << "the game was won";
}

// 10999 ms is 10 whole seconds, equal to the record 10, and 9999 ms is 9, under it. 1500000 ms is
// 1500 s, capped to 999 and equal to the default 999. 998999 ms is 998, one under.
INSTANTIATE_TEST_SUITE_P(Times, RecordOffer,
    ::testing::Values(
        RecordTime{"EqualIsNotOffered", 10, 10999, false},
        RecordTime{"OneSecondLessIs", 10, 9999, true},
        RecordTime{"TheCappedTimeNeverBeatsTheDefault", 999, 1500000, false},
        RecordTime{"JustUnderTheDefault", 999, 998999, true}),
    [](const ::testing::TestParamInfo<RecordTime>& tested) { return tested.param.label; });

class BestTimesTable : public BestTimes {
protected:
    // Written before start, so the table loads Ann, Ben and Cat.
    void beforestart() override { writefile("hiscores.dat", stored); }
    const std::string stored = crlflines({"Ann", "42", "Ben", "77", "Cat", "123"});
};

TEST_F(BestTimesTable, F12ShowsTheTableAndResetChangesMemoryOnly) {
    std::vector<std::string> before, after;
    then([&] {
        HWND table = titled("High Scores");
        ASSERT_NE(table, nullptr);
        before = tabletexts(table);
        // Reset Scores empties every table in memory while the dialog stays open for the next
        // step.
        press(table, IDC_RESETSCORES);
    });
    then([&] {
        after = tabletexts(titled("High Scores"));
        press(titled("High Scores"), IDOK);
    });
    // The steps are queued before the key, so they are in place when the table opens and waits.
    headless::Key(VK_F12);
    run();

    EXPECT_EQ(before, (std::vector<std::string>{"42 Seconds", "Ann", "77 Seconds", "Ben", "123 Seconds", "Cat"}));
    EXPECT_EQ(after, (std::vector<std::string>{"999 Seconds", "Anonymous", "999 Seconds", "Anonymous", "999 Seconds",
                                               "Anonymous"}));
    // All four tables of ten ranks are reset, and not only the three that are shown.
    for (int table = 0; table < 4; table++) {
        for (int rank = 0; rank < 10; rank++) {
            EXPECT_STREQ(hiscore[table][rank].name, "Anonymous");
            EXPECT_EQ(hiscore[table][rank].seconds, 999);
        }
    }
    EXPECT_EQ(filecontent("hiscores.dat"), stored) << "the reset is not written";
    EXPECT_EQ(titled("High Scores"), nullptr);
}

TEST_F(BestTimesTable, TheCloseBoxClosesTheTable) {
    then([] { headless::CloseBox(titled("High Scores")); });
    headless::Key(VK_F12);
    run();
    EXPECT_EQ(titled("High Scores"), nullptr);
    EXPECT_TRUE(IsWindowEnabled(mainwnd));
    // 42 is Ann's loaded time, so closing changed nothing.
    EXPECT_EQ(hiscore[0][0].seconds, 42);
}

// The table answers OK, "Reset Scores" and its close box; Escape's Cancel is
// not one of them.
TEST_F(BestTimesTable, EscapeLeavesTheTableOpen) {
    bool stillopen = false;
    // Escape goes in first, and the second step checks that the table is still there before
    // closing it with OK.
    then([] { headless::Key(VK_ESCAPE); });
    then([&] {
        stillopen = titled("High Scores") != nullptr;
        press(titled("High Scores"), IDOK);
    });
    headless::Key(VK_F12);
    run();
    EXPECT_TRUE(stillopen);
    EXPECT_EQ(titled("High Scores"), nullptr);
    EXPECT_EQ(hiscore[0][0].seconds, 42);
}

TEST_F(BestTimes, AFileThatCannotBeWrittenIsReported) {
    // Every temporary name the save tries is taken.
    settemporarysuffixes([] { return std::string("taken"); });
    // A directory at the one temporary name lets the save create no temporary file, so the write
    // fails.
    ASSERT_EQ(mkdir(temporaryname("hiscores.dat", "taken").c_str(), 0700), 0);
    std::string text;
    HWND owner = mainwnd;
    entername("Dan");
    pressokontable();
    then([&] {
        HWND box = titled("File write error");
        ASSERT_NE(box, nullptr);
        text = messagetext(box);
        owner = GetWindow(box, GW_OWNER);
        headless::Key(VK_RETURN);
    });
    winafter(10500);

    EXPECT_EQ(text, "Error updating best times file");
    // The error box has no owner.
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(filecontent("hiscores.dat"), "<none>");
    EXPECT_STREQ(hiscore[0][0].name, "Dan") << "memory keeps the new record";
    // Restores the default suffixes so later tests save normally.
    settemporarysuffixes(nullptr);
}

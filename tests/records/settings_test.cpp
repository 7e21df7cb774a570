/*
 * Checks the settings file code by writing and reading files in a temporary working directory.
 * readline is tested on its own through a tmpfile. The SettingsFile fixture puts known values into
 * the globals before each test and restores the starting values after it, so each load or save can
 * be compared as one SettingsState. Parameterised suites cover round trips, the account line's
 * length rule, every header layout, damaged files and random junk. The tournament tests encrypt a
 * record with hexencrypt, place it in tourncrypt, and check what scancode reads back.
 */
#include "records/settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "records/scramble.h"
#include "settingsstate.h"
#include "workdir.h"

namespace {

// Values that no file in these tests holds, so that a field a load leaves alone
// is seen to keep its value.
SettingsState before() {
    // The eleven integers come first and the four strings after them, in SettingsState order. The
    // eight-character "wasacct!" fits the account code, and the empty tourncrypt holds no
    // tournament record.
    return {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, "was name", "", "was date", "wasacct!"};
}

// ABCD1234 under the account key, worked by hand.
const char* const ABCD1234 = "112E36295353545B";

// ---------------------------------------------------------------------------
// readline

std::vector<std::string> splitlines(const std::string& bytes, int calls) {
    // Writes the bytes to an anonymous temporary file and calls readline exactly `calls` times.
    // Calls made past the end of the file are still recorded, as empty strings.
    FILE* file = tmpfile();
    fwrite(bytes.data(), 1, bytes.size(), file);
    rewind(file);
    std::vector<std::string> lines;
    for (int i = 0; i < calls; i++) {
        char buffer[256];
        // Filling the buffer with '#' shows which bytes readline touched.
        memset(buffer, '#', sizeof buffer);
        int count = readline(file, buffer);
        // readline returns at most 255 bytes, so the check looks at buffer[count], capped at
        // buffer[255]. That byte must still be '#'.
        EXPECT_EQ(buffer[count < 255 ? count : 255], '#') << "readline writes no terminator";
        lines.emplace_back(buffer, count);
    }
    fclose(file);
    return lines;
}

TEST(ReadLine, SplitsOnLineFeedsAndKeepsCarriageReturns) {
    using Lines = std::vector<std::string>;
    // A third call at the end of the file gives an empty line.
    EXPECT_EQ(splitlines("Ann\r\n42\r\n", 3), (Lines{"Ann\r", "42\r", ""}));
    EXPECT_EQ(splitlines("a\n\nb", 4), (Lines{"a", "", "b", ""}));
    EXPECT_EQ(splitlines("", 2), (Lines{"", ""}));
    // Only a line feed ends a line. A lone carriage return is an ordinary byte, so this call
    // returns "x\ry\r\r".
    EXPECT_EQ(splitlines("x\ry\r\r\n", 2), (Lines{"x\ry\r\r", ""}));
}

TEST(ReadLine, LongLinesComeInPiecesOf255) {
    std::string line(300, 'a');
    // Marking bytes 254 and 255 shows that the first piece ends on 'b' and the next one starts on
    // 'c'.
    line[254] = 'b';
    line[255] = 'c';
    auto lines = splitlines(line + "\r\nnext\r\n", 3);
    EXPECT_EQ(lines[0], line.substr(0, 255));
    EXPECT_EQ(lines[1], line.substr(255) + "\r");
    EXPECT_EQ(lines[2], "next\r");

    // A line of exactly 255 bytes leaves its line feed for the next call.
    auto exact = splitlines(std::string(255, 'z') + "\nnext", 3);
    EXPECT_EQ(exact[0].size(), 255u);
    EXPECT_EQ(exact[1], "");
    EXPECT_EQ(exact[2], "next");
}

// ---------------------------------------------------------------------------
// Saving and loading

class SettingsFile : public WorkingDirectoryTest {
protected:
    // Loading a file must leave any field the file lacks at these values.
    void SetUp() override {
        WorkingDirectoryTest::SetUp();
        applysettings(before());
    }
    void TearDown() override {
        // Restores the values from before any load, so no test's globals leak into the next one.
        applysettings(startingsettings());
        WorkingDirectoryTest::TearDown();
    }

    // Writes the bytes as the settings file and requires loadsettings to report that it read a
    // file. It returns the globals as they are afterwards.
    SettingsState loadfrom(const std::string& bytes) {
        writefile("Pixelsifter.ini", bytes);
        EXPECT_TRUE(loadsettings());
        return currentsettings();
    }
};

TEST_F(SettingsFile, FirstRunWithAnnWritesTheEightLines) {
    applysettings(startingsettings());
    // No file exists yet, so the load reports false.
    EXPECT_FALSE(loadsettings());
    tbest = 999;  // start-up's default when there is no file
    strcpy(lastname, "Ann");
    savesettings();
    // The file holds a header, eight option integers, the name, tourncrypt, tenddate, the account
    // line (empty here), thickgrid and colourblanks, and tbest. Every line ends in CRLF.
    EXPECT_EQ(readfile("Pixelsifter.ini"),
              "Pixelsifter 14\r\n0 0 1 0 10 5 20 0\r\nAnn\r\n\r\n\r\n\r\n0 0\r\n999\r\n");
    // listing() ends each name with a space.
    EXPECT_EQ(listing(), "Pixelsifter.ini ") << "no temporary file is left behind";
}

TEST_F(SettingsFile, MissingFileChangesNothing) {
    EXPECT_FALSE(loadsettings());
    EXPECT_EQ(currentsettings(), before());
}

TEST_F(SettingsFile, SaveReplacesAnOlderFileWhole) {
    writefile("Pixelsifter.ini", std::string(5000, 'x'));
    applysettings(startingsettings());
    savesettings();
    EXPECT_EQ(readfile("Pixelsifter.ini").substr(0, 16), "Pixelsifter 14\r\n");
    // The starting values make 16+19+2+2+2+2+5+3 = 51 bytes. Because the file is exactly that
    // size, nothing of the 5000-byte file remains past the new text.
    EXPECT_EQ(readfile("Pixelsifter.ini").size(), 51u);
}

struct RoundTripCase {
    const char* label;
    SettingsState saved;
};

// gtest names each case in its output by its label.
void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.label; }

class SettingsRoundTrip : public SettingsFile, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(SettingsRoundTrip, LoadRestoresEverySavedValue) {
    applysettings(GetParam().saved);
    savesettings();
    // The save must carry every field, so each global is changed before the load.
    applysettings({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, "other", "", "other", ""});  // as a fresh run would differ
    ASSERT_TRUE(loadsettings());
    EXPECT_EQ(currentsettings(), GetParam().saved);
}

// In Extremes each text sits at its field's limit: 29 bytes for the name, 31 for the record and
// the date. The account code is eight bytes, counting the two bytes of é. The '%' and '\\' texts
// check that these characters pass through literally.
INSTANTIATE_TEST_SUITE_P(
    States, SettingsRoundTrip,
    ::testing::Values(
        RoundTripCase{"FirstRun", {0, 0, 1, 0, 10, 5, 20, 0, 0, 0, 999, "Ann", "", "", ""}},
        RoundTripCase{"EveryOptionSet",
                      {2, 1, 0, 1, 30, 16, 99, 1, 1, 1, 123, "Ann Marie O'Neil",
                       hexencrypt("XY1008015AB", "quillstack"), "31/12/2026 23:59", "ABCD1234"}},
        RoundTripCase{"Extremes",
                      {INT_MIN, -1, INT_MAX, 5, -30, 0, 1000000, 2, 3, -4, -999,
                       "abcdefghijklmnopqrstuvwxyz012", "0123456789012345678901234567890",
                       "a date with 31 characters......", "\xC3\xA9zz  %s"}},
        RoundTripCase{"AccountCodeEqualToItsKey", {1, 0, 1, 0, 10, 5, 20, 0, 0, 0, 0, "%n%s\\", "", "", "Plumbago"}}),
    [](const auto& tested) { return std::string(tested.param.label); });

struct AccountLineCase {
    const char* label;
    const char* acctcode;
    const char* line;
};

void PrintTo(const AccountLineCase& c, std::ostream* out) { *out << c.label; }

class AccountLine : public SettingsFile, public ::testing::WithParamInterface<AccountLineCase> {};

// Only a code of exactly eight characters is written, as its encrypted hex. Any other length gives
// an empty account line.
TEST_P(AccountLine, OnlyAnEightCharacterCodeIsWritten) {
    applysettings(startingsettings());
    strcpy(acctcode, GetParam().acctcode);
    savesettings();
    EXPECT_EQ(readfile("Pixelsifter.ini"), std::string("Pixelsifter 14\r\n0 0 1 0 10 5 20 0\r\n\r\n\r\n\r\n") +
                                               GetParam().line + "\r\n0 0\r\n0\r\n");
    EXPECT_STREQ(acctcode, GetParam().acctcode) << "saving leaves the code itself alone";
}

// The seven-character, nine-character and empty codes all give an empty account line.
INSTANTIATE_TEST_SUITE_P(Lengths, AccountLine,
                         ::testing::Values(AccountLineCase{"Eight", "ABCD1234", ABCD1234},
                                           AccountLineCase{"Seven", "ABCD123", ""},
                                           AccountLineCase{"Nine", "ABCD12345", ""},
                                           AccountLineCase{"Empty", "", ""}),
                         [](const auto& tested) { return std::string(tested.param.label); });

// ---------------------------------------------------------------------------
// Files of every version, and damaged ones

struct OldFileCase {
    const char* label;
    std::string bytes;
    // Holds the fields that a load of these bytes changes.
    std::function<void(SettingsState&)> changes;  // what the load changes in before()
};

void PrintTo(const OldFileCase& c, std::ostream* out) { *out << c.label; }

class OlderAndOddFiles : public SettingsFile, public ::testing::WithParamInterface<OldFileCase> {};

TEST_P(OlderAndOddFiles, LoadGivesTheValuesOfItsLayout) {
    // Any field the layout does not reach keeps its before() value.
    SettingsState expected = before();
    GetParam().changes(expected);
    EXPECT_EQ(loadfrom(GetParam().bytes), expected);
}

// OPTIONS7 has the seven option integers of the older layouts. OPTIONS8 adds showhundredths.
const std::string OPTIONS7 = "1 1 0 1 11 6 21\r\n";
const std::string OPTIONS8 = "1 1 0 1 11 6 21 0\r\n";

void options7(SettingsState& s) {
    // A file with seven option integers turns showhundredths on.
    s.level = 1, s.buttonswap = 1, s.upload = 0, s.useqmarks = 1, s.customx = 11, s.customy = 6,
    s.custommines = 21, s.showhundredths = 1;
}

void options8(SettingsState& s) {
    options7(s);
    s.showhundredths = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, OlderAndOddFiles,
    ::testing::Values(
        OldFileCase{"NoHeader", OPTIONS7 + "Bob\r\n1 1\r\n", options7},
        OldFileCase{"Version1_1", "Pixelsifter 1.1\r\n" + OPTIONS7 + "Bob\r\n" + ABCD1234 + "\r\n1 1\r\n9\r\n",
                    [](SettingsState& s) {
                        options7(s);
                        s.lastname = "Bob", s.acctcode = "ABCD1234";
                    }},
        OldFileCase{"Version1_2", "Pixelsifter 1.2\r\n" + OPTIONS7 + "Bob\r\n" + ABCD1234 + "\r\n1 0\r\n9\r\n",
                    [](SettingsState& s) {
                        options7(s);
                        s.lastname = "Bob", s.acctcode = "ABCD1234", s.thickgrid = 1, s.colourblanks = 0;
                    }},
        OldFileCase{"Version1_0", "Pixelsifter 1.0\r\n" + OPTIONS7 + "Bob\r\n", options7},
        OldFileCase{"Version13",
                    "Pixelsifter 13\r\n" + OPTIONS7 + "Bob\r\nA1B2\r\n1 Jan\r\n" + ABCD1234 + "\r\n0 1\r\n250\r\n",
                    [](SettingsState& s) {
                        options7(s);
                        s.lastname = "Bob", s.tourncrypt = "A1B2", s.tenddate = "1 Jan", s.acctcode = "ABCD1234",
                        s.thickgrid = 0, s.colourblanks = 1, s.tbest = 250;
                    }},
        OldFileCase{"Version14",
                    "Pixelsifter 14\r\n" + OPTIONS8 + "Bob\r\nA1B2\r\n1 Jan\r\n" + ABCD1234 + "\r\n0 1\r\n250\r\n",
                    [](SettingsState& s) {
                        options8(s);
                        s.lastname = "Bob", s.tourncrypt = "A1B2", s.tenddate = "1 Jan", s.acctcode = "ABCD1234",
                        s.thickgrid = 0, s.colourblanks = 1, s.tbest = 250;
                    }},
        OldFileCase{"LowerCaseHeaderIsNoHeader", "pixelsifter 14\r\n" + OPTIONS8 + "Bob\r\n",
                    [](SettingsState& s) { s.showhundredths = 1; }},
        OldFileCase{"HeaderWithoutVersion", "Pixelsifter\r\n" + OPTIONS8 + "Bob\r\n",
                    [](SettingsState& s) { s.showhundredths = 1; }},
        OldFileCase{"OctalAndHexIntegers", "Pixelsifter 14\r\n010 0x10 0X1f -010 +5 00 0xg 1\r\n",
                    [](SettingsState& s) {
                        // 010 is read as octal 8, 0x10 as 16 and 0X1f as 31. showhundredths keeps
                        // 7 because the eighth field is never reached.
                        s.level = 8, s.buttonswap = 16, s.upload = 31, s.useqmarks = -8, s.customx = 5,
                        s.customy = 0, s.custommines = 0;  // "0xg": the 0 parses, the x stops the line
                    }},
        OldFileCase{"ParsingStopsAtTheFirstBadField", "Pixelsifter 14\r\n1 2 x 4 5 6 7 8\r\n",
                    [](SettingsState& s) { s.level = 1, s.buttonswap = 2; }},
        OldFileCase{"ExtraIntegersAreIgnored", "Pixelsifter 14\r\n1 1 0 1 11 6 21 0 99 98\r\nBob\r\n",
                    [](SettingsState& s) {
                        options8(s);
                        s.lastname = "Bob";
                    }},
        OldFileCase{"IntegersOutOfRangeStopAtTheLimits", "Pixelsifter 14\r\n99999999999 -99999999999\r\n",
                    [](SettingsState& s) { s.level = INT_MAX, s.buttonswap = INT_MIN; }},
        OldFileCase{"EmptyAccountLineKeepsTheCode",
                    "Pixelsifter 14\r\n" + OPTIONS8 + "Bob\r\n\r\n\r\n\r\n0 0\r\n5\r\n",
                    [](SettingsState& s) {
                        options8(s);
                        s.lastname = "Bob", s.tourncrypt = "", s.tenddate = "", s.thickgrid = 0,
                        s.colourblanks = 0, s.tbest = 5;
                    }},
        OldFileCase{"MissingAccountLineKeepsTheCode", "Pixelsifter 14\r\n" + OPTIONS8 + "Bob\r\n\r\nsoon\r\n",
                    [](SettingsState& s) {
                        options8(s);
                        s.lastname = "Bob", s.tourncrypt = "", s.tenddate = "soon";
                    }},
        OldFileCase{"ShortAccountLineGivesAShortCode", "Pixelsifter 1.1\r\n" + OPTIONS7 + "Bob\r\n112E361\r\n",
                    [](SettingsState& s) {
                        options7(s);
                        s.lastname = "Bob", s.acctcode = "ABC";
                    }},
        OldFileCase{"LongAccountLineGivesEightCharacters",
                    "Pixelsifter 1.1\r\n" + OPTIONS7 + "Bob\r\n" + ABCD1234 + "5A5A5A\r\n",
                    [](SettingsState& s) {
                        options7(s);
                        s.lastname = "Bob", s.acctcode = "ABCD1234";
                    }},
        OldFileCase{"BareLineFeedsKeepTheLastCharacter", "Pixelsifter 14\n0 0 1 0 10 5 20 0\nAnn\n\n1 Jan\n\n1 1\n999\n",
                    [](SettingsState& s) {
                        s.level = 0, s.buttonswap = 0, s.upload = 1, s.useqmarks = 0, s.customx = 10,
                        s.customy = 5, s.custommines = 20, s.showhundredths = 0;
                        s.lastname = "Ann", s.tourncrypt = "", s.tenddate = "1 Jan", s.thickgrid = 1,
                        s.colourblanks = 1, s.tbest = 999;
                    }},
        OldFileCase{"LongTextsAreCutToTheirFields",
                    "Pixelsifter 14\r\n" + OPTIONS8 + std::string(40, 'n') + "\r\n" + std::string(40, 'c') +
                        "\r\n" + std::string(40, 'd') + "\r\n\r\n0 0\r\n1\r\n",
                    [](SettingsState& s) {
                        options8(s);
                        s.lastname = std::string(29, 'n'), s.tourncrypt = std::string(31, 'c'),
                        s.tenddate = std::string(31, 'd'), s.thickgrid = 0, s.colourblanks = 0, s.tbest = 1;
                    }},
        // The first 255 bytes of a 300-byte name are one line and the rest the
        // next, so every later field shifts down by one line.
        OldFileCase{"LineOf300BytesShiftsTheFields",
                    "Pixelsifter 14\r\n" + OPTIONS8 + std::string(300, 'N') + "\r\n\r\nD\r\n\r\n1 1\r\n5\r\n",
                    [](SettingsState& s) {
                        // The account line here is "D", a single hex digit, which gives an empty
                        // code. The empty line after it leaves thickgrid and colourblanks at 7. "1
                        // 1" then gives tbest its first integer, 1.
                        options8(s);
                        s.lastname = std::string(29, 'N'), s.tourncrypt = std::string(31, 'N'), s.tenddate = "",
                        s.acctcode = "", s.tbest = 1;
                    }},
        OldFileCase{"ZeroByteEndsAText", "Pixelsifter 1.1\r\n" + OPTIONS7 + std::string("A\0B\r\n", 5),
                    [](SettingsState& s) {
                        options7(s);
                        s.lastname = "A";
                    }}),
    [](const auto& tested) { return std::string(tested.param.label); });

TEST_F(SettingsFile, FileCutShortAtEveryLineLoadsTheLinesItHas) {
    const std::vector<std::string> lines = {"Pixelsifter 14\r\n", "2 1 0 1 30 16 99 1\r\n", "Bob\r\n",
                                            "A1B2\r\n",           "1 Jan\r\n",             std::string(ABCD1234) + "\r\n",
                                            "1 0\r\n",            "250\r\n"};
    // What each line adds to before(); with no line at all the file has no
    // header, and an older layout turns showhundredths on.
    const std::vector<std::function<void(SettingsState&)>> adds = {
        [](SettingsState& s) { s.showhundredths = 7; },
        [](SettingsState& s) {
            s.level = 2, s.buttonswap = 1, s.upload = 0, s.useqmarks = 1, s.customx = 30, s.customy = 16,
            s.custommines = 99, s.showhundredths = 1;
        },
        [](SettingsState& s) { s.lastname = "Bob"; },
        [](SettingsState& s) { s.tourncrypt = "A1B2"; },
        [](SettingsState& s) { s.tenddate = "1 Jan"; },
        [](SettingsState& s) { s.acctcode = "ABCD1234"; },
        [](SettingsState& s) { s.thickgrid = 1, s.colourblanks = 0; },
        [](SettingsState& s) { s.tbest = 250; },
    };
    std::string file;
    SettingsState expected = before();
    // The empty file counts as headerless, so showhundredths turns on. A lone version 14 header
    // line then sets it back to 7.
    expected.showhundredths = 1;
    for (size_t kept = 0; kept <= lines.size(); kept++) {
        // Each load changes the globals, so each pass starts again from before().
        applysettings(before());
        EXPECT_EQ(loadfrom(file), expected) << "after " << kept << " lines";
        if (kept == lines.size()) break;
        file += lines[kept];
        adds[kept](expected);
    }
}

TEST_F(SettingsFile, JunkLoadsWithinEveryField) {
    // A fixed seed makes any failing file repeat from run to run.
    std::mt19937 random(20261212);
    const std::string pieces[] = {"Pixelsifter 14", "Pixelsifter 1.1", "Pixelsifter 13", "\r\n", "\n", "\r",
                                  "0x", "-", " ", std::string(1, '\0'), "9999999999", "1.5e9"};
    // Each of the 400 files is up to 899 bytes long. Roughly a quarter of its additions are
    // headers, line ends or number fragments, and the rest are random bytes. The assertions
    // require every text to stay within its field.
    for (int trial = 0; trial < 400; trial++) {
        std::string bytes;
        int length = random() % 900;
        while (static_cast<int>(bytes.size()) < length) {
            if (random() % 4 == 0)
                bytes += pieces[random() % (sizeof pieces / sizeof pieces[0])];
            else
                bytes += static_cast<char>(random() % 256);
        }
        applysettings(before());
        loadfrom(bytes);
        ASSERT_LE(strlen(lastname), 29u);
        ASSERT_LE(strlen(tourncrypt), 31u);
        ASSERT_LE(strlen(tenddate), 31u);
        ASSERT_LE(strlen(acctcode), 8u);
        // tourncode is filled by the decoding of the record during the load.
        ASSERT_LE(strlen(tourncode), 2u);
    }
}

// ---------------------------------------------------------------------------
// The tournament record

struct RecordCase {
    const char* label;
    const char* record;
    int tx, ty, tmines;
    const char* tourncode;
};

void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.label; }

class TournamentRecord : public ::testing::TestWithParam<RecordCase> {
protected:
    // This suite does not use SettingsFile. Clearing tourncrypt keeps its record from reaching
    // later tests.
    void TearDown() override { tourncrypt[0] = 0; }
};

TEST_P(TournamentRecord, FieldsAreReadByPosition) {
    const RecordCase& c = GetParam();
    // Setting every output to -5 and "?" shows that scancode wrote each field, including the
    // zeros.
    tx = ty = tmines = -5;
    strcpy(tourncode, "?");
    strcpy(tourncrypt, hexencrypt(c.record, "quillstack").c_str());
    scancode();
    EXPECT_EQ(tx, c.tx);
    EXPECT_EQ(ty, c.ty);
    EXPECT_EQ(tmines, c.tmines);
    EXPECT_STREQ(tourncode, c.tourncode);
}

// After two ignored characters, the cases show tx at positions 2–3, ty at 4–5, tmines at 6–8 and
// the code at 9–10. Numbers are read as decimals truncated toward zero, and a too-large or
// infinite value gives INT_MAX. The code is the first word of its two characters. Positions past a
// short record count as empty.
INSTANTIATE_TEST_SUITE_P(
    Records, TournamentRecord,
    ::testing::Values(RecordCase{"Full", "XY1008015AB", 10, 8, 15, "AB"},
                      RecordCase{"LongerThanEleven", "XY1008015ABCDEF", 10, 8, 15, "AB"},
                      RecordCase{"CodeIsItsFirstWord", "XY 9 7 42 Q", 9, 7, 42, "Q"},
                      RecordCase{"CodeOfSpaces", "XY1008015  ", 10, 8, 15, ""},
                      RecordCase{"NumbersTruncateTowardZero", "XY7.-31.9C1", 7, -3, 1, "C1"},
                      RecordCase{"NotNumbers", "XYabcdefghi", 0, 0, 0, "hi"},
                      RecordCase{"NegativeFractionTruncatesTowardZero", "XY00-1-.9AB", 0, -1, 0, "AB"},
                      RecordCase{"TooLargeForAnInteger", "XY1e9e9e9AB", 1, 9, INT_MAX, "AB"},
                      RecordCase{"Infinity", "XY0000infAB", 0, 0, INT_MAX, "AB"},
                      RecordCase{"NotANumber", "XY0000nanAB", 0, 0, 0, "AB"},
                      RecordCase{"ShortRecordReadsMissingPositionsAsEmpty", "XY10", 10, 0, 0, ""},
                      RecordCase{"ShortRecordMidField", "XY1008", 10, 8, 0, ""}),
    [](const auto& tested) { return std::string(tested.param.label); });

// With tourncrypt empty, scancode leaves every output as it was.
TEST(TournamentRecordEmpty, EmptyRecordChangesNothing) {
    tourncrypt[0] = 0;
    tx = 3, ty = 4, tmines = 5;
    strcpy(tourncode, "Z");
    scancode();
    EXPECT_EQ(tx, 3);
    EXPECT_EQ(ty, 4);
    EXPECT_EQ(tmines, 5);
    EXPECT_STREQ(tourncode, "Z");
}

TEST_F(SettingsFile, LoadingDecodesTheTournamentRecord) {
    tx = ty = tmines = 0;
    // Loading the record "XY1510090ZZ" gives tx 15, ty 10 and tmines 90 (read from "090"), with
    // the code "ZZ".
    loadfrom("Pixelsifter 14\r\n" + OPTIONS8 + "Bob\r\n" + hexencrypt("XY1510090ZZ", "quillstack") + "\r\n");
    EXPECT_EQ(tx, 15);
    EXPECT_EQ(ty, 10);
    EXPECT_EQ(tmines, 90);
    EXPECT_STREQ(tourncode, "ZZ");
}

}  // namespace

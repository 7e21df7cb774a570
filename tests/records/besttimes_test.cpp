/*
 * Tests the best-times table of four levels by ten ranks against its file hiscores.dat: reset,
 * loading the headerless and the versioned layouts, saving in the layout that was found, merging
 * with a file another game wrote after the load, and refreshing. Helpers turn the table into 40
 * "name/seconds" texts, so a whole table compares in one expectation. The fixture fills every
 * entry with "Before/5" before each test, so an entry a load leaves alone can be seen. It resets
 * the table and loadedver afterwards, so no test sees another's state. Parameterized suites list
 * layouts, concurrent changes and odd files, each named by its label.
 */
#include "records/besttimes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "workdir.h"

namespace {

// The table as 40 texts "name/seconds", level by level, rank by rank.
using Entries = std::vector<std::string>;

// Index into an Entries list for a level and rank. For example, level 1, rank 0 is 10, the first
// entry of the second level.
int at(int level, int rank) { return level * 10 + rank; }

std::string entry(const std::string& name, int seconds) { return name + "/" + std::to_string(seconds); }

// Levels in the outer loop and ranks in the inner one, the same order at() assumes.
Entries entriesof(HISCORE table[4][10]) {
    Entries entries;
    for (int level = 0; level < 4; level++)
        for (int rank = 0; rank < 10; rank++)
            entries.push_back(entry(table[level][rank].name, table[level][rank].seconds));
    return entries;
}

// Gives all 40 entries the same name and time. The name must fit an entry's name field.
void fill(HISCORE table[4][10], const char* name, int seconds) {
    for (int level = 0; level < 4; level++)
        for (int rank = 0; rank < 10; rank++) {
            strcpy(table[level][rank].name, name);
            table[level][rank].seconds = seconds;
        }
}

// A whole version 1.1 file whose every entry differs from every other.
std::vector<std::string> version11lines() {
    // The header comes first, then a name line and a seconds line for each entry, 81 lines in all.
    // The time is level*100+rank, so level 2, rank 3 gives 203 and no two entries are alike.
    std::vector<std::string> lines = {"PixelsifterTimes 1.1\r\n"};
    for (int level = 0; level < 4; level++)
        for (int rank = 0; rank < 10; rank++) {
            lines.push_back("Player " + std::to_string(level) + "-" + std::to_string(rank) + "\r\n");
            lines.push_back(std::to_string(level * 100 + rank) + "\r\n");
        }
    return lines;
}

// Joins the first count lines, or fewer if the list is shorter. A small count stands for a file
// cut short.
std::string joined(const std::vector<std::string>& lines, size_t count) {
    std::string text;
    for (size_t i = 0; i < count && i < lines.size(); i++) text += lines[i];
    return text;
}

class BestTimesFile : public WorkingDirectoryTest {
protected:
    void SetUp() override {
        WorkingDirectoryTest::SetUp();
        fill(hiscore, "Before", 5);  // no file in these tests holds this entry
        setbesttimesfailurehandler(nullptr);
    }
    void TearDown() override {
        // The table and loadedver outlive the test, so they go back to their defaults here.
        resethiscores(hiscore);
        loadedver = 0;
        WorkingDirectoryTest::TearDown();
    }

    // The load must report success whenever the file exists; the returned texts reflect the table
    // after the load.
    Entries loadfrom(const std::string& bytes) {
        writefile("hiscores.dat", bytes);
        EXPECT_TRUE(loadhiscores(hiscore));
        return entriesof(hiscore);
    }
};

TEST_F(BestTimesFile, ResetFillsEveryEntryWithTheDefault) {
    resethiscores(hiscore);
    EXPECT_EQ(entriesof(hiscore), Entries(40, "Anonymous/999"));
    EXPECT_EQ(listing(), "") << "a reset only changes memory";
}

TEST_F(BestTimesFile, FirstRunWithAnnWritesSixLines) {
    resethiscores(hiscore);
    // With no file, the load returns false, loadedver stays 0 and the defaults remain.
    EXPECT_FALSE(loadhiscores(hiscore));
    EXPECT_EQ(loadedver, 0.0f);
    EXPECT_EQ(entriesof(hiscore), Entries(40, "Anonymous/999"));
    strcpy(hiscore[0][0].name, "Ann");
    hiscore[0][0].seconds = 42;
    savehiscores(hiscore);
    // The headerless layout as saved holds only rank 0 of levels 0 to 2, six lines in all, each
    // ending in CRLF.
    EXPECT_EQ(readfile("hiscores.dat"), "Ann\r\n42\r\nAnonymous\r\n999\r\nAnonymous\r\n999\r\n");
    EXPECT_EQ(listing(), "hiscores.dat ");
}

struct LayoutCase {
    const char* label;
    std::string bytes;
};

// Lets test output show the label instead of the raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.label; }

class BestTimesRoundTrip : public BestTimesFile, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(BestTimesRoundTrip, FileIsWrittenBackUnchanged) {
    resethiscores(hiscore);
    // The load goes into a freshly reset table, and the save must give back every byte, CRLF
    // endings included.
    loadfrom(GetParam().bytes);
    savehiscores(hiscore);
    EXPECT_EQ(readfile("hiscores.dat"), GetParam().bytes);
}

// The odd-names case carries punctuation, a negative time, a 31-character name (the longest kept),
// an empty name and the largest int as seconds.
INSTANTIATE_TEST_SUITE_P(
    Layouts, BestTimesRoundTrip,
    ::testing::Values(LayoutCase{"WithoutHeader", "Ann\r\n42\r\nAnonymous\r\n999\r\nAnonymous\r\n999\r\n"},
                      LayoutCase{"WithoutHeaderOddNames",
                                 "Ann & Bob #1 %s\r\n-3\r\n" + std::string(31, 'x') + "\r\n0\r\n\r\n2147483647\r\n"},
                      LayoutCase{"Version11", joined(version11lines(), 81)}),
    [](const auto& tested) { return std::string(tested.param.label); });

TEST_F(BestTimesFile, TheLayoutFoundIsTheLayoutWritten) {
    // A version other than 1.1 reads nothing, and the next save writes 1.1 with
    // the table as it stands.
    loadfrom("PixelsifterTimes 2\r\nAnn\r\n42\r\n");
    // The number after the header word is read as a float; 2 is not a version that is read, so
    // every entry stays Before/5.
    EXPECT_EQ(loadedver, 2.0f);
    savehiscores(hiscore);
    std::string expected = "PixelsifterTimes 1.1\r\n";
    // All 40 entries in the 1.1 layout, each still Before/5.
    for (int i = 0; i < 40; i++) expected += "Before\r\n5\r\n";
    EXPECT_EQ(readfile("hiscores.dat"), expected);

    // A header alone. 1.15 is read like 1.1, and the save writes the 1.1 header again.
    loadfrom("PixelsifterTimes 1.15\r\n");
    EXPECT_EQ(loadedver, 1.15f);
    savehiscores(hiscore);
    // 22 bytes is the header line with its CRLF.
    EXPECT_EQ(readfile("hiscores.dat").substr(0, 22), "PixelsifterTimes 1.1\r\n");
}

// Another game in the same directory wrote the file after this one loaded it;
// then this one saves. What either changed is kept; where both changed an entry,
// the better time stays.
struct SinceCase {
    const char* label;
    std::string loaded;                      // the file when this game started
    std::string written;                     // what the other game wrote since ("" removed it)
    std::function<void(HISCORE[4][10])> ours;  // what this game did meanwhile
    std::string expected;
};

void PrintTo(const SinceCase& c, std::ostream* out) { *out << c.label; }

// Rank 0 is the only rank the headerless layout keeps for a level.
void record(HISCORE table[4][10], int level, const char* name, int seconds) {
    strcpy(table[level][0].name, name);
    table[level][0].seconds = seconds;
}

// A headerless file with one record on each of levels 0, 1 and 2.
const char THREE[] = "A\r\n50\r\nB\r\n60\r\nC\r\n70\r\n";

// The whole 1.1 file with one entry changed.
std::string version11with(int index, const std::string& name, int seconds) {
    std::vector<std::string> lines = version11lines();
    lines[1 + 2 * index] = name + "\r\n";
    lines[2 + 2 * index] = std::to_string(seconds) + "\r\n";
    return joined(lines, lines.size());
}

class BestTimesSince : public BestTimesFile, public ::testing::WithParamInterface<SinceCase> {};

TEST_P(BestTimesSince, SaveKeepsWhatEitherGameRecorded) {
    const SinceCase& c = GetParam();
    resethiscores(hiscore);
    loadfrom(c.loaded);
    if (c.written.empty())
        std::filesystem::remove("hiscores.dat");
    else
        writefile("hiscores.dat", c.written);
    c.ours(hiscore);
    // The expected bytes hold changes from both sides, so the save merges the table with what is
    // on disk now rather than overwriting it.
    savehiscores(hiscore);
    EXPECT_EQ(readfile("hiscores.dat"), c.expected);
    // The table in memory is what was written: saved again, nothing changes.
    savehiscores(hiscore);
    EXPECT_EQ(readfile("hiscores.dat"), c.expected);
}

// Where both sides changed level 0, the lower time wins: 20 beats 40, and 40 beats 45. A tie keeps
// the file's entry. A reset turns entries this game had loaded into Anonymous/999. With the file
// removed, the loaded table plus this game's change is written.
INSTANTIATE_TEST_SUITE_P(
    Cases, BestTimesSince,
    ::testing::Values(
        SinceCase{"NothingChangedThere", THREE, THREE, [](HISCORE table[4][10]) { record(table, 0, "Me", 40); },
                  "Me\r\n40\r\nB\r\n60\r\nC\r\n70\r\n"},
        SinceCase{"RecordsOnTwoLevels", THREE, "A\r\n50\r\nX\r\n30\r\nC\r\n70\r\n",
                  [](HISCORE table[4][10]) { record(table, 0, "Me", 40); }, "Me\r\n40\r\nX\r\n30\r\nC\r\n70\r\n"},
        SinceCase{"TheirsIsBetter", THREE, "Y\r\n20\r\nB\r\n60\r\nC\r\n70\r\n",
                  [](HISCORE table[4][10]) { record(table, 0, "Me", 40); }, "Y\r\n20\r\nB\r\n60\r\nC\r\n70\r\n"},
        SinceCase{"OursIsBetter", THREE, "Y\r\n45\r\nB\r\n60\r\nC\r\n70\r\n",
                  [](HISCORE table[4][10]) { record(table, 0, "Me", 40); }, "Me\r\n40\r\nB\r\n60\r\nC\r\n70\r\n"},
        SinceCase{"EqualTimesKeepTheFile", THREE, "Y\r\n40\r\nB\r\n60\r\nC\r\n70\r\n",
                  [](HISCORE table[4][10]) { record(table, 0, "Me", 40); }, "Y\r\n40\r\nB\r\n60\r\nC\r\n70\r\n"},
        SinceCase{"ResetStillResets", THREE, THREE,
                  [](HISCORE table[4][10]) {
                      resethiscores(table);
                      record(table, 1, "Me", 400);
                  },
                  "Anonymous\r\n999\r\nMe\r\n400\r\nAnonymous\r\n999\r\n"},
        // A reset clears what this game had seen, not a record it never saw.
        SinceCase{"ResetKeepsARecordSetSince", THREE, "A\r\n50\r\nB\r\n60\r\nZ\r\n10\r\n",
                  [](HISCORE table[4][10]) {
                      resethiscores(table);
                      record(table, 1, "Me", 400);
                  },
                  "Anonymous\r\n999\r\nMe\r\n400\r\nZ\r\n10\r\n"},
        SinceCase{"FileRemovedMeanwhile", THREE, "", [](HISCORE table[4][10]) { record(table, 2, "Me", 40); },
                  "A\r\n50\r\nB\r\n60\r\nMe\r\n40\r\n"},
        // A file of version 1.1 holds more than three entries: none is lost.
        SinceCase{"TheOtherWroteVersion11", THREE, version11with(at(1, 0), "X", 1),
                  [](HISCORE table[4][10]) { record(table, 2, "Me", 40); },
                  [] {
                      std::string text = version11with(at(1, 0), "X", 1);
                      // "Player 2-0\r\n" is 12 bytes and "200\r\n" is 5, so the 17 bytes replaced
                      // are exactly level 2's rank 0 entry.
                      return text.replace(text.find("Player 2-0\r\n200\r\n"), 17, "Me\r\n40\r\n");
                  }()}),
    [](const auto& tested) { return std::string(tested.param.label); });

// Like a save, the refresh merges: the reset clears A and C, X/30 from the other game comes in,
// and only memory changes.
TEST_F(BestTimesFile, RefreshBringsInAnotherGamesRecordAndKeepsAReset) {
    resethiscores(hiscore);
    loadfrom(THREE);
    resethiscores(hiscore);  // "Reset Scores" here
    writefile("hiscores.dat", "A\r\n50\r\nX\r\n30\r\nC\r\n70\r\n");
    refreshhiscores(hiscore);
    Entries expected(40, "Anonymous/999");
    expected[at(1, 0)] = "X/30";
    EXPECT_EQ(entriesof(hiscore), expected);
    EXPECT_EQ(readfile("hiscores.dat"), "A\r\n50\r\nX\r\n30\r\nC\r\n70\r\n") << "a refresh writes nothing";
}

struct OddFileCase {
    const char* label;
    std::string bytes;
    float loadedver;
    std::function<void(Entries&)> changes;  // what the load changes in a table of "Before/5"
};

void PrintTo(const OddFileCase& c, std::ostream* out) { *out << c.label; }

class OddBestTimesFiles : public BestTimesFile, public ::testing::WithParamInterface<OddFileCase> {};

TEST_P(OddBestTimesFiles, LoadGivesTheEntriesOfItsLayout) {
    // Starts from the fixture's Before/5 table and applies the changes each case expects.
    Entries expected(40, "Before/5");
    GetParam().changes(expected);
    EXPECT_EQ(loadfrom(GetParam().bytes), expected);
    EXPECT_EQ(loadedver, GetParam().loadedver);
}

// Every entry of version11lines() read into its own place.
void version11entries(Entries& e) {
    for (int level = 0; level < 4; level++)
        for (int rank = 0; rank < 10; rank++)
            e[at(level, rank)] = entry("Player " + std::to_string(level) + "-" + std::to_string(rank),
                                       level * 100 + rank);
}

// In the headerless layout, reading stops at the first level without a complete entry. That level
// gets Anonymous/999, and the levels after it keep their values.
INSTANTIATE_TEST_SUITE_P(
    Files, OddBestTimesFiles,
    ::testing::Values(
        OddFileCase{"NoHeaderThreeLevels", "Ann\r\n42\r\nBob\r\n100\r\nCy\r\n300\r\n", 0,
                    [](Entries& e) {
                        // Three entries fill rank 0 of levels 0 to 2, and level 3 gets the
                        // default. Ranks 1 to 9 keep Before/5, as this layout has no place for
                        // them.
                        e[at(0, 0)] = "Ann/42", e[at(1, 0)] = "Bob/100", e[at(2, 0)] = "Cy/300";
                        e[at(3, 0)] = "Anonymous/999";
                    }},
        OddFileCase{"NoHeaderFourLevels", "A\r\n1\r\nB\r\n2\r\nC\r\n3\r\nD\r\n4\r\nE\r\n5\r\n", 0,
                    [](Entries& e) {
                        // With all four levels filled, the fifth pair has nowhere to go and is
                        // ignored.
                        e[at(0, 0)] = "A/1", e[at(1, 0)] = "B/2", e[at(2, 0)] = "C/3", e[at(3, 0)] = "D/4";
                    }},
        OddFileCase{"NoHeaderTwoLevels", "Ann\r\n42\r\nBob\r\n100\r\n", 0,
                    [](Entries& e) {
                        // Level 2 gets the default while level 3 keeps Before/5: only the first
                        // level without an entry is reset.
                        e[at(0, 0)] = "Ann/42", e[at(1, 0)] = "Bob/100", e[at(2, 0)] = "Anonymous/999";
                    }},
        OddFileCase{"NoHeaderBareLineFeedEndsTheEntries", "Ann\r\n42\r\n\nBob\r\n100\r\n", 0,
                    [](Entries& e) { e[at(0, 0)] = "Ann/42", e[at(1, 0)] = "Anonymous/999"; }},
        OddFileCase{"NoHeaderEmptyNameIsAName", "Ann\r\n42\r\n\r\n100\r\n", 0,
                    [](Entries& e) {
                        // An empty CRLF line in the name position is an empty name, unlike the
                        // bare LF line in the case before it, which ends the entries.
                        e[at(0, 0)] = "Ann/42", e[at(1, 0)] = "/100", e[at(2, 0)] = "Anonymous/999";
                    }},
        OddFileCase{"NoHeaderMissingSecondsKeepTheirValue", "Ann\r\n", 0,
                    [](Entries& e) { e[at(0, 0)] = "Ann/5", e[at(1, 0)] = "Anonymous/999"; }},
        OddFileCase{"NoHeaderBareLineFeedsKeepTheLastCharacter", "Ann\n42\nBob\n7\nCy\n8\n", 0,
                    [](Entries& e) {
                        // With LF-only endings, names and numbers still come out whole, as they do
                        // with CRLF.
                        e[at(0, 0)] = "Ann/42", e[at(1, 0)] = "Bob/7", e[at(2, 0)] = "Cy/8";
                        e[at(3, 0)] = "Anonymous/999";
                    }},
        OddFileCase{"EmptyFile", "", 0, [](Entries& e) { e[at(0, 0)] = "Anonymous/999"; }},
        OddFileCase{"Version11", joined(version11lines(), 81), 1.1f, version11entries},
        OddFileCase{"Version1_15ReadsAs1_1", "PixelsifterTimes 1.15" + joined(version11lines(), 81).substr(20),
                    1.15f, version11entries},
        OddFileCase{"Version1_2ReadsNothing", "PixelsifterTimes 1.2" + joined(version11lines(), 81).substr(20),
                    1.2f, [](Entries&) {}},
        OddFileCase{"Version11CutShortKeepsTheRest", "PixelsifterTimes 1.1\r\nAnn\r\n42\r\nBob\r\n", 1.1f,
                    [](Entries& e) { e[at(0, 0)] = "Ann/42", e[at(0, 1)] = "Bob/5"; }},
        OddFileCase{"HeaderWithoutVersionIsAName", "PixelsifterTimes\r\n42\r\n", 0,
                    [](Entries& e) {
                        // Without a version after it, the header word is just the first name, and
                        // 42 is its time.
                        e[at(0, 0)] = "PixelsifterTimes/42", e[at(1, 0)] = "Anonymous/999";
                    }},
        OddFileCase{"LowerCaseHeaderIsAName", "pixelsifterTimes 1.1\r\nAnn\r\n42\r\n", 0,
                    [](Entries& e) {
                        // The header match is case-sensitive, so that line is a name. "Ann" is no
                        // number, so its seconds keep 5. Then "42" is a name with no seconds line,
                        // and level 2 gets the default.
                        e[at(0, 0)] = "pixelsifterTimes 1.1/5", e[at(1, 0)] = "42/5";
                        e[at(2, 0)] = "Anonymous/999";
                    }},
        OddFileCase{"OctalAndHexSeconds", "A\r\n010\r\nB\r\n0x10\r\nC\r\n-7 9\r\n", 0,
                    [](Entries& e) {
                        // Seconds follow the prefix: 010 is octal 8 and 0x10 is hex 16. Reading
                        // stops at the first character that is not a digit, so "-7 9" gives -7.
                        e[at(0, 0)] = "A/8", e[at(1, 0)] = "B/16", e[at(2, 0)] = "C/-7";
                        e[at(3, 0)] = "Anonymous/999";
                    }},
        OddFileCase{"LongNameIsCutTo31", std::string(40, 'n') + "\r\n42\r\n", 0,
                    [](Entries& e) {
                        // A name longer than 31 characters keeps its first 31.
                        e[at(0, 0)] = std::string(31, 'n') + "/42", e[at(1, 0)] = "Anonymous/999";
                    }},
        // The first 255 bytes are one line, the rest the next, and every later
        // line shifts down by one.
        OddFileCase{"LineOf300BytesShiftsTheLines", std::string(300, 'N') + "\r\n42\r\nBob\r\n7\r\n", 0,
                    [](Entries& e) {
                        // The lines read are 255 Ns, 45 Ns, "42", "Bob" and "7". The 255 Ns become
                        // a name cut to 31, and the 45 Ns fail as seconds. "42" is a name whose
                        // seconds line "Bob" is no number, and "7" is a name with no seconds. Each
                        // keeps 5.
                        e[at(0, 0)] = std::string(31, 'N') + "/5", e[at(1, 0)] = "42/5", e[at(2, 0)] = "7/5";
                        e[at(3, 0)] = "Anonymous/999";
                    }},
        OddFileCase{"ZeroByteEndsAName", std::string("A\0B\r\n4\r\n", 8), 0,
                    [](Entries& e) { e[at(0, 0)] = "A/4", e[at(1, 0)] = "Anonymous/999"; }}),
    [](const auto& tested) { return std::string(tested.param.label); });

// Unlike the headerless layout, a cut-short 1.1 file sets no default: entries it never reached
// keep Before/5.
TEST_F(BestTimesFile, Version11CutShortAtEveryLineLoadsTheLinesItHas) {
    std::vector<std::string> lines = version11lines();
    Entries full(40, "Before/5");
    version11entries(full);
    for (size_t kept = 1; kept <= lines.size(); kept++) {
        // Refills each round, so entries from the previous, longer file do not carry over.
        fill(hiscore, "Before", 5);
        Entries expected(40, "Before/5");
        // kept counts the header too. For example, kept 4 leaves three entry lines: entry 0 whole
        // and entry 1 a name without seconds, which keeps 5.
        size_t entrylines = kept - 1;
        for (size_t i = 0; i < entrylines / 2; i++) expected[i] = full[i];
        if (entrylines % 2) expected[entrylines / 2] = full[entrylines / 2].substr(0, full[entrylines / 2].find('/')) + "/5";
        EXPECT_EQ(loadfrom(joined(lines, kept)), expected) << "after " << kept << " lines";
    }
}

TEST_F(BestTimesFile, JunkLoadsWithinEveryName) {
    // A fixed seed gives the same 400 inputs on every run.
    std::mt19937 random(4242);
    // Header words, both line endings, a hex prefix, a zero byte and a number too large for an int
    // steer the random bytes into the reader's branches.
    const std::string pieces[] = {"PixelsifterTimes 1.1", "PixelsifterTimes 1.15", "\r\n", "\n", "0x",
                                  std::string(1, '\0'), "-99999999999"};
    for (int trial = 0; trial < 400; trial++) {
        std::string bytes;
        // The target length is under 3000 bytes, and the last piece may run past it.
        int length = random() % 3000;
        while (static_cast<int>(bytes.size()) < length) {
            if (random() % 4 == 0)
                bytes += pieces[random() % (sizeof pieces / sizeof pieces[0])];
            else
                bytes += static_cast<char>(random() % 256);
        }
        fill(hiscore, "Before", 5);
        loadfrom(bytes);
        // Whatever the bytes, every one of the 40 names must stay within 31 characters.
        for (int level = 0; level < 4; level++)
            for (int rank = 0; rank < 10; rank++) ASSERT_LE(strlen(hiscore[level][rank].name), 31u);
    }
}

}  // namespace

/*
 * Checks the upload values against fixed numbers: the a and b that go with a time, a level and,
 * for b, the raw name bytes, then the query URL built from them with the name percent-encoded. It
 * also checks that saving the URL leaves exactly its bytes in lasturl.txt, in a fresh directory,
 * and that a time check matches only the time it was made for.
 */
#include "records/upload.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "resources/addresses.h"
#include "workdir.h"

namespace {

struct UploadCase {
    const char* label;
    const char* name;
    int disptime;
    int level;
    int a;
    int b;
};

void PrintTo(const UploadCase& c, std::ostream* out) { *out << c.label; }

class UploadValues : public ::testing::TestWithParam<UploadCase> {};

// For "abc" at 100 seconds on level 0, the bytes give 33*38 + 34*39 + 35*40 = 3980 and the level
// gives 3*1 = 3. Since 33 % 7 is 5, the time adds (5 + 1)*100 = 600, for 4583. One second later
// adds 6.
TEST_P(UploadValues, AAndBFromTheRawName) {
    const UploadCase& c = GetParam();
    EXPECT_EQ(uploadvaluea(c.disptime, c.level), c.a);
    EXPECT_EQ(uploadvalueb(c.name, c.disptime, c.level), c.b);
}

// b = sum of (c - 64)(c - 59) over the signed bytes + (L + 3)(L + 1) + (r + 1)t,
// r the truncated remainder of (first byte - 64) / 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, UploadValues,
    ::testing::Values(
        UploadCase{"WorkedExample", "abc", 100, 0, 5880004, 4583},
        UploadCase{"WorkedExampleOneSecondLater", "abc", 101, 0, 5871607, 4589},
        UploadCase{"IntermediateAtTheCap", "abc", 999, 1, 753008, 3980 + 8 + 6 * 999},
        UploadCase{"ExpertAtTheCap", "abc", 999, 2, 753009, 3980 + 15 + 6 * 999},
        UploadCase{"ZeroSeconds", "abc", 0, 0, 6750004, 3983},
        // "1" is byte 49: -15 % 7 is -1 when truncated, so b ignores the time.
        UploadCase{"RemainderMinusOneAtOneTime", "1", 100, 0, 5880004, 150 + 3},
        UploadCase{"RemainderMinusOneAtAnotherTime", "1", 500, 0, 3000004, 150 + 3},
        UploadCase{"QuestionMark", "?", 250, 1, 4687505, -4 + 8},
        // "0" is byte 48: -16 % 7 is -2, so (r + 1) t subtracts the time.
        UploadCase{"NegativeRemainderSubtracts", "0", 100, 0, 5880004, 176 + 3 - 100},
        // Byte 0xE9 counts as -23.
        UploadCase{"ByteAbove127", "\xE9", 10, 2, 6660306, 7134 + 15 - 2 * 10},
        UploadCase{"TwoBytesAbove127", "\xC3\xA9", 100, 0, 5880004, 15000 + 22046 + 3 - 5 * 100},
        UploadCase{"SpacesAndAmpersand", "A &B", 50, 0, 6307504,
                   (1 * 6) + (-32 * -27) + (-26 * -21) + (2 * 7) + 3 + (1 + 1) * 50},
        UploadCase{"LongestName", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzz", 999, 2, 753009, 29 * (58 * 63) + 15 + 3 * 999}),
    [](const auto& tested) { return std::string(tested.param.label); });

struct UrlCase {
    const char* label;
    const char* name;
    const char* query;
};

void PrintTo(const UrlCase& c, std::ostream* out) { *out << c.label; }

class UploadUrl : public ::testing::TestWithParam<UrlCase> {};

// Every case uses time 100 and level 0, so a is 5880004 whatever the name. Letters, digits and - .
// _ ~ pass through, and every other byte, space included, becomes a percent sign and two
// upper-case hex digits, as with %C3%A9.
TEST_P(UploadUrl, NameIsPercentEncoded) {
    EXPECT_EQ(uploadurl(GetParam().name, 100, 0),
              std::string("http://" UPLOADHOST "/cgi-bin/uploadtime.cgi?") + GetParam().query);
}

INSTANTIATE_TEST_SUITE_P(
    Names, UploadUrl,
    ::testing::Values(UrlCase{"WorkedExample", "abc", "name=abc&a=5880004&b=4583"},
                      UrlCase{"SpacesAmpersandAndNumberSign", "Ann & Bob #1",
                              "name=Ann%20%26%20Bob%20%231&a=5880004&b=12669"},
                      UrlCase{"UnreservedMarksStay", "a-b.c_d~e", "name=a-b.c_d~e&a=5880004&b=13383"},
                      UrlCase{"PercentPlusAndSlash", "%+/=?", "name=%25%2B%2F%3D%3F&a=5880004&b=627"},
                      UrlCase{"BytesAbove127", "\xC3\xA9", "name=%C3%A9&a=5880004&b=36549"}),
    [](const auto& tested) { return std::string(tested.param.label); });

class LastUrlFile : public WorkingDirectoryTest {};

TEST_F(LastUrlFile, HoldsExactlyTheUrlBytes) {
    // The file starts longer than the URL, so a save that kept the old length would leave trailing
    // 'o' bytes and fail the exact comparison.
    writefile("lasturl.txt", std::string(500, 'o'));
    std::string url = uploadurl("Ann & Bob", 42, 1);
    saveurl(url);
    EXPECT_EQ(readfile("lasturl.txt"), url);
    EXPECT_EQ(listing(), "lasturl.txt ");
}

TEST(TimeCheck, MatchesOnlyTheTimeItWasMadeFor) {
    std::set<int> checks;
    // At t = 0, t - 1 wraps to the largest unsigned value, and t ^ 0x80000000 flips only the top
    // bit, so a check must also reject times far from its own.
    for (unsigned int t = 0; t <= 1000; t++) {
        int check = maketimecheck(t);
        EXPECT_TRUE(timecheckmatches(t, check));
        EXPECT_FALSE(timecheckmatches(t + 1, check));
        EXPECT_FALSE(timecheckmatches(t - 1, check));
        EXPECT_FALSE(timecheckmatches(t ^ 0x80000000u, check));
        checks.insert(check);
    }
    // No two times share a value, so an edited time never passes with the old one.
    EXPECT_EQ(checks.size(), 1001u);
}

TEST(TimeCheck, IsNotTheTimeItself) {
    // A check that a memory editor could predict from the time alone would be no check.
    int same = 0;
    // Counts the times whose check equals the time itself; up to two such times are tolerated.
    for (unsigned int t = 0; t < 1000; t++) same += maketimecheck(t) == static_cast<int>(t);
    EXPECT_LT(same, 3);
}

}  // namespace

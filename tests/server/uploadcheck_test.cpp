// The upload's values as the server reads them: what the game sends is taken,
// forgeries and broken names are refused with a reason.
#include "server/uploadcheck.h"

#include <gtest/gtest.h>

#include <string>

#include "records/uploadvalues.h"
#include "server/query.h"

namespace times {
namespace {

// Builds an upload query the way the game does: the name percent-encoded, and a and b as plain
// decimal text.
std::string query(const std::string& name, int a, int b) {
    return "name=" + percentencode(name) + "&a=" + std::to_string(a) + "&b=" + std::to_string(b);
}

// One accepted upload: the query sent, and the name, level and seconds that checkupload must read
// from it.
struct Valid {
    const char* label;
    std::string query;
    std::string name;
    int level;
    int seconds;
};
void PrintTo(const Valid& c, std::ostream* out) { *out << c.label; }

class ValidUpload : public ::testing::TestWithParam<Valid> {};

// checkupload fills either upload or problem, so printing problem shows why a valid query was
// refused.
TEST_P(ValidUpload, IsTakenWithItsNameLevelAndTime) {
    UploadCheck check = checkupload(GetParam().query);
    ASSERT_TRUE(check.upload) << check.problem;
    EXPECT_EQ(check.upload->name, GetParam().name);
    EXPECT_EQ(check.upload->level, GetParam().level);
    EXPECT_EQ(check.upload->seconds, GetParam().seconds);
}

// The hand-worked a values fit 3 × (1500 − seconds)² + level + 4. For 100 s at level 0 that is 3 ×
// 1400² + 4 = 5880004, and 0 s gives 6750004. For 999 s at level 2 it is 3 × 501² + 2 + 4 =
// 753009. Cases with non-ASCII or long names take a and b from uploadvaluea and uploadvalueb
// instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidUpload,
    ::testing::Values(
        Valid{"WorkedExample", "name=abc&a=5880004&b=4583", "abc", 0, 100},
        Valid{"WorkedExampleOneSecondLater", "name=abc&a=5871607&b=4589", "abc", 0, 101},
        // "1" makes r = -1: b = 150 + 3 whatever the time.
        Valid{"RemainderMinusOne", "name=1&a=3000004&b=153", "1", 0, 500},
        Valid{"RemainderMinusOneOtherTime", "name=1&a=5880004&b=153", "1", 0, 100},
        // 0xE9 counts as -23 in b: (-87)(-82) + 15 - 2 * 10.
        Valid{"ByteAbove127", "name=%E9&a=6660306&b=7129", "\xE9", 2, 10},
        Valid{"Utf8Name", query("Jos\xC3\xA9", uploadvaluea(42, 1), uploadvalueb("Jos\xC3\xA9", 42, 1)),
              "Jos\xC3\xA9", 1, 42},
        Valid{"LongestTime", "name=abc&a=753009&b=" + std::to_string(3980 + 15 + 6 * 999), "abc", 2, 999},
        Valid{"ZeroSeconds", "name=abc&a=6750004&b=3983", "abc", 0, 0},
        Valid{"LongestName", query(std::string(29, 'z'), uploadvaluea(300, 1),
                                   uploadvalueb(std::string(29, 'z').c_str(), 300, 1)),
              std::string(29, 'z'), 1, 300},
        // What a browser makes of an older game's raw name: spaces encoded, the
        // rest as typed; a '%' without hex digits and a '+' stay as they are.
        Valid{"RawNameFromABrowser", "name=Ann%20B.&a=5880004&b=" + std::to_string(uploadvalueb("Ann B.", 100, 0)),
              "Ann B.", 0, 100},
        Valid{"RawPercentAndPlus", "name=50%+&a=5880004&b=" + std::to_string(uploadvalueb("50%+", 100, 0)),
              "50%+", 0, 100},
        Valid{"KeysInAnotherOrder", "b=4583&a=5880004&name=abc&extra=1", "abc", 0, 100}),
    [](const auto& tested) { return std::string(tested.param.label); });

// One refused query; problem only has to appear somewhere in the reason, so the wording around it
// may change.
struct Forgery {
    const char* label;
    std::string query;
    const char* problem;  // a word the reason must contain
};
void PrintTo(const Forgery& c, std::ostream* out) { *out << c.label; }

class RefusedUpload : public ::testing::TestWithParam<Forgery> {};

// A refusal must leave upload empty and give a reason that contains the expected words.
TEST_P(RefusedUpload, IsRefusedWithAReason) {
    UploadCheck check = checkupload(GetParam().query);
    EXPECT_FALSE(check.upload);
    EXPECT_NE(check.problem.find(GetParam().problem), std::string::npos) << check.problem;
}

// 3 x 1000^2 + 4 + 3 would be "level 3": the remainder wraps to level 0 with a
// square that is off by one.
INSTANTIATE_TEST_SUITE_P(
    Forgeries, RefusedUpload,
    ::testing::Values(
        Forgery{"BOneAbove", "name=abc&a=5880004&b=4584", "b does not match"},
        Forgery{"BOneBelow", "name=abc&a=5880004&b=4582", "b does not match"},
        Forgery{"BOfAnotherTime", "name=abc&a=5880004&b=4589", "b does not match"},
        Forgery{"BOfAnotherName", "name=abd&a=5880004&b=4583", "b does not match"},
        Forgery{"ANoLevel", "name=abc&a=" + std::to_string(3 * 1000 * 1000 + 4 + 3) + "&b=4583", "does not encode"},
        Forgery{"ANotThreeSquaresPlusLPlus4", "name=abc&a=5880007&b=4583", "does not encode"},
        Forgery{"ABelowFour", "name=abc&a=3&b=4583", "does not encode"},
        Forgery{"ANegative", "name=abc&a=-5880004&b=4583", "does not encode"},
        Forgery{"ATimePast999", "name=abc&a=" + std::to_string(uploadvaluea(1000, 0)) + "&b=" +
                                    std::to_string(uploadvalueb("abc", 1000, 0)),
                "past 999"},
        Forgery{"ATime1500", "name=abc&a=4&b=" + std::to_string(uploadvalueb("abc", 1500, 0)), "past 999"},
        Forgery{"ANegativeTime", "name=abc&a=" + std::to_string(uploadvaluea(-1, 0)) + "&b=" +
                                     std::to_string(uploadvalueb("abc", -1, 0)),
                "does not encode"},
        Forgery{"ANotANumber", "name=abc&a=58800O4&b=4583", "whole numbers"},
        Forgery{"APast32Bits", "name=abc&a=4294967300&b=4583", "whole numbers"},
        Forgery{"BWithSpace", "name=abc&a=5880004&b=4583%20", "whole numbers"},
        Forgery{"EmptyName", "name=&a=5880004&b=3", "empty"},
        Forgery{"ThirtyBytes", query(std::string(30, 'z'), uploadvaluea(300, 1),
                                     uploadvalueb(std::string(30, 'z').c_str(), 300, 1)),
                "longer than 29"},
        Forgery{"ControlCharacter", query("a\tb", uploadvaluea(100, 0), uploadvalueb("a\tb", 100, 0)),
                "control character"},
        Forgery{"NulByte", "name=ab%00c&a=5880004&b=" + std::to_string(uploadvalueb("ab", 100, 0)),
                "control character"},
        Forgery{"Delete", query("ab\x7F", uploadvaluea(100, 0), uploadvalueb("ab\x7F", 100, 0)),
                "control character"},
        Forgery{"NameMissing", "a=5880004&b=4583", "needs"},
        Forgery{"BMissing", "name=abc&a=5880004", "needs"},
        Forgery{"NameTwice", "name=abc&name=xyz&a=5880004&b=4583", "more than once"}),
    [](const auto& tested) { return std::string(tested.param.label); });

// decodevaluea must invert uploadvaluea for every level below kLevels and every second from 0 to
// kLongestTime. ASSERT stops the loops at the first mismatch, so one bad encoding does not flood
// the output.
TEST(DecodeValueA, EveryLevelAndTimeComesBack) {
    for (int level = 0; level < kLevels; level++) {
        for (int seconds = 0; seconds <= kLongestTime; seconds++) {
            std::optional<LevelAndTime> decoded = decodevaluea(uploadvaluea(seconds, level));
            ASSERT_TRUE(decoded) << level << " " << seconds;
            ASSERT_EQ(decoded->level, level);
            ASSERT_EQ(decoded->seconds, seconds);
        }
    }
}

// One percentdecode case: the raw text and the bytes it must decode to.
struct Decoding {
    const char* label;
    const char* raw;
    const char* decoded;
};
void PrintTo(const Decoding& c, std::ostream* out) { *out << c.label; }

class PercentDecoding : public ::testing::TestWithParam<Decoding> {};

// Only a % followed by two hex digits, in either case, becomes a byte; a '+', a trailing %, or an
// escape with one digit or a non-hex digit is kept literally.
TEST_P(PercentDecoding, KeepsWhatIsNotAnEscape) {
    EXPECT_EQ(percentdecode(GetParam().raw), GetParam().decoded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PercentDecoding,
    ::testing::Values(Decoding{"Escapes", "Ann%20%26%20Bob%20%231", "Ann & Bob #1"},
                      Decoding{"LowerCaseHex", "%c3%a9", "\xC3\xA9"},
                      Decoding{"PlusStaysPlus", "a+b", "a+b"},
                      Decoding{"PercentAtTheEnd", "100%", "100%"},
                      Decoding{"PercentWithOneDigit", "%4", "%4"},
                      Decoding{"PercentWithNonHex", "%zz%4g", "%zz%4g"}),
    [](const auto& tested) { return std::string(tested.param.label); });

// The game encodes the name with the same function the server's links use;
// whatever bytes a name holds, the server reads back exactly those bytes.
TEST(NameEncoding, EveryByteComesBackAsItWasSent) {
    // Letters, digits and - . _ ~ stay as they are; everything else is escaped, '+' and '%'
    // included, because the decoder keeps a bare '+' or a stray '%' as typed.
    EXPECT_EQ(percentencode("Ann & Bob #1"), "Ann%20%26%20Bob%20%231");
    EXPECT_EQ(percentencode("a-b.c_d~e+f%"), "a-b.c_d~e%2Bf%25");
    std::string every;
    // Every byte value except zero, so the round trip below covers every nonzero byte.
    for (int c = 1; c < 256; c++) every += static_cast<char>(c);
    std::string encoded = percentencode(every);
    EXPECT_EQ(encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%"),
              std::string::npos);
    EXPECT_EQ(percentdecode(encoded), every);
    // Twenty-nine bytes of the range above 0x7F go through a whole query, and parsequery's first
    // pair, name, gives them back unchanged.
    QueryPairs pairs = parsequery(query(every.substr(200, 29), 1, 2));
    EXPECT_EQ(pairs[0].second, every.substr(200, 29));
}

TEST(QueryPart, StopsAtTheFragmentAndSplitsAtTheFirstEquals) {
    // querypart takes the text between the first '?' and any '#'; with no '?' it gives an empty
    // string.
    EXPECT_EQ(querypart("/x?name=a=b&a=1#frag"), "name=a=b&a=1");
    EXPECT_EQ(querypart("/x"), "");
    // parsequery splits at '&' and drops the empty piece between "&&". It splits each pair at its
    // first '=' only, so name keeps "a=b", and a key with no '=' gets an empty value, leaving
    // three pairs.
    QueryPairs pairs = parsequery(querypart("/x?name=a=b&&flag&a=1"));
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0], (std::pair<std::string, std::string>{"name", "a=b"}));
    EXPECT_EQ(pairs[1], (std::pair<std::string, std::string>{"flag", ""}));
}

}  // namespace
}  // namespace times

// Names are the player's bytes: shown as UTF-8 when they are, as Latin-1 when
// not, and escaped for the page, the JSON and the log.
#include "server/text.h"

#include <gtest/gtest.h>

namespace times {
namespace {

// One display case: label names it, bytes is what the player sent, and text is the UTF-8 that
// displaytext must give back.
struct Shown {
    const char* label;
    std::string bytes;
    std::string text;
};
// Makes a failing case print as its label instead of as its raw bytes.
void PrintTo(const Shown& c, std::ostream* out) { *out << c.label; }

class DisplayText : public ::testing::TestWithParam<Shown> {};

// Besides matching the expected text, the output must pass isutf8, so no invalid sequence may get
// through unchanged.
TEST_P(DisplayText, IsAlwaysUtf8) {
    EXPECT_EQ(displaytext(GetParam().bytes), GetParam().text);
    EXPECT_TRUE(isutf8(displaytext(GetParam().bytes)));
}

// Valid UTF-8, four-byte sequences included, stays as it is. Each byte of an invalid sequence (a
// lone continuation, an overlong form, a surrogate, a truncated sequence) is read as Latin-1 and
// becomes two bytes; for example, 0xE9 becomes C3 A9.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayText,
    ::testing::Values(Shown{"Ascii", "Tester", "Tester"},
                      Shown{"Utf8Stays", "Jos\xC3\xA9", "Jos\xC3\xA9"},
                      Shown{"Latin1Byte", "Jos\xE9", "Jos\xC3\xA9"},
                      Shown{"LoneContinuation", "\x80", "\xC2\x80"},
                      Shown{"OverlongSlash", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
                      Shown{"Surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
                      Shown{"TruncatedSequence", "a\xE2\x82", "a\xC3\xA2\xC2\x82"},
                      Shown{"FourBytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}),
    [](const auto& tested) { return std::string(tested.param.label); });

TEST(Escaping, MarkupCannotLeaveTheName) {
    EXPECT_EQ(htmlescape("<script>alert('x')</script>&\""),
              "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;&quot;");
    EXPECT_EQ(jsonstring("a\"b\\c\n</script>"), "\"a\\\"b\\\\c\\u000a\\u003c/script\\u003e\"");
    // The quote, the newline and byte 0xE9 become \x escapes with uppercase hex, while the space
    // stays as it is.
    EXPECT_EQ(logtext("a b\"\n\xE9"), "a b\\x22\\x0A\\xE9");
}

// Seconds since the epoch are formatted in UTC, with a trailing Z on the full form.
TEST(Dates, AreUtc) {
    EXPECT_EQ(isodatetime(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(isodatetime(1797111031), "2026-12-12T21:30:31Z");
    EXPECT_EQ(isodate(1797111031), "2026-12-12");
}

}  // namespace
}  // namespace times

// The World Best Times page as the server renders it from a real SQLite store:
// names isolated and escaped wherever they appear, the marked row and its
// notice, "Top 100 of N", one set of columns for every table, the Play link,
// and the page for a banned name.
#include "server/pages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace times {
namespace {

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) count++;
    return count;
}

class PagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pixelsifter-pages-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        store = openstore("sqlite:" + directory + "/times.db", 2, false);
    }
    void TearDown() override {
        store.reset();
        std::system(("rm -rf " + directory).c_str());
    }
    void fill(int level, int names, int firstseconds) {
        for (int i = 0; i < names; i++) {
            store->record(Upload{"p" + std::to_string(i), level, firstseconds + i % 900}, 1765000000 + i);
        }
    }
    std::string page(std::optional<int> level, std::optional<std::string> mark = std::nullopt,
                     std::optional<Outcome> outcome = std::nullopt, bool playlink = false) {
        PageRequest request;
        request.level = level;
        request.mark = mark;
        request.outcome = outcome;
        request.playlink = playlink;
        return tablepage(*store, request);
    }

    std::string directory;
    std::unique_ptr<Store> store;
};

// A right-to-left override in a name must stay inside the name: the server's
// own sentence around it reads left to right.
TEST_F(PagesTest, NamesAreIsolatedAndEscapedEverywhere) {
    const std::string name = "\xE2\x80\xAE<b>Eve&";  // U+202E, then markup
    const std::string shown = "\xE2\x80\xAE&lt;b&gt;Eve&amp;";
    store->record(Upload{name, 0, 42}, 1765000000);
    std::string html = page(0, name, Outcome::added);
    EXPECT_EQ(html.find("<b>Eve"), std::string::npos);
    EXPECT_NE(html.find("<p class=\"notice\"><bdi>" + shown + "</bdi> enters the Beginner table with 42 seconds."),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("<td title=\"" + shown + "\"><bdi>" + shown + "</bdi></td>"), std::string::npos) << html;
    // Every appearance of the name is either isolated or the title holding it whole.
    EXPECT_EQ(occurrences(html, shown),
              occurrences(html, "<bdi>" + shown + "</bdi>") + occurrences(html, "title=\"" + shown + "\""));

    std::string banned = bannedpage(name);
    EXPECT_NE(banned.find("The name <bdi>" + shown + "</bdi> may no longer upload times"), std::string::npos)
        << banned;
    EXPECT_EQ(banned.find("<b>Eve"), std::string::npos);
}

TEST_F(PagesTest, LongerTablesSayHowManyTimesTheyHold) {
    fill(0, 100, 10);
    fill(1, 101, 10);
    fill(2, 1234, 10);
    std::string html = page(std::nullopt);
    EXPECT_EQ(occurrences(html, "<p class=\"more\">"), 2u) << "Beginner has exactly 100: nothing to say";
    EXPECT_NE(html.find("Top 100 of 101.</p>"), std::string::npos);
    EXPECT_NE(html.find("Top 100 of 1,234.</p>"), std::string::npos);
    EXPECT_EQ(occurrences(html, "<tr>") + occurrences(html, "<tr class=\"mark\""), 300u + 3u /* heads */);
}

TEST_F(PagesTest, TheThreeTablesShareTheirColumns) {
    store->record(Upload{"a", 0, 1}, 1765000000);
    store->record(Upload{"a somewhat longer name", 1, 500}, 1765000000);
    store->record(Upload{"b", 2, 999}, 1765000000);
    std::string html = page(std::nullopt);
    const std::string columns =
        "<colgroup><col class=\"rank\"><col class=\"name\"><col class=\"seconds\"><col class=\"date\"></colgroup>";
    EXPECT_EQ(occurrences(html, "<table>"), 3u);
    EXPECT_EQ(occurrences(html, "<table>" + columns), 3u);
    EXPECT_NE(html.find("table-layout:fixed"), std::string::npos);
}

TEST_F(PagesTest, MarkedNameStandsOutWhereverItRanks) {
    fill(1, 300, 100);  // p0 at 100 s ... p299 at 399 s
    struct Case {
        const char* mark;
        const char* markedrow;  // empty: no row is marked
        bool notice;
    };
    const Case cases[] = {
        {"p5", "<tr class=\"mark\" id=\"mark\"><td class=\"n\">6</td><td title=\"p5\">", true},
        {"p250", "<tr class=\"mark\" id=\"mark\"><td class=\"n\">251</td><td title=\"p250\">", true},
        {"nobody", "", false},
    };
    for (const Case& c : cases) {
        std::string html = page(1, std::string(c.mark), Outcome::improved);
        if (*c.markedrow) {
            EXPECT_EQ(occurrences(html, c.markedrow), 1u) << c.mark;
        } else {
            EXPECT_EQ(html.find("class=\"mark\""), std::string::npos) << c.mark;
        }
        EXPECT_EQ(html.find("class=\"notice\"") != std::string::npos, c.notice) << c.mark;
    }
    // The mark belongs to the level asked for: p5 on Beginner is nobody.
    EXPECT_EQ(page(0, std::string("p5"), Outcome::added).find("class=\"mark\""), std::string::npos);
}

TEST_F(PagesTest, PlayLinkOnlyWhenTheServerHasTheGame) {
    EXPECT_EQ(page(std::nullopt).find("href=\"/play/\""), std::string::npos);
    EXPECT_NE(page(std::nullopt, std::nullopt, std::nullopt, true).find("<a class=\"play\" href=\"/play/\">Play</a>"),
              std::string::npos);
}

TEST(Outcomes, NoLinkCanClaimABan) {
    for (Outcome outcome : {Outcome::added, Outcome::improved, Outcome::same, Outcome::slower}) {
        EXPECT_EQ(outcomefromname(outcomename(outcome)), outcome);
    }
    EXPECT_FALSE(outcomefromname("banned"));
    EXPECT_FALSE(outcomefromname(""));
}

}  // namespace
}  // namespace times

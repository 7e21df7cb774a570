// What the help pages tell the player, checked against the game: the levels
// table (board, mines and the key that starts each level), the keys the pages
// name, and the label of the upload check box, so that the pages cannot drift
// away from the game unnoticed.
#include <fstream>
#include <sstream>

#include "puzzle/board.h"
#include "resources/resources.h"
#include "resources/templates.h"
#include "tests/game/fixture.h"
#include "ui/windows.h"

namespace {

// Reads a help page byte for byte, keeping its line ends as written; when the file cannot be
// opened nothing is read and the result is "", so the tests fail on their assertions instead of on
// the read.
std::string page(const std::string& name) {
    std::ifstream in(std::string(HELP_PAGES_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of an HTML fragment without its tags.
std::string plain(const std::string& html) {
    std::string text;
    bool intag = false;
    // The '<' test comes before the copy and the '>' test after it, so both brackets are dropped
    // with the tag: "a<b>c</b>" gives "ac"; entities and spacing stay as written.
    for (char c : html) {
        if (c == '<') intag = true;
        if (!intag) text += c;
        if (c == '>') intag = false;
    }
    return text;
}

// The rows of a page's tables after their heading rows, each as the plain
// text of its cells.
std::vector<std::vector<std::string>> tablerows(const std::string& html) {
    std::vector<std::vector<std::string>> rows;
    // Only the exact texts "<tr>", "<th>" and "<td>" are matched, so a tag with attributes is not
    // seen; each search starts one past the last find, and a row with no "</tr>" runs to the end
    // of the page.
    for (size_t at = html.find("<tr>"); at != std::string::npos; at = html.find("<tr>", at + 1)) {
        std::string row = html.substr(at, html.find("</tr>", at) - at);
        if (row.find("<th>") != std::string::npos) continue;
        std::vector<std::string> cells;
        for (size_t cell = row.find("<td>"); cell != std::string::npos; cell = row.find("<td>", cell + 1)) {
            // The + 4 and - 4 skip "<td>" itself: "<td>F3</td>" gives "F3".
            cells.push_back(plain(row.substr(cell + 4, row.find("</td>", cell) - cell - 4)));
        }
        rows.push_back(cells);
    }
    return rows;
}

WORD functionkey(const std::string& name) {  // "F3" -> VK_F3
    // Works because VK_F1 onwards are consecutive codes: "F3" gives VK_F1 + 2. A name shorter than
    // two characters or not starting with 'F' gives 0, which the caller asserts against; "F"
    // followed by no digit makes std::stoi throw.
    return name.size() >= 2 && name[0] == 'F' ? (WORD)(VK_F1 + std::stoi(name.substr(1)) - 1) : 0;
}

class HelpPages : public GameTest {};

// The page must hold three data rows in level order, each with four cells: name, board, mines and
// the key.
TEST_F(HelpPages, TheLevelsTableIsTheGamesLevels) {
    start();
    std::vector<std::vector<std::string>> rows = tablerows(page("levels.html"));
    ASSERT_EQ(rows.size(), 3u) << "one row per level";
    const char* const names[] = {"Beginner", "Intermediate", "Expert"};
    for (int i = 0; i < 3; i++) {
        const std::vector<std::string>& row = rows[i];
        ASSERT_EQ(row.size(), 4u) << names[i];
        EXPECT_EQ(row[0], names[i]);
        WORD key = functionkey(row[3]);
        ASSERT_NE(key, 0) << row[3];
        headless::Key(key);
        // The key's message is handled only in run(), so level, xblocks, yblocks and mines are
        // read after the new game is built.
        run();
        EXPECT_EQ(level, i) << row[3] << " starts " << names[i];
        EXPECT_TRUE(menuchecked(CMD_BEGINNER + i)) << names[i];
        // A square board reads "6 x 6 cells"; a board of 10 columns and 8 rows reads "10 columns x
        // 8 rows".
        std::string board = xblocks == yblocks
                                ? std::to_string(xblocks) + " x " + std::to_string(yblocks) + " cells"
                                : std::to_string(xblocks) + " columns x " + std::to_string(yblocks) + " rows";
        EXPECT_EQ(row[1], board) << names[i];
        EXPECT_EQ(row[2], std::to_string(mines)) << names[i];
    }
}

TEST_F(HelpPages, TheKeysTheyNameDoWhatTheySay) {
    start();
    std::vector<std::vector<std::string>> rows = tablerows(page("howtoplay.html"));
    // Takes the second cell of the first row whose first cell is the key, "" when that row has no
    // second cell, and a marker text when no row names it, so the failure message says the key is
    // missing.
    auto described = [&](const std::string& key) {
        for (const auto& row : rows) {
            if (!row.empty() && row[0] == key) return row.size() > 1 ? row[1] : std::string();
        }
        return std::string("<not in the pages>");
    };
    EXPECT_EQ(described("F9"), "question marks on or off");
    // Compared with the value before the key, so the check holds whichever setting start() loaded.
    int before = useqmarks;
    headless::Key(VK_F9);
    run();
    EXPECT_NE(useqmarks, before) << "F9";
    EXPECT_TRUE(menuchecked(CMD_MARKS) == (useqmarks != 0));

    EXPECT_EQ(described("F12"), "the best times");
    bool tableshown = false;
    // Runs while the table is up: notes whether it is visible and posts IDOK so the table closes
    // and no dialog is left open after run().
    headless::OnIdle([&] {
        HWND table = headless::FindWindowByTitle("High Scores");
        tableshown = table != nullptr && IsWindowVisible(table);
        if (table != nullptr) PostMessageA(table, WM_COMMAND, IDOK, 0);
    });
    headless::Key(VK_F12);
    run();
    EXPECT_TRUE(tableshown) << "F12";
}

TEST_F(HelpPages, TheUploadCheckBoxIsCalledWhatTheNameDialogCallsIt) {
    std::string label;
    // The last template item with IDC_UPLOADCHECK gives the label; none leaves it empty and fails
    // the assertion below.
    for (int i = 0; i < inputnamedialogtemplate.itemCount; i++) {
        if (inputnamedialogtemplate.items[i].id == IDC_UPLOADCHECK) label = inputnamedialogtemplate.items[i].text;
    }
    ASSERT_FALSE(label.empty());
    // The page must show the label exactly, in bold.
    EXPECT_NE(page("besttimes.html").find("<b>" + label + "</b>"), std::string::npos) << label;
}

}  // namespace

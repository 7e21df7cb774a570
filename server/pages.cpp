/*
 * Builds the HTML and JSON answers for the table. tablepage assembles the head with the shared
 * style, a level nav, an optional notice about a marked entry, and a section for each level shown;
 * each section takes its rows from Store::top and its total from Store::count. Every name goes
 * through displaytext and then htmlescape (or jsonstring), and in HTML sits inside bdi so a
 * right-to-left name cannot reorder the cells around it. messagepage and bannedpage reuse head and
 * end with a link home. outcomename and outcomefromname turn an Outcome into text and back.
 */
#include "server/pages.h"

#include "server/text.h"

namespace times {

// Indexed by level number; moderate's level parsing and the nav links here both rely on this
// order.
const char* const kLevelNames[kLevels] = {"Beginner", "Intermediate", "Expert"};

namespace {

// The game's grey: button faces, sunken fields, raised frames, a navy caption.
// The three tables share one set of column widths (a fixed layout, the widths
// in the colgroup), dates never break, a long name is cut with an ellipsis, and
// below 480 px the frames shrink so that Seconds and Date stay on the screen.
const char* const kStyle = R"(<style>
body{margin:0;padding:16px;background:#3a6ea5;font:13px "MS Sans Serif","Liberation Sans",Arial,sans-serif;color:#000}
.window{max-width:760px;margin:0 auto;background:#d4d0c8;border:2px outset #fff;padding:2px}
.caption{background:linear-gradient(90deg,#0a246a,#a6caf0);color:#fff;font-weight:bold;padding:3px 6px}
.levels{padding:8px 6px 0}
.levels a{display:inline-block;padding:3px 12px;margin:0 4px 4px 0;background:#d4d0c8;color:#000;text-decoration:none;border:2px outset #fff}
.levels a.current{border-style:inset}
.levels a.play{font-weight:bold}
section{margin:10px 6px;padding:6px 8px 10px;border:2px groove #fff}
h2{font-size:13px;margin:0 0 6px}
table{border-collapse:collapse;table-layout:fixed;width:100%;background:#fff;border:2px inset #fff}
col.rank{width:4.5em}col.seconds{width:5.5em}col.date{width:7em}
th{background:#d4d0c8;border:1px outset #fff;text-align:left;padding:2px 6px;font-weight:normal;white-space:nowrap;overflow:hidden}
td{padding:1px 6px;border-bottom:1px solid #ece9d8;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
td.n,th.n{text-align:right}
tr.mark td{background:#0a246a;color:#fff}
p.notice{margin:10px 6px;padding:4px 8px;background:#ffffe1;border:1px solid #000;overflow-wrap:anywhere}
p.empty{margin:4px 0;color:#404040}
p.more{margin:4px 0 0;color:#404040}
@media (max-width:480px){
body{padding:4px}
.levels{padding:6px 4px 0}
.levels a{padding:3px 6px}
section{margin:6px 2px;padding:4px 4px 8px}
col.rank{width:3.5em}col.seconds{width:4.5em}col.date{width:6.5em}
th,td{padding-left:3px;padding-right:3px}
}
</style>)";

// A name as text: isolated, so that its direction stays inside it.
std::string isolated(const std::string& name) {
    // displaytext runs first and htmlescape second, so whatever displaytext yields is escaped
    // before it reaches the page.
    return "<bdi>" + htmlescape(displaytext(name)) + "</bdi>";
}

// Puts a comma every three digits from the right: "1234567" has 7 digits, so commas go in at 4 and
// then at 1, giving 1,234,567. The loop stops before position 0, so a number never starts with a
// comma.
std::string thousands(int number) {
    std::string digits = std::to_string(number);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
    return digits;
}

std::string row(const Entry& entry, bool marked) {
    // The marked row gets class "mark", which the style paints navy, and id "mark".
    std::string html = marked ? "<tr class=\"mark\" id=\"mark\">" : "<tr>";
    // The title holds the full shown name, because the style cuts a long name in its cell with an
    // ellipsis.
    html += "<td class=\"n\">" + std::to_string(entry.rank) + "</td><td title=\"" +
            htmlescape(displaytext(entry.name)) + "\">" + isolated(entry.name) +
            "</td><td class=\"n\">" + std::to_string(entry.seconds) + "</td><td>" +
            isodate(entry.date) + "</td></tr>\n";
    return html;
}

const char* const kTableHead =
    "<table><colgroup><col class=\"rank\"><col class=\"name\"><col class=\"seconds\">"
    "<col class=\"date\"></colgroup>"
    "<thead><tr><th class=\"n\">Rank</th><th>Name</th><th class=\"n\">Seconds</th><th>Date</th></tr>"
    "</thead><tbody>\n";

// `marked`: the marked name's entry on this level, when it has one.
std::string levelsection(Store& store, int level, const std::optional<std::string>& mark,
                         const std::optional<Entry>& marked) {
    std::vector<Entry> entries = store.top(level, kPageRows);
    std::string html = "<section id=\"level" + std::to_string(level) + "\"><h2>" +
                       kLevelNames[level] + "</h2>\n";
    // An empty level with nothing marked shows a line instead of an empty table. When `marked` is
    // set, the table is drawn even if top returned no rows.
    if (entries.empty() && !marked) return html + "<p class=\"empty\">No times yet.</p></section>\n";
    html += kTableHead;
    bool shown = false;
    for (const Entry& entry : entries) {
        // Compared byte for byte with the stored name, not with its shown text.
        bool picked = mark && entry.name == *mark;
        shown = shown || picked;
        html += row(entry, picked);
    }
    // A marked name below the top rows still sees where it stands.
    if (marked && !shown) html += row(*marked, true);
    html += "</tbody></table>\n";
    // count is only asked for when the page is full; fewer than kPageRows rows means that is all
    // the rows. For example, a total of 1234 gives "Top kPageRows of 1,234."
    if (entries.size() == static_cast<size_t>(kPageRows)) {
        int total = store.count(level);
        if (total > kPageRows) {
            html += "<p class=\"more\">Top " + std::to_string(kPageRows) + " of " + thousands(total) +
                    ".</p>\n";
        }
    }
    return html + "</section>\n";
}

// Uses the entry as stored now, so for same and slower the seconds are the standing best, not the
// time just sent.
std::string notice(const Entry& found, int level, Outcome outcome) {
    std::string who = isolated(found.name);
    std::string seconds = std::to_string(found.seconds) + " seconds";
    std::string where = std::string(kLevelNames[level]);
    std::string text;
    switch (outcome) {
        case Outcome::added: text = who + " enters the " + where + " table with " + seconds + "."; break;
        case Outcome::improved: text = who + " has a new best on " + where + ": " + seconds + "."; break;
        case Outcome::same: text = who + "'s best on " + where + " stays at " + seconds + "."; break;
        case Outcome::slower:
            text = who + "'s best on " + where + " stays at " + seconds +
                   "; the slower time is not entered.";
            break;
        // No notice for banned: tablepage then adds nothing, and a refused upload gets bannedpage
        // instead.
        case Outcome::banned: return {};
    }
    return "<p class=\"notice\">" + text + "</p>\n";
}

// Opens the document and the window div. Each caller closes both, as the end of tablepage and
// homelink do.
std::string head(const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
           htmlescape(title) + "</title>" + kStyle + "</head><body><div class=\"window\">" +
           "<div class=\"caption\">" + htmlescape(title) + "</div>\n";
}

// Ends the nav and closes the window div, body and html that head opened.
std::string homelink() {
    return "<nav class=\"levels\"><a href=\"/\">World Best Times</a></nav><p></p></div></body></html>\n";
}

}  // namespace

std::string tablepage(Store& store, const PageRequest& request) {
    std::string html = head("World Best Times");
    html += "<nav class=\"levels\"><a href=\"/\"";
    // "All levels" is marked current only when no level was asked for.
    html += request.level ? ">" : " class=\"current\">";
    html += "All levels</a>";
    for (int level = 0; level < kLevels; level++) {
        bool current = request.level && *request.level == level;
        html += "<a href=\"/?level=" + std::to_string(level) + "\"" +
                (current ? " class=\"current\">" : ">") + kLevelNames[level] + "</a>";
    }
    if (request.playlink) html += "<a class=\"play\" href=\"/play/\">Play</a>";
    html += "</nav>\n";
    // The marked entry is looked up once, for the notice and its row.
    int marklevel = request.level.value_or(0);
    std::optional<Entry> marked;
    if (request.mark) marked = store.find(marklevel, *request.mark);
    if (marked && request.outcome) html += notice(*marked, marklevel, *request.outcome);
    for (int level = 0; level < kLevels; level++) {
        if (request.level && *request.level != level) continue;
        // Only the mark's level receives the mark and its entry, so the same name on another level
        // is drawn plain.
        if (level == marklevel) {
            html += levelsection(store, level, request.mark, marked);
        } else {
            html += levelsection(store, level, std::nullopt, std::nullopt);
        }
    }
    return html + "</div></body></html>\n";
}

// Builds the array by hand: a comma goes before each object except the first, which is known
// because json is still just "[". Names go through displaytext, as on the page. No entries gives
// "[]".
std::string timesjson(const std::vector<Entry>& entries) {
    std::string json = "[";
    for (const Entry& entry : entries) {
        if (json.size() > 1) json += ",";
        json += "{\"rank\":" + std::to_string(entry.rank) +
                ",\"name\":" + jsonstring(displaytext(entry.name)) +
                ",\"seconds\":" + std::to_string(entry.seconds) +
                ",\"date\":\"" + isodatetime(entry.date) + "\"}";
    }
    return json + "]\n";
}

std::string messagepage(const std::string& title, const std::string& message) {
    // The message is escaped, so it shows as plain text and cannot add markup.
    return head(title) + "<p class=\"notice\">" + htmlescape(message) + "</p>" + homelink();
}

std::string bannedpage(const std::string& name) {
    return head("Upload refused") + "<p class=\"notice\">The name " + isolated(name) +
           " may no longer upload times to this table. The time was not entered.</p>" + homelink();
}

const char* outcomename(Outcome outcome) {
    switch (outcome) {
        case Outcome::added: return "added";
        case Outcome::improved: return "improved";
        case Outcome::same: return "same";
        case Outcome::slower: return "slower";
        case Outcome::banned: return "banned";
    }
    // Reached only by a value that is none of the five enumerators.
    return "";
}

std::optional<Outcome> outcomefromname(const std::string& name) {
    // banned is left out of the search, so the text "banned" gives nullopt and no notice.
    for (Outcome outcome : {Outcome::added, Outcome::improved, Outcome::same, Outcome::slower}) {
        if (name == outcomename(outcome)) return outcome;
    }
    return std::nullopt;
}

}  // namespace times

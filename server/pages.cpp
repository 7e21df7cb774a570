#include "server/pages.h"

#include "server/text.h"

namespace times {

const char* const kLevelNames[kLevels] = {"Beginner", "Intermediate", "Expert"};

namespace {

// The game's grey: button faces, sunken fields, raised frames, a navy caption.
const char* const kStyle = R"(<style>
body{margin:0;padding:16px;background:#3a6ea5;font:13px "MS Sans Serif","Liberation Sans",Arial,sans-serif;color:#000}
.window{max-width:760px;margin:0 auto;background:#d4d0c8;border:2px outset #fff;padding:2px}
.caption{background:linear-gradient(90deg,#0a246a,#a6caf0);color:#fff;font-weight:bold;padding:3px 6px}
.levels{padding:8px 6px 0}
.levels a{display:inline-block;padding:3px 12px;margin-right:4px;background:#d4d0c8;color:#000;text-decoration:none;border:2px outset #fff}
.levels a.current{border-style:inset}
section{margin:10px 6px;padding:6px 8px 10px;border:2px groove #fff}
h2{font-size:13px;margin:0 0 6px}
table{border-collapse:collapse;width:100%;background:#fff;border:2px inset #fff}
th{background:#d4d0c8;border:1px outset #fff;text-align:left;padding:2px 6px;font-weight:normal}
td{padding:1px 6px;border-bottom:1px solid #ece9d8}
td.n{text-align:right;width:4em}
tr.mark td{background:#0a246a;color:#fff}
p.notice{margin:10px 6px;padding:4px 8px;background:#ffffe1;border:1px solid #000}
p.empty{margin:4px 0;color:#404040}
</style>)";

std::string row(const Entry& entry, bool marked) {
    std::string html = marked ? "<tr class=\"mark\" id=\"mark\">" : "<tr>";
    html += "<td class=\"n\">" + std::to_string(entry.rank) + "</td><td>" +
            htmlescape(displaytext(entry.name)) + "</td><td class=\"n\">" +
            std::to_string(entry.seconds) + "</td><td>" + isodate(entry.date) + "</td></tr>\n";
    return html;
}

std::string levelsection(Store& store, int level, const std::optional<std::string>& mark) {
    std::vector<Entry> entries = store.top(level, kPageRows);
    std::string html = "<section id=\"level" + std::to_string(level) + "\"><h2>" +
                       kLevelNames[level] + "</h2>\n";
    if (entries.empty() && !mark) return html + "<p class=\"empty\">No times yet.</p></section>\n";
    html += "<table><thead><tr><th>Rank</th><th>Name</th><th>Seconds</th><th>Date</th></tr></thead>"
            "<tbody>\n";
    bool shown = false;
    for (const Entry& entry : entries) {
        bool marked = mark && entry.name == *mark;
        shown = shown || marked;
        html += row(entry, marked);
    }
    // A marked name below the top rows still sees where it stands.
    if (mark && !shown) {
        if (std::optional<Entry> found = store.find(level, *mark)) html += row(*found, true);
    }
    return html + "</tbody></table></section>\n";
}

std::string notice(Store& store, int level, const std::string& name, Outcome outcome) {
    std::optional<Entry> found = store.find(level, name);
    if (!found) return {};
    std::string who = htmlescape(displaytext(name));
    std::string seconds = std::to_string(found->seconds) + " seconds";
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
    }
    return "<p class=\"notice\">" + text + "</p>\n";
}

std::string head(const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width\"><title>" +
           htmlescape(title) + "</title>" + kStyle + "</head><body><div class=\"window\">" +
           "<div class=\"caption\">" + htmlescape(title) + "</div>\n";
}

}  // namespace

std::string tablepage(Store& store, const PageRequest& request) {
    std::string html = head("World Best Times");
    html += "<nav class=\"levels\"><a href=\"/\"";
    html += request.level ? ">" : " class=\"current\">";
    html += "All levels</a>";
    for (int level = 0; level < kLevels; level++) {
        bool current = request.level && *request.level == level;
        html += "<a href=\"/?level=" + std::to_string(level) + "\"" +
                (current ? " class=\"current\">" : ">") + kLevelNames[level] + "</a>";
    }
    html += "</nav>\n";
    int marklevel = request.level.value_or(0);
    if (request.mark && request.outcome) {
        html += notice(store, marklevel, *request.mark, *request.outcome);
    }
    for (int level = 0; level < kLevels; level++) {
        if (request.level && *request.level != level) continue;
        std::optional<std::string> mark;
        if (level == marklevel) mark = request.mark;
        html += levelsection(store, level, mark);
    }
    return html + "</div></body></html>\n";
}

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
    return head(title) + "<p class=\"notice\">" + htmlescape(message) +
           "</p><nav class=\"levels\"><a href=\"/\">World Best Times</a></nav><p></p></div></body></html>\n";
}

const char* outcomename(Outcome outcome) {
    switch (outcome) {
        case Outcome::added: return "added";
        case Outcome::improved: return "improved";
        case Outcome::same: return "same";
        case Outcome::slower: return "slower";
    }
    return "";
}

std::optional<Outcome> outcomefromname(const std::string& name) {
    for (Outcome outcome : {Outcome::added, Outcome::improved, Outcome::same, Outcome::slower}) {
        if (name == outcomename(outcome)) return outcome;
    }
    return std::nullopt;
}

}  // namespace times

#include "server/moderate.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <optional>
#include <stdexcept>

#include "server/pages.h"
#include "server/query.h"
#include "server/store.h"
#include "server/text.h"

namespace times {

const char* const kModerateUsage =
    "Usage: pixelsifter-times moderate [--database URL] COMMAND\n"
    "Changes the World Best Times table of a database, also while a server uses it.\n"
    "  list [--level L] [--limit N]   the best N entries of each level (default 100; 0: all)\n"
    "  delete --level L --name NAME   takes the name's entry on the level out\n"
    "  ban NAME                       refuses the name's uploads from now on (403)\n"
    "  unban NAME                     lifts the ban\n"
    "  bans                           the banned names\n"
    "  --database URL  sqlite:PATH (default sqlite:times.db) or postgresql://USER@HOST/DATABASE\n"
    "A level is 0, 1, 2 or its name (Beginner, Intermediate, Expert). A NAME is given as the\n"
    "page shows it or percent-encoded, as list prints it beside a name that is not plain ASCII.\n";

namespace {

struct Command {
    std::string database = "sqlite:times.db";
    std::string verb;
    std::optional<int> level;
    std::optional<std::string> name;
    int limit = kPageRows;
};

std::optional<int> levelfromtext(const std::string& text) {
    for (int level = 0; level < kLevels; level++) {
        if (text == std::to_string(level)) return level;
        std::string name = kLevelNames[level];
        if (text.size() == name.size()) {
            bool same = true;
            for (size_t i = 0; i < text.size(); i++) same = same && tolower(text[i]) == tolower(name[i]);
            if (same) return level;
        }
    }
    return std::nullopt;
}

// Throws std::invalid_argument with a message for the operator.
Command parsecommand(const std::vector<std::string>& arguments) {
    Command command;
    std::vector<std::string> words;
    for (size_t i = 0; i < arguments.size(); i++) {
        const std::string& argument = arguments[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) throw std::invalid_argument(argument + " needs a value");
            return arguments[++i];
        };
        if (argument == "--database") {
            command.database = value();
        } else if (argument == "--level") {
            command.level = levelfromtext(value());
            if (!command.level) throw std::invalid_argument("no such level '" + arguments[i] + "'");
        } else if (argument == "--name") {
            command.name = value();
        } else if (argument == "--limit") {
            const std::string& text = value();
            if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos) {
                throw std::invalid_argument("--limit needs a number, not '" + text + "'");
            }
            command.limit = std::stoi(text);
        } else if (argument == "--help" || argument == "-h") {
            command.verb = "help";
            return command;
        } else if (argument.rfind("--", 0) == 0) {
            throw std::invalid_argument("unknown option " + argument);
        } else {
            words.push_back(argument);
        }
    }
    if (words.empty()) throw std::invalid_argument("which command: list, delete, ban, unban or bans?");
    command.verb = words[0];
    bool takesname = command.verb == "ban" || command.verb == "unban";
    if (takesname) {
        if (words.size() != 2 || command.name) throw std::invalid_argument(command.verb + " takes one NAME");
        command.name = words[1];
    } else if (words.size() > 1) {
        throw std::invalid_argument("unexpected '" + words[1] + "'");
    }
    if (command.verb == "delete" && (!command.level || !command.name)) {
        throw std::invalid_argument("delete needs --level L and --name NAME");
    }
    if (command.verb != "list" && command.verb != "delete" && !takesname && command.verb != "bans") {
        throw std::invalid_argument("unknown command '" + command.verb + "'");
    }
    if (command.name && (command.name->empty() || percentdecode(*command.name).size() > kLongestName)) {
        throw std::invalid_argument("a name is 1 to " + std::to_string(kLongestName) + " bytes");
    }
    return command;
}

// Characters that would upset a terminal or turn the line around.
bool plainascii(const std::string& name) {
    for (unsigned char c : name) {
        if (c <= 0x20 || c >= 0x7F) return false;
    }
    return true;
}

// Whether the UTF-8 text holds a control character (C0, DEL, C1) or one that
// sets the direction of text (U+061C, U+200E, U+200F, U+202A to U+202E,
// U+2066 to U+2069), which would upset a terminal or turn its line around.
bool controlordirection(const std::string& text) {
    auto at = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    for (size_t i = 0; i < text.size(); i++) {
        unsigned int c = at(i), next = at(i + 1), third = at(i + 2);
        if (c < 0x20 || c == 0x7F) return true;
        if (c == 0xC2 && next >= 0x80 && next < 0xA0) return true;  // U+0080 to U+009F
        if (c == 0xD8 && next == 0x9C) return true;
        if (c == 0xE2 && next == 0x80 && (third == 0x8E || third == 0x8F || (third >= 0xAA && third <= 0xAE))) {
            return true;
        }
        if (c == 0xE2 && next == 0x81 && third >= 0xA6 && third <= 0xA9) return true;
    }
    return false;
}

// A name for the terminal: as the page shows it when that is harmless,
// percent-encoded otherwise.
std::string forterminal(const std::string& name) {
    std::string shown = displaytext(name);
    return controlordirection(shown) ? percentencode(name) : shown;
}

// Quoted as shown, and percent-encoded beside it when that differs, for an
// operator to copy into the next command.
std::string described(const std::string& name) {
    std::string shown = forterminal(name);
    std::string text = "\"" + shown + "\"";
    std::string encoded = percentencode(name);
    if (!plainascii(name) && shown != encoded) text += " (percent-encoded " + encoded + ")";
    return text;
}

// The stored names the operator may mean on a level: the bytes as given, then
// percent-decoded, then any name the page shows as the given text.
std::vector<std::string> matchingnames(Store& store, int level, const std::string& given) {
    if (store.find(level, given)) return {given};
    std::string decoded = percentdecode(given);
    if (decoded != given && store.find(level, decoded)) return {decoded};
    std::vector<std::string> shownalike;
    for (const Entry& entry : store.top(level, store.count(level))) {
        if (displaytext(entry.name) == given) shownalike.push_back(entry.name);
    }
    return shownalike;
}

int list(Store& store, const Command& command) {
    for (int level = 0; level < kLevels; level++) {
        if (command.level && *command.level != level) continue;
        int total = store.count(level);
        std::vector<Entry> entries = store.top(level, command.limit == 0 ? total : command.limit);
        printf("%s: %d %s\n", kLevelNames[level], total, total == 1 ? "entry" : "entries");
        for (const Entry& entry : entries) {
            printf("%6d %4d s  %s  %s\n", entry.rank, entry.seconds, isodatetime(entry.date).c_str(),
                   described(entry.name).c_str());
        }
        if (static_cast<int>(entries.size()) < total) {
            printf("  ... %d more (--limit 0 lists all)\n", total - static_cast<int>(entries.size()));
        }
    }
    return 0;
}

int remove(Store& store, const Command& command) {
    int level = *command.level;
    std::vector<std::string> names = matchingnames(store, level, *command.name);
    if (names.empty()) {
        printf("no entry for \"%s\" on %s: nothing deleted\n", forterminal(*command.name).c_str(),
               kLevelNames[level]);
        return 1;
    }
    if (names.size() > 1) {
        printf("%zu names on %s are shown as \"%s\"; give one percent-encoded:\n", names.size(),
               kLevelNames[level], forterminal(*command.name).c_str());
        for (const std::string& name : names) printf("  %s\n", percentencode(name).c_str());
        return 1;
    }
    std::optional<Entry> entry = store.find(level, names[0]);
    if (!entry || !store.remove(level, names[0])) {
        printf("no entry for %s on %s: nothing deleted\n", described(names[0]).c_str(), kLevelNames[level]);
        return 1;
    }
    printf("deleted %s from %s (rank %d, %d s, set %s)\n", described(names[0]).c_str(),
           kLevelNames[level], entry->rank, entry->seconds, isodatetime(entry->date).c_str());
    return 0;
}

// The bytes a ban or unban is about: a name that has entries as given wins over
// its percent-decoded reading.
std::string bannedbytes(Store& store, const std::string& given) {
    for (int level = 0; level < kLevels; level++) {
        std::vector<std::string> names = matchingnames(store, level, given);
        if (names.size() == 1) return names[0];
    }
    return percentdecode(given);
}

// The Latin-1 bytes of UTF-8 text whose characters all lie below U+0100: the
// page shows them as the same name. Empty when there are none, or when they
// are the text's own bytes (plain ASCII).
std::string latin1twin(const std::string& text) {
    if (!isutf8(text)) return {};
    std::string bytes;
    bool differs = false;
    for (size_t i = 0; i < text.size(); i++) {
        unsigned char c = text[i];
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size()) {
            bytes += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F));
            differs = true;
        } else {
            return {};
        }
    }
    return differs ? bytes : std::string();
}

// A ban is about what the page shows: the name's bytes, and the other bytes
// shown alike (the Latin-1 and the UTF-8 writing of an accented name), as far
// as they fit in a name.
std::vector<std::string> shownalike(const std::string& name) {
    std::vector<std::string> names = {name};
    for (const std::string& twin : {displaytext(name), latin1twin(name)}) {
        if (!twin.empty() && twin != name && twin.size() <= kLongestName) names.push_back(twin);
    }
    return names;
}

int ban(Store& store, const Command& command) {
    std::vector<std::string> names = shownalike(bannedbytes(store, *command.name));
    bool fresh = store.ban(names[0], std::time(nullptr));
    printf(fresh ? "banned %s: its uploads are refused from now on\n" : "%s was banned already\n",
           described(names[0]).c_str());
    for (size_t i = 1; i < names.size(); i++) {
        store.ban(names[i], std::time(nullptr));
        printf("  and the same name written as %s\n", percentencode(names[i]).c_str());
    }
    for (const std::string& name : names) {
        for (int level = 0; level < kLevels; level++) {
            if (std::optional<Entry> entry = store.find(level, name)) {
                printf("  its entry on %s stays (rank %d, %d s): moderate delete --level %d --name %s\n",
                       kLevelNames[level], entry->rank, entry->seconds, level, percentencode(name).c_str());
            }
        }
    }
    return 0;
}

// The ban as given, else its percent-decoded reading, else a banned name the
// page would show as the given text; with the bans of the same name written
// otherwise.
int unban(Store& store, const Command& command) {
    std::vector<std::string> readings = {*command.name, percentdecode(*command.name)};
    for (const Ban& ban : store.bans()) {
        if (displaytext(ban.name) == *command.name) readings.push_back(ban.name);
    }
    for (const std::string& reading : readings) {
        std::vector<std::string> names = shownalike(reading);
        bool lifted = false;
        for (const std::string& name : names) lifted = store.unban(name) || lifted;
        if (lifted) {
            printf("lifted the ban on %s: its uploads are taken again\n", described(names[0]).c_str());
            return 0;
        }
    }
    printf("\"%s\" was not banned\n", forterminal(*command.name).c_str());
    return 1;
}

int bans(Store& store) {
    std::vector<Ban> found = store.bans();
    printf("%zu banned %s\n", found.size(), found.size() == 1 ? "name" : "names");
    for (const Ban& ban : found) {
        printf("  %s  %s\n", isodatetime(ban.date).c_str(), described(ban.name).c_str());
    }
    return 0;
}

}  // namespace

int moderatemain(const std::vector<std::string>& arguments) {
    Command command;
    try {
        command = parsecommand(arguments);
    } catch (const std::invalid_argument& error) {
        fprintf(stderr, "pixelsifter-times moderate: %s\n%s", error.what(), kModerateUsage);
        return 2;
    }
    if (command.verb == "help") {
        fputs(kModerateUsage, stdout);
        return 0;
    }
    try {
        // An operator's typing mistake must not leave a new empty database behind.
        if (command.database.rfind("sqlite:", 0) == 0) {
            struct stat file;
            std::string path = command.database.substr(7);
            if (stat(path.c_str(), &file) != 0) {
                fprintf(stderr, "pixelsifter-times moderate: no database at %s\n", path.c_str());
                return 1;
            }
        }
        std::unique_ptr<Store> store = openstore(command.database, 1);
        if (command.verb == "list") return list(*store, command);
        if (command.verb == "delete") return remove(*store, command);
        if (command.verb == "ban") return ban(*store, command);
        if (command.verb == "unban") return unban(*store, command);
        return bans(*store);
    } catch (const std::exception& error) {
        fprintf(stderr, "pixelsifter-times moderate: %s\n", error.what());
        return 1;
    }
}

}  // namespace times

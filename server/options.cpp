/*
 * Turns the server's command line into Options. Each word is first matched against the known
 * flags; a flag with a value takes the next argument, and the value is checked against its range
 * before it goes into the settings. Bad input throws std::invalid_argument with a message naming
 * the option, which main prints above kUsage. The defaults that kUsage states repeat the member
 * defaults of Options and HttpLimits, so a change to one needs the same change to the other.
 */
#include "server/options.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace times {

const char* const kUsage =
    "Usage: pixelsifter-times [--listen HOST:PORT] [--database URL] [--rate-limit N] [--threads N]\n"
    "                         [--behind-proxy] [--sqlite-sync full|normal] [--web-root DIR]\n"
    "                         [--max-connections-per-address N] [--max-connections N]\n"
    "                         [--request-deadline SECONDS] [--idle-timeout SECONDS]\n"
    "Serves the World Best Times table of Pixelsifter and takes the game's time uploads.\n"
    "  --listen HOST:PORT  address to serve on (default 127.0.0.1:8080; port 0 picks a free one)\n"
    "  --database URL      sqlite:PATH (default sqlite:times.db) or postgresql://USER@HOST/DATABASE\n"
    "  --rate-limit N      uploads per client address per minute (default 30; 0: no limit)\n"
    "  --threads N         requests answered at once (default 16)\n"
    "  --behind-proxy      a reverse proxy on this machine passes the requests on: the rate\n"
    "                      limit counts the client address it adds to X-Forwarded-For\n"
    "  --sqlite-sync full  every SQLite commit synced to the disk before the answer (default);\n"
    "                      normal: commits survive a crash of the server, not of the machine\n"
    "  --web-root DIR      serve DIR's files (the game's web build) at /play/\n"
    "  --max-connections-per-address N\n"
    "                      connections one client address may hold open (default 16; 0: any\n"
    "                      number; with --behind-proxy the proxy's own limits apply instead)\n"
    "  --max-connections N connections open at once, in all (default 4096)\n"
    "  --request-deadline SECONDS\n"
    "                      time for a whole request to arrive from its first byte (default 10)\n"
    "  --idle-timeout SECONDS\n"
    "                      a connection silent this long is closed (default 5)\n";

namespace {

// Accepts only whole numbers from 0 to `largest`. stoi must use up all of the text, so "12x" (2 of
// its 3 characters used) is refused, and "-1" fails the value < 0 test.
int parsecount(const std::string& option, const std::string& text, int largest) {
    size_t used = 0;
    int value = -1;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        // A failed conversion (no digits, or outside int) sets used to 0. For empty text that
        // still equals its size, so it is value's starting -1 that gets it refused.
        used = 0;
    }
    if (used != text.size() || value < 0 || value > largest) {
        throw std::invalid_argument(option + " needs a whole number from 0 to " +
                                    std::to_string(largest) + ", not '" + text + "'");
    }
    return value;
}

// For settings where 0 would mean nothing works: no workers, no connections, no time. The
// per-address and rate limits skip this check, because 0 there means no cap.
int atleastone(const std::string& option, int value) {
    if (value == 0) throw std::invalid_argument(option + " needs at least 1");
    return value;
}

// Splits at the last colon so an IPv6 host keeps its own colons: "[::1]:8080" gives "[::1]",
// stripped to "::1", and port 8080. A colon at position 0 refuses ":8080", which has no host.
void parselisten(const std::string& text, ServiceSettings& settings) {
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        throw std::invalid_argument("--listen needs HOST:PORT, as in 127.0.0.1:8080, not '" + text + "'");
    }
    std::string host = text.substr(0, colon);
    // [::1]:8080 for IPv6 addresses.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    settings.host = host;
    // Port 0 passes (kUsage: a free port is picked), while an empty port after the colon fails in
    // parsecount.
    settings.port = parsecount("--listen", text.substr(colon + 1), 65535);
}

}  // namespace

// Reads left to right, and a repeated option overwrites the earlier one. --help only sets a flag,
// so the rest of the line is still checked, and an error anywhere on it wins over help.
Options parseoptions(const std::vector<std::string>& arguments) {
    Options options;
    for (size_t i = 0; i < arguments.size(); i++) {
        const std::string& option = arguments[i];
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        if (option == "--behind-proxy") {
            options.service.behindproxy = true;
            continue;
        }
        static const char* const kWithValue[] = {
            "--listen",          "--database",         "--rate-limit",   "--threads",
            "--sqlite-sync",     "--web-root",         "--max-connections-per-address",
            "--max-connections", "--request-deadline", "--idle-timeout",
        };
        // Any word not handled above and not in this list is refused here. A new option with a
        // value must go both in the list and in the chain below; one missing from the chain falls
        // to the last else and sets workers.
        if (std::find(std::begin(kWithValue), std::end(kWithValue), option) == std::end(kWithValue)) {
            throw std::invalid_argument("unknown option '" + option + "'");
        }
        // Checked before ++i, so an option at the very end throws instead of reading past the
        // arguments.
        if (i + 1 == arguments.size()) throw std::invalid_argument(option + " needs a value");
        const std::string& value = arguments[++i];
        if (option == "--listen") {
            parselisten(value, options.service);
        } else if (option == "--database") {
            options.database = value;
        } else if (option == "--sqlite-sync") {
            if (value != "full" && value != "normal") {
                throw std::invalid_argument("--sqlite-sync is full or normal, not '" + value + "'");
            }
            options.sqlitesync = value == "full";
        } else if (option == "--rate-limit") {
            // 0 turns the upload limit off; at most one million per minute.
            options.service.ratelimit = parsecount(option, value, 1000000);
        } else if (option == "--web-root") {
            if (value.empty()) throw std::invalid_argument("--web-root needs a directory");
            options.service.webroot = value;
        } else if (option == "--max-connections-per-address") {
            // 0 is allowed and means no cap per address.
            options.service.limits.peraddress = parsecount(option, value, 1000000);
        } else if (option == "--max-connections") {
            // main may still lower this to fit the process's open-file limit.
            options.service.limits.connections = atleastone(option, parsecount(option, value, 1000000));
        } else if (option == "--request-deadline") {
            // Both time limits take 1 to 3600 seconds.
            options.service.limits.deadlineseconds = atleastone(option, parsecount(option, value, 3600));
        } else if (option == "--idle-timeout") {
            options.service.limits.idleseconds = atleastone(option, parsecount(option, value, 3600));
        } else {
            // Only --threads reaches this branch, since every other name in kWithValue has its
            // own. Its 1 to 1024 also sizes the store's connections in main.
            options.service.limits.workers = atleastone(option, parsecount(option, value, 1024));
        }
    }
    return options;
}

}  // namespace times

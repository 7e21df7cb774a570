#include "server/options.h"

#include <stdexcept>

namespace times {

const char* const kUsage =
    "Usage: pixelsifter-times [--listen HOST:PORT] [--database URL] [--rate-limit N] [--threads N]\n"
    "                         [--behind-proxy] [--sqlite-sync full|normal]\n"
    "Serves the World Best Times table of Pixelsifter and takes the game's time uploads.\n"
    "  --listen HOST:PORT  address to serve on (default 127.0.0.1:8080; port 0 picks a free one)\n"
    "  --database URL      sqlite:PATH (default sqlite:times.db) or postgresql://USER@HOST/DATABASE\n"
    "  --rate-limit N      uploads per client address per minute (default 30; 0: no limit)\n"
    "  --threads N         requests answered at once (default 16)\n"
    "  --behind-proxy      a reverse proxy on this machine passes the requests on: the rate\n"
    "                      limit counts the client address it adds to X-Forwarded-For\n"
    "  --sqlite-sync full  every SQLite commit synced to the disk before the answer (default);\n"
    "                      normal: commits survive a crash of the server, not of the machine\n";

namespace {

int parsecount(const std::string& option, const std::string& text, int largest) {
    size_t used = 0;
    int value = -1;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || value < 0 || value > largest) {
        throw std::invalid_argument(option + " needs a whole number from 0 to " +
                                    std::to_string(largest) + ", not '" + text + "'");
    }
    return value;
}

void parselisten(const std::string& text, ServiceSettings& settings) {
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        throw std::invalid_argument("--listen needs HOST:PORT, as in 127.0.0.1:8080, not '" + text + "'");
    }
    std::string host = text.substr(0, colon);
    // [::1]:8080 for IPv6 addresses.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    settings.host = host;
    settings.port = parsecount("--listen", text.substr(colon + 1), 65535);
}

}  // namespace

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
        if (option != "--listen" && option != "--database" && option != "--rate-limit" &&
            option != "--threads" && option != "--sqlite-sync") {
            throw std::invalid_argument("unknown option '" + option + "'");
        }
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
            options.service.ratelimit = parsecount(option, value, 1000000);
        } else {
            options.service.threads = parsecount(option, value, 1024);
            if (options.service.threads == 0) throw std::invalid_argument("--threads needs at least 1");
        }
    }
    return options;
}

}  // namespace times

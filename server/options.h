// The command line of pixelsifter-times.
#pragma once

#include <string>
#include <vector>

#include "server/service.h"

namespace times {

struct Options {
    ServiceSettings service;
    std::string database = "sqlite:times.db";
    bool sqlitesync = true;  // --sqlite-sync full (true) or normal
    bool help = false;
};

extern const char* const kUsage;

// Throws std::invalid_argument with a message for the user.
Options parseoptions(const std::vector<std::string>& arguments);

}  // namespace times

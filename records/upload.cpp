// The upload URL with its two check numbers, and the integrity value that keeps
// a shown time from being edited in memory before it is uploaded.
#include "records/upload.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "records/replacefile.h"
#include "resources/addresses.h"

namespace {

// Chosen once per process, so the value cannot be worked out from the program
// alone and a stored value from another run is no use either.
unsigned int processsecret() {
    static const unsigned int secret = [] {
        unsigned int chosen = 0;
        try {
            std::random_device device;
            chosen = device();
        } catch (...) {
        }
        chosen ^= static_cast<unsigned int>(
            std::chrono::steady_clock::now().time_since_epoch().count());
        return chosen;
    }();
    return secret;
}

// A bijective mix of 32 bits: different times always give different values.
unsigned int mix(unsigned int x) {
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    return x;
}

}  // namespace

std::string uploadurl(const char* name, int disptime, int level) {
    char numbers[64];
    snprintf(numbers, sizeof numbers, "&a=%i&b=%i", uploadvaluea(disptime, level),
             uploadvalueb(name, disptime, level));
    return "http://" UPLOADHOST "/cgi-bin/uploadtime.cgi?name=" + percentencode(name) + numbers;
}

bool saveurl(const std::string& url) {
    // A copy of the URL for the player's own record; the upload goes on without it.
    return replacefile("lasturl.txt", url);
}

int maketimecheck(unsigned int disptime) {
    return static_cast<int>(mix(disptime ^ processsecret()) + processsecret());
}

bool timecheckmatches(unsigned int disptime, int check) {
    return maketimecheck(disptime) == check;
}

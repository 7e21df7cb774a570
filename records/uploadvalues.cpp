#include "records/uploadvalues.h"

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '.' || c == '_' || c == '~';
}

// Computed in 64 bits and kept to the low 32, so that even a time far outside
// 0 to 999 cannot overflow.
int low32(long long value) {
    return static_cast<int>(static_cast<unsigned int>(value));
}

}  // namespace

int uploadvaluea(int disptime, int level) {
    long long t = disptime;
    return low32(3 * (1500 - t) * (1500 - t) + level + 4);
}

int uploadvalueb(const char* name, int disptime, int level) {
    long long sum = 0;
    for (const char* c = name; *c; c++) {
        long long byte = static_cast<signed char>(*c);
        sum += (byte - 64) * (byte - 59);
    }
    // The remainder truncates like the division: it takes the sign of the dividend.
    int remainder = (static_cast<signed char>(name[0]) - 64) % 7;
    long long l = level;
    return low32(sum + (l + 3) * (l + 1) + (remainder + 1) * static_cast<long long>(disptime));
}

std::string percentencode(std::string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (unsigned char c : text) {
        if (unreserved(c)) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += digits[c >> 4];
            encoded += digits[c & 15];
        }
    }
    return encoded;
}

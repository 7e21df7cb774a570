#include "platform/core/codepage.h"

namespace core {
namespace {

// 0x80..0x9F; 0xFFFD marks the places the code page leaves unused.
constexpr uint16_t kHigh[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// The byte for a character, or -1 when the code page has none.
int ByteFor(uint32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<int>(code);
    if (code == 0xFFFD) return -1;
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == code) return 0x80 + i;
    }
    return -1;
}

void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

uint32_t UnicodeOf(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
    return byte;
}

std::string CodePageOf(const std::string& utf8, bool* complete) {
    std::string out;
    bool all = true;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8.c_str());
    const unsigned char* end = s + utf8.size();
    while (s < end) {
        unsigned lead = *s++;
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) {  // a stray continuation byte, or no UTF-8 at all
            all = false;
            continue;
        }
        uint32_t code = extra == 0 ? lead : lead & (0x3Fu >> extra);
        int taken = 0;
        while (taken < extra && s < end && (*s & 0xC0) == 0x80) {
            code = (code << 6) | (*s++ & 0x3F);
            ++taken;
        }
        // An overlong form (a character written in more bytes than it needs) is
        // no UTF-8 either: it could smuggle in a control character.
        const uint32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
        int byte = taken == extra && code >= kLeast[extra] ? ByteFor(code) : -1;
        if (byte < 0) {
            all = false;
            continue;
        }
        out += static_cast<char>(byte);
    }
    if (complete != nullptr) *complete = all;
    return out;
}

std::string Utf8Of(const std::string& codepage) {
    std::string out;
    for (unsigned char c : codepage) AppendUtf8(out, UnicodeOf(c));
    return out;
}

}  // namespace core

// The scrambled-hex codec. Bytes from 0x80 up are written with the "negative
// digits" that signed arithmetic gives (characters '!' to '0'); files written by
// earlier versions hold exactly those characters, so the arithmetic stays.
#include "records/scramble.h"

#include <cstring>

namespace {

const int RESULTBYTES = 255;                       // the result buffer of every operation
const int MAXENCODED = (RESULTBYTES - 1) / 2;      // 127 input bytes fill it with digits
const int MAXDECODED = RESULTBYTES - 1;            // 254 bytes leave room for the terminator

char hexdigit(int d) {
    return static_cast<char>(d <= 9 ? d + 48 : d + 55);
}

int hexvalue(char ch) {
    int c = static_cast<signed char>(ch);
    return c <= 59 ? c - 48 : c - 55;
}

}  // namespace

std::string txt2hex(const char* bytes, int n) {
    if (n < 0) n = 0;
    if (n > MAXENCODED) n = MAXENCODED;
    std::string hex;
    hex.reserve(2 * n);
    for (int i = 0; i < n; i++) {
        int c = static_cast<signed char>(bytes[i]);
        int hi = c / 16;
        int lo = c - 16 * hi;
        hex += hexdigit(hi);
        hex += hexdigit(lo);
    }
    return hex;
}

void hex2txt(const char* hex, char* destination) {
    // Only as many digits as the destination can take are decoded; an odd last
    // digit has no partner and is dropped.
    int length = static_cast<int>(strnlen(hex, 2 * MAXDECODED));
    for (int i = 0; i + 1 < length; i += 2) {
        int byte = 16 * hexvalue(hex[i]) + hexvalue(hex[i + 1]);
        destination[i / 2] = static_cast<char>(byte & 0xFF);
    }
    destination[length / 2] = 0;
}

void xorcrypt(char* buffer, const char* key, int n) {
    int keylength = static_cast<int>(strlen(key));
    for (int i = 0; keylength > 0 && i < n; i++)
        buffer[i] = static_cast<char>(buffer[i] ^ key[i % keylength]);
    if (n >= 0) buffer[n] = 0;
}

std::string hexencrypt(const char* text, const char* key) {
    char copy[MAXENCODED + 1];
    int n = static_cast<int>(strnlen(text, MAXENCODED));
    memcpy(copy, text, n);
    xorcrypt(copy, key, n);
    return txt2hex(copy, n);
}

std::string hexdecrypt(const char* hex, const char* key) {
    char buffer[RESULTBYTES] = {};
    int n = static_cast<int>(strnlen(hex, 2 * MAXDECODED)) / 2;
    hex2txt(hex, buffer);
    xorcrypt(buffer, key, n);
    return std::string(buffer, n);
}

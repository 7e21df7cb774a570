/*
 * Tests the byte helpers. txt2hex and hex2txt turn bytes into two characters each and back.
 * xorcrypt XORs a buffer with a repeating key and terminates it, and hexencrypt and hexdecrypt
 * combine the two. The cases cover stored digit strings, odd and foreign digits, every byte value,
 * inputs longer than the 255-byte result buffers, and zero bytes that the XOR produces or
 * consumes.
 */
#include "records/scramble.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The 'Z' fill means the result matches only if hex2txt writes its own terminator in the right
// place.
std::string decoded(const std::string& hex) {
    char destination[255];
    memset(destination, 'Z', sizeof destination);
    hex2txt(hex.c_str(), destination);
    return destination;
}

struct HexCase {
    const char* label;
    std::string bytes;
    std::string hex;
};

void PrintTo(const HexCase& c, std::ostream* out) { *out << c.label; }

class HexCodec : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexCodec, EncodesToTheStoredDigitsAndBack) {
    const HexCase& c = GetParam();
    // The length is passed explicitly, so zero bytes inside the input are encoded too.
    EXPECT_EQ(txt2hex(c.bytes.data(), static_cast<int>(c.bytes.size())), c.hex);
    char destination[255];
    hex2txt(c.hex.c_str(), destination);
    // Compares exactly the input's byte count, then checks the terminator that follows it.
    EXPECT_EQ(std::string(destination, c.bytes.size()), c.bytes);
    EXPECT_EQ(destination[c.bytes.size()], 0);
}

// Bytes from 0x80 up come out as the characters '!' to '0' that files written by
// earlier versions hold.
INSTANTIATE_TEST_SUITE_P(
    Bytes, HexCodec,
    ::testing::Values(HexCase{"abc", "abc", "616263"},
                      HexCase{"linefeed", "\x0A", "0A"},
                      HexCase{"x7F", "\x7F", "7F"},
                      HexCase{"x80", "\x80", std::string{40, 48}},
                      HexCase{"x8F", "\x8F", std::string{41, 47}},
                      HexCase{"xF0", "\xF0", std::string{47, 48}},
                      HexCase{"xFF", "\xFF", std::string{48, 47}},
                      HexCase{"empty", "", ""},
                      HexCase{"mixed", std::string("A\0\xC3\xA9z", 5), "4100-#+)7A"}),
    [](const auto& tested) { return std::string(tested.param.label); });

TEST(HexDecoding, OddAndForeignDigits) {
    EXPECT_EQ(decoded("6162636"), "abc") << "a trailing single digit is dropped";
    EXPECT_EQ(decoded(""), "");
    EXPECT_EQ(decoded("6a"), "\x8A") << "lower case is not a hex digit";
    EXPECT_EQ(decoded("6A"), "\x6A");
}

TEST(HexDecoding, EveryByteValueSurvivesARoundTrip) {
    for (int byte = 0; byte < 256; byte++) {
        char in = static_cast<char>(byte);
        // One byte gives two characters, the range from 0x80 up included.
        std::string hex = txt2hex(&in, 1);
        char out[255];
        hex2txt(hex.c_str(), out);
        EXPECT_EQ(static_cast<unsigned char>(out[0]), byte) << hex;
    }
}

TEST(HexBounds, LongInputsAreCutToTheResultBuffer) {
    std::string input(200, 'q');
    std::string digits;
    // 254 digits plus a terminator fill a 255-byte result, so only 127 of the 200 input bytes are
    // encoded, each as "71".
    for (int i = 0; i < 127; i++) digits += "71";
    EXPECT_EQ(txt2hex(input.data(), 200), digits);
    // hexencrypt keeps to the same 254-digit limit.
    EXPECT_EQ(hexencrypt(input.c_str(), "k").size(), 254u);

    // 600 digits decode to at most 254 bytes and a terminator: nothing past the
    // 255-byte destination is written (the sanitizer build checks the guard).
    std::string hex(600, '4');
    // Index 255 is a guard byte past the 255 bytes the decoder may use.
    char destination[256];
    destination[255] = '#';
    hex2txt(hex.c_str(), destination);
    EXPECT_EQ(strlen(destination), 254u);
    EXPECT_EQ(destination[255], '#');
    EXPECT_EQ(hexdecrypt(hex.c_str(), "k").size(), 254u);
}

TEST(Xor, KeyRepeatsAndTerminates) {
    char buffer[8] = {1, 2, 3, 4, 5, 'x', 'x', 'x'};
    // The key bytes 0x10 and 0x20 alternate over the five bytes, and a zero at index 5 replaces
    // the first 'x'.
    xorcrypt(buffer, "\x10\x20", 5);
    EXPECT_EQ(std::string(buffer, 6), std::string("\x11\x22\x13\x24\x15\0", 6));

    char longkey[4] = {1, 2, 3, 'x'};
    // The terminator lands at index 3, overwriting the 'x' that followed the three bytes.
    xorcrypt(longkey, "\x01\x01\x01\x01\x01\x01", 3);
    EXPECT_EQ(std::string(longkey, 4), std::string("\0\x03\x02\0", 4)) << "only the first n key bytes are used";
}

struct CryptCase {
    const char* label;
    std::string text;
    const char* key;
};

void PrintTo(const CryptCase& c, std::ostream* out) { *out << c.label; }

class Encryption : public ::testing::TestWithParam<CryptCase> {};

TEST_P(Encryption, DecryptGivesBackTheText) {
    const CryptCase& c = GetParam();
    std::string hex = hexencrypt(c.text.c_str(), c.key);
    // Two digits per byte, even for a byte equal to its key byte, which XORs to zero.
    EXPECT_EQ(hex.size(), 2 * c.text.size());
    EXPECT_EQ(hexdecrypt(hex.c_str(), c.key), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Encryption,
    ::testing::Values(CryptCase{"AccountCode", "ABCD1234", "Plumbago"},
                      CryptCase{"ShortKey", "a longer text than its key", "k"},
                      CryptCase{"LongKey", "abc", "quillstack"},
                      CryptCase{"BytesEqualToTheKey", "Plumbago", "Plumbago"},
                      CryptCase{"PartlyEqual", "quiXlstack!", "quillstack"},
                      CryptCase{"HighBytes", "\xC3\xA9\xFF\x80", "quillstack"},
                      CryptCase{"Empty", "", "key"}),
    [](const auto& tested) { return std::string(tested.param.label); });

TEST(Encryption, KnownAccountCodeDigits) {
    // Worked by hand: each byte XOR the key byte, two upper-case digits each.
    EXPECT_EQ(hexencrypt("ABCD1234", "Plumbago"), "112E36295353545B");
    // A text equal to its key encodes as all zeros yet decodes back whole, since decoding counts
    // digits rather than stopping at a zero.
    EXPECT_EQ(hexencrypt("Plumbago", "Plumbago"), "0000000000000000");
    EXPECT_EQ(hexdecrypt("0000000000000000", "Plumbago"), "Plumbago");
}

TEST(Encryption, ZeroBytesOnEitherSideOfTheXorAreKept) {
    // Decoding XORs half the hex length, not up to a terminator: a stored zero
    // byte turns back into its key byte, and a byte equal to its key byte comes
    // out as a zero inside the result.
    EXPECT_EQ(hexdecrypt("00", "Q"), "Q");
    EXPECT_EQ(hexdecrypt("4100", "A"), std::string("\0A", 2));
}

}  // namespace

// The program's texts are single bytes of one code page, Windows-1252 (Latin-1
// with letters and signs such as the euro in 0x80..0x9F); the desktop speaks
// UTF-8. These convert between the two.
#pragma once

#include <cstdint>
#include <string>

namespace core {

// The Unicode character a byte of the code page stands for; U+FFFD for the
// five bytes it leaves unused.
uint32_t UnicodeOf(unsigned char byte);

// The code page's bytes for UTF-8 text. A character the code page lacks, or a
// broken UTF-8 sequence, is left out and makes `complete` false.
std::string CodePageOf(const std::string& utf8, bool* complete = nullptr);

// UTF-8 for text of the code page; an unused byte becomes U+FFFD.
std::string Utf8Of(const std::string& codepage);

}  // namespace core

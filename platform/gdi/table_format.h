// The byte layout of the glyph and picture tables the generator writes and the
// program reads: little-endian integers, no padding.
//
// Glyph table:   "PXGT", u16 version, u16 typeface count, then per typeface
//                  u8 bold, u16 em pixels, u32 length of the rest of the typeface
//                  (so a reader finds a typeface without reading those before it),
//                  i16 height, ascent, line skip, average char width, max char width,
//                  u8 length + family name, u8 length + font file name,
//                  256 glyphs (code page bytes 0 to 255), each
//                    u8 known, i16 minx, maxy, advance, u16 width, height (its
//                    picture), u16 ink left, top, width, height (the box within the
//                    picture outside which all is blank), ink width x ink height
//                    bytes of coverage (0 none to 255 full).
// Picture table: "PXPT", u16 version, u16 picture count, then per picture
//                  u64 key (PictureKey of its XPM lines), u16 width, height,
//                  width x height u32 pixels 0xAARRGGBB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace gdi {
namespace tables {

constexpr char kGlyphMagic[4] = {'P', 'X', 'G', 'T'};
constexpr char kPictureMagic[4] = {'P', 'X', 'P', 'T'};
constexpr uint16_t kVersion = 2;

// Reads a table front to back; every read past the end fails and leaves ok() false.
class Reader {
public:
    Reader(const uint8_t* bytes, size_t size) : at_(bytes), end_(bytes + size) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return at_ == end_; }
    const uint8_t* Take(size_t count) {
        if (!ok_ || size_t(end_ - at_) < count) {
            ok_ = false;
            return nullptr;
        }
        const uint8_t* start = at_;
        at_ += count;
        return start;
    }
    uint64_t Unsigned(int bytes) {
        const uint8_t* p = Take(size_t(bytes));
        uint64_t value = 0;
        for (int i = bytes - 1; p != nullptr && i >= 0; --i) value = (value << 8) | p[i];
        return value;
    }
    int Signed16() { return int16_t(uint16_t(Unsigned(2))); }
    std::string Text() {
        const size_t length = size_t(Unsigned(1));
        const uint8_t* p = Take(length);
        return p == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(p), length);
    }
    bool Magic(const char (&magic)[4]) {
        const uint8_t* p = Take(4);
        if (p == nullptr || std::memcmp(p, magic, 4) != 0) ok_ = false;
        return ok_;
    }

private:
    const uint8_t* at_;
    const uint8_t* end_;
    bool ok_ = true;
};

// The key of an XPM picture: FNV-1a over its header, colour and pixel lines,
// each ended by a zero byte. Only the lines the header promises are read; the
// caller checks that they are there.
inline uint64_t PictureKey(const char* const* xpm, int lines) {
    uint64_t hash = 14695981039346656037ull;
    for (int i = 0; i < lines; ++i) {
        for (const char* c = xpm[i];; ++c) {
            hash = (hash ^ uint8_t(*c)) * 1099511628211ull;
            if (*c == 0) break;
        }
    }
    return hash;
}

}  // namespace tables
}  // namespace gdi

// Text drawn from the glyph tables is the text SDL_ttf draws from the font
// files, pixel for pixel: every glyph of every typeface the tables hold, and
// whole lines through DrawTextA for each of the game's faces at 1x, 2x and 3x
// (where the larger sizes step down to fit the 1x box). And a table that is cut
// short or carries more than it says is refused whole.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/fonts.h"
#include "platform/gdi/glyph_tables.h"
#include "platform/gdi/glyphs.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/system_fonts.h"
#include "platform/platform.h"

namespace {

struct GameFace {
    const char* face;
    int points;
    int weight;
};

// The faces the game and its dialogs create: the 8 and 10 point dialog font,
// Arial 8, and the bold clue fonts of 9 and 11 points.
const GameFace kGameFaces[] = {
    {"MS Sans Serif", 8, FW_NORMAL}, {"MS Sans Serif", 10, FW_NORMAL}, {"Arial", 8, 0},
    {"Arial", 9, 1000},              {"Arial", 11, 1000},
};

HFONT PointFont(const GameFace& f) {
    return CreateFontA(-MulDiv(f.points, 96, 72), 0, 0, 0, f.weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, f.face);
}

std::string Name(const GameFace& f) { return std::string(f.face) + " " + std::to_string(f.points) + "pt"; }

// Every byte of the code page that prints, in lines of 32.
std::vector<std::string> CodePageLines() {
    std::vector<std::string> lines;
    for (int start = 0x20; start < 0x100; start += 32) {
        std::string line;
        for (int c = start; c < start + 32; ++c) line += char(c);
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Texts() {
    std::vector<std::string> texts = {
        "Checking for ambiguities...",
        "Pixelsifter v1.33",
        "&Game  &New\tF2  E&xit",
        "\x80 12,50 \x96 \x93Zo\xEB\x94 na\xEFve \xC6r\xF8 fa\xE7""ade \xC9t\xE9 \xDC""ber \xC5ngstr\xF6m",
        "\x8A\x8C\x8E\x9A\x9C\x9E\x9F \x85 \x89 \x99 \x95 \x86\x87 \x8B\x9B \x81\x8D\x8F\x90\x9D",
        "j\xC0\xC1\xC2\xC3\xC4\xC5 Wj",
        // Long runs of wide and narrow letters: the ones whose 2x and 3x glyphs
        // round wider than twice or three times the 1x glyph make the larger
        // sizes step down.
        "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
        "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
        "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii",
        "0123456789 0123456789 0123456789 0123456789 0123456789",
        "Anonymous 999 seconds",
    };
    for (const std::string& line : CodePageLines()) texts.push_back(line);
    return texts;
}

// A surface of `scale` with a context on it, each line drawn in its own row.
std::vector<uint32_t> DrawAll(HFONT font, int scale, const std::vector<std::string>& texts, bool tables) {
    gdi::UseGlyphTables(tables);
    const int width = 700, rowHeight = 30, height = rowHeight * int(texts.size()) + 10;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height) * size_t(scale * scale), 0x00C0C0C0);
    gdi::Surface surface{pixels.data(), width * scale, height * scale, width * scale, scale};
    HDC dc = gdi::CreateSurfaceDC(&surface, POINT{0, 0}, RECT{0, 0, width, height});
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 128));
    for (size_t i = 0; i < texts.size(); ++i) {
        RECT box{4, 6 + int(i) * rowHeight, width - 4, 6 + int(i) * rowHeight + rowHeight};
        DrawTextA(dc, texts[i].c_str(), -1, &box, DT_SINGLELINE | DT_VCENTER | (i % 2 ? DT_CENTER : 0));
    }
    // One opaque line with TextOut, where the background box counts too.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 255));
    TextOutA(dc, 3, height - 8, texts[0].c_str(), int(texts[0].size()));
    gdi::DestroySurfaceDC(dc);
    gdi::UseGlyphTables(true);
    return pixels;
}

class GlyphTables : public ::testing::Test {
protected:
    void TearDown() override { gdi::UseGlyphTables(true); }
};

TEST_F(GlyphTables, HoldTheGameFacesAtEveryScale) {
    for (const GameFace& f : kGameFaces) {
        SCOPED_TRACE(Name(f));
        HFONT font = PointFont(f);
        const gdi::FontFace& face = gdi::FaceOf(font);
        for (int scale = 1; scale <= 3; ++scale) {
            EXPECT_NE(gdi::FindTableTypeface(face.bold, face.emPixels * scale), nullptr) << scale;
        }
        // Found without a font file: nothing at start-up asks fontconfig.
        EXPECT_EQ(face.file.find('/'), std::string::npos) << face.file;
        EXPECT_EQ(gdi::OpenTypeface(face), gdi::FindTableTypeface(face.bold, face.emPixels));
        DeleteObject(font);
    }
}

TEST_F(GlyphTables, EveryGlyphIsTheFontFilesGlyph) {
    int compared = 0;
    for (bool bold : {false, true}) {
        for (int em = 1; em <= 60; ++em) {
            gdi::Typeface* table = gdi::FindTableTypeface(bold, em);
            if (table == nullptr) continue;
            SCOPED_TRACE(std::string(bold ? "bold " : "regular ") + std::to_string(em));
            gdi::FontFace face = gdi::ResolveFontFace(-em, bold ? FW_BOLD : FW_NORMAL, false, false, false, "Arial");
            gdi::UseGlyphTables(false);
            gdi::Typeface* file = gdi::OpenTypeface(face);
            gdi::UseGlyphTables(true);
            ASSERT_NE(file, nullptr);
            ASSERT_NE(file, table);
            const gdi::TypefaceMetrics& a = table->Metrics();
            const gdi::TypefaceMetrics& b = file->Metrics();
            EXPECT_EQ(a.height, b.height);
            EXPECT_EQ(a.ascent, b.ascent);
            EXPECT_EQ(a.lineSkip, b.lineSkip);
            EXPECT_EQ(a.aveCharWidth, b.aveCharWidth);
            EXPECT_EQ(a.maxCharWidth, b.maxCharWidth);
            for (int c = 0; c < 256; ++c) {
                const gdi::Glyph& x = table->GlyphOf(static_cast<unsigned char>(c));
                const gdi::Glyph& y = file->GlyphOf(static_cast<unsigned char>(c));
                ASSERT_EQ(x.known, y.known) << c;
                ASSERT_EQ(x.minx, y.minx) << c;
                ASSERT_EQ(x.maxy, y.maxy) << c;
                ASSERT_EQ(x.advance, y.advance) << c;
                ASSERT_EQ(x.width, y.width) << c;
                ASSERT_EQ(x.height, y.height) << c;
                ASSERT_EQ(x.inkLeft, y.inkLeft) << c;
                ASSERT_EQ(x.inkTop, y.inkTop) << c;
                ASSERT_EQ(x.inkWidth, y.inkWidth) << c;
                ASSERT_EQ(x.inkHeight, y.inkHeight) << c;
                const size_t inked = size_t(x.inkWidth) * size_t(x.inkHeight);
                if (inked > 0) {
                    ASSERT_EQ(0, std::memcmp(x.coverage, y.coverage, inked)) << c;
                }
            }
            ++compared;
        }
    }
    // The 1x faces and their larger sizes.
    EXPECT_GE(compared, 4 * 3);
}

TEST_F(GlyphTables, LinesDrawnFromTablesEqualLinesDrawnFromFontFiles) {
    const std::vector<std::string> texts = Texts();
    for (const GameFace& f : kGameFaces) {
        HFONT font = PointFont(f);
        for (int scale = 1; scale <= 3; ++scale) {
            SCOPED_TRACE(Name(f) + " at " + std::to_string(scale) + "x");
            const int requests = gdi::SystemTypefaceRequests();
            const std::vector<uint32_t> fromTables = DrawAll(font, scale, texts, true);
            // Every size a line steps down to is in the tables: no font file is needed.
            EXPECT_EQ(gdi::SystemTypefaceRequests(), requests);
            const std::vector<uint32_t> fromFiles = DrawAll(font, scale, texts, false);
            size_t differ = 0, inked = 0;
            for (size_t i = 0; i < fromTables.size(); ++i) {
                differ += fromTables[i] != fromFiles[i];
                inked += fromFiles[i] != 0x00C0C0C0;
            }
            EXPECT_EQ(differ, 0u);
            // The comparison is of drawn text, not of two blank surfaces.
            EXPECT_GT(inked, size_t(2000 * scale * scale));
        }
        DeleteObject(font);
    }
}

// The code page's bytes are the characters Windows-1252 gives them: each table
// glyph is SDL_ttf's own rendering of that Unicode character.
TEST_F(GlyphTables, BytesAreTheCodePagesCharacters) {
    struct Character {
        unsigned char byte;
        uint32_t code;
    };
    const Character characters[] = {
        {0x41, 0x0041}, {0x80, 0x20AC}, {0x85, 0x2026}, {0x8A, 0x0160}, {0x8C, 0x0152}, {0x93, 0x201C},
        {0x96, 0x2013}, {0x97, 0x2014}, {0x99, 0x2122}, {0x9F, 0x0178}, {0xC5, 0x00C5}, {0xE9, 0x00E9},
        {0xFF, 0x00FF},
    };
    ASSERT_EQ(TTF_WasInit() > 0 || TTF_Init() == 0, true);
    for (bool bold : {false, true}) {
        const int em = bold ? 15 : 11;
        gdi::Typeface* table = gdi::FindTableTypeface(bold, em);
        ASSERT_NE(table, nullptr);
        const gdi::SystemFontFile file = gdi::FindSystemFont("Liberation Sans", bold, false);
        TTF_Font* font = TTF_OpenFontIndex(file.file.c_str(), em, file.index);
        ASSERT_NE(font, nullptr) << file.file;
        for (const Character& c : characters) {
            SCOPED_TRACE(std::to_string(c.byte) + (bold ? " bold" : " regular"));
            int advance = 0;
            ASSERT_EQ(TTF_GlyphMetrics32(font, c.code, nullptr, nullptr, nullptr, nullptr, &advance), 0);
            SDL_Surface* glyphSurface = TTF_RenderGlyph32_Blended(font, c.code, SDL_Color{255, 255, 255, 255});
            ASSERT_NE(glyphSurface, nullptr);
            SDL_Surface* rendered = SDL_ConvertSurfaceFormat(glyphSurface, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(glyphSurface);
            ASSERT_NE(rendered, nullptr);
            std::vector<uint8_t> picture;
            for (int y = 0; y < rendered->h; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(rendered->pixels) +
                                                                     y * rendered->pitch);
                for (int x = 0; x < rendered->w; ++x) picture.push_back(uint8_t(row[x] >> 24));
            }
            const gdi::Glyph& glyph = table->GlyphOf(c.byte);
            EXPECT_EQ(glyph.advance, advance);
            ASSERT_EQ(glyph.width, rendered->w);
            ASSERT_EQ(glyph.height, rendered->h);
            std::vector<uint8_t> fromTable(picture.size(), 0);
            for (int y = 0; y < glyph.inkHeight; ++y) {
                for (int x = 0; x < glyph.inkWidth; ++x) {
                    fromTable[size_t(glyph.inkTop + y) * size_t(glyph.width) + size_t(glyph.inkLeft + x)] =
                        glyph.coverage[size_t(y) * size_t(glyph.inkWidth) + size_t(x)];
                }
            }
            EXPECT_EQ(fromTable, picture);
            SDL_FreeSurface(rendered);
        }
        TTF_CloseFont(font);
    }
}

// A table of one typeface, as the generator writes it, with every glyph a 1 x 1
// dot at (1, 2) of a 2 x 3 picture; `inkLeft` moves the dot.
std::vector<uint8_t> SmallTable(int em, int inkLeft = 1) {
    std::vector<uint8_t> body;
    auto u = [&body](uint64_t v, int n) {
        for (int i = 0; i < n; ++i) body.push_back(uint8_t(v >> (8 * i)));
    };
    for (int metric : {7, 6, 8, 3, 5}) u(uint64_t(metric), 2);
    for (const char* text : {"Liberation Sans", "LiberationSans-Regular.ttf"}) {
        u(std::strlen(text), 1);
        body.insert(body.end(), text, text + std::strlen(text));
    }
    for (int c = 0; c < 256; ++c) {
        u(1, 1);
        u(0, 2);
        u(6, 2);
        u(3, 2);
        u(2, 2);
        u(3, 2);
        u(uint64_t(inkLeft), 2);
        u(2, 2);
        u(1, 2);
        u(1, 2);
        u(uint64_t(c), 1);
    }
    std::vector<uint8_t> table = {'P', 'X', 'G', 'T', 2, 0, 1, 0, 0};
    table.push_back(uint8_t(em));
    table.push_back(0);
    for (int i = 0; i < 4; ++i) table.push_back(uint8_t(body.size() >> (8 * i)));
    table.insert(table.end(), body.begin(), body.end());
    return table;
}

TEST_F(GlyphTables, ATableIsTakenWholeOrNotAtAll) {
    // Kept for the life of the program, as added tables must be.
    static std::vector<std::vector<uint8_t>> kept;
    const std::vector<uint8_t> whole = SmallTable(90);
    // Cut anywhere in its head or its typeface's head: refused, nothing added.
    for (size_t length : {size_t(0), size_t(3), size_t(8), size_t(12), size_t(20), size_t(40), whole.size() - 1}) {
        SCOPED_TRACE(length);
        kept.emplace_back(whole.begin(), whole.begin() + long(length));
        EXPECT_FALSE(gdi::AddGlyphTable(kept.back().data(), kept.back().size()));
        EXPECT_EQ(gdi::FindTableTypeface(false, 90), nullptr);
    }
    kept.push_back(whole);
    kept.back().push_back(0);
    EXPECT_FALSE(gdi::AddGlyphTable(kept.back().data(), kept.back().size())) << "a byte past its end";
    kept.push_back(whole);
    kept.back()[0] = 'Q';
    EXPECT_FALSE(gdi::AddGlyphTable(kept.back().data(), kept.back().size())) << "another magic";
    kept.push_back(whole);
    kept.back()[4] = 1;
    EXPECT_FALSE(gdi::AddGlyphTable(kept.back().data(), kept.back().size())) << "another version";
    EXPECT_FALSE(gdi::AddGlyphTable(nullptr, 10));
    EXPECT_EQ(gdi::FindTableTypeface(false, 90), nullptr);

    // A typeface whose glyphs run short of what they claim is never found,
    // even though its length field lets the table read.
    std::vector<uint8_t> shortGlyphs = SmallTable(91);
    shortGlyphs[11] = uint8_t(shortGlyphs[11] - 1);  // the body one byte shorter...
    shortGlyphs.pop_back();                          // ...and the table too
    kept.push_back(shortGlyphs);
    EXPECT_TRUE(gdi::AddGlyphTable(kept.back().data(), kept.back().size()));
    EXPECT_EQ(gdi::FindTableTypeface(false, 91), nullptr);

    // Ink said to lie outside its glyph's picture would be drawn outside the
    // room made for it: that typeface is never found either.
    kept.push_back(SmallTable(92, 2));
    EXPECT_TRUE(gdi::AddGlyphTable(kept.back().data(), kept.back().size()));
    EXPECT_EQ(gdi::FindTableTypeface(false, 92), nullptr);

    // Whatever single byte of a table is spoiled (a download cut or garbled),
    // adding it and drawing every character with it stays within its bytes and
    // makes no mask larger than its glyphs can fill. Each copy is its own em,
    // so none is kept in place of another.
    std::string everyCharacter;
    for (int c = 1; c < 256; ++c) everyCharacter += char(c);
    // Every byte of the table's head and of its first glyphs (the rest are
    // more glyphs of the same layout).
    const size_t glyphRecord = 20;  // each glyph of SmallTable
    const size_t glyphsStart = whole.size() - 256 * glyphRecord;
    for (size_t at = 0; at < glyphsStart + 4 * glyphRecord; ++at) {
        for (uint8_t flip : {uint8_t(0xFF), uint8_t(0x80), uint8_t(0x01)}) {
            kept.push_back(SmallTable(200));
            std::vector<uint8_t>& spoiled = kept.back();
            const int em = 300 + int(at % 3000);
            spoiled[9] = uint8_t(em & 0xFF);
            spoiled[10] = uint8_t(em >> 8);
            spoiled[at] ^= flip;
            if (!gdi::AddGlyphTable(spoiled.data(), spoiled.size())) continue;
            gdi::Typeface* face = gdi::FindTableTypeface(spoiled[8] != 0, spoiled[9] | (spoiled[10] << 8));
            if (face == nullptr) continue;
            const gdi::GlyphMask mask = gdi::RenderLine(*face, everyCharacter);
            ASSERT_LE(size_t(mask.width) * size_t(mask.height), size_t(1) << 24) << at;
            ASSERT_EQ(mask.alpha.size(), size_t(mask.width) * size_t(mask.height)) << at;
        }
    }

    kept.push_back(whole);
    ASSERT_TRUE(gdi::AddGlyphTable(kept.back().data(), kept.back().size()));
    gdi::Typeface* added = gdi::FindTableTypeface(false, 90);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Metrics().height, 7);
    EXPECT_EQ(added->Metrics().ascent, 6);
    const gdi::Glyph& glyph = added->GlyphOf(0xE9);
    EXPECT_EQ(glyph.advance, 3);
    EXPECT_EQ(glyph.width, 2);
    EXPECT_EQ(glyph.height, 3);
    ASSERT_EQ(glyph.inkWidth, 1);
    EXPECT_EQ(glyph.coverage[0], 0xE9);

    // Drawn, the dot stands where its ink box says, in a mask the size of the
    // line's cell: one glyph of 2 x 3 picture, 3 advance, 7 high.
    const gdi::GlyphMask mask = gdi::RenderLine(*added, "\xE9\x41");
    ASSERT_EQ(mask.width, 6);
    ASSERT_EQ(mask.height, 7);
    std::vector<uint8_t> expected(6 * 7, 0);
    expected[2 * 6 + 1] = 0xE9;
    expected[2 * 6 + 4] = 0x41;
    EXPECT_EQ(mask.alpha, expected);
}

}  // namespace

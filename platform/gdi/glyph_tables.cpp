// The glyph tables in memory. Adding a table reads only each typeface's
// metrics and names; its glyphs are read when the typeface is first drawn with
// (at 1x the game draws with 4 of the tables' typefaces), and point into the
// table's bytes.
#include "platform/gdi/glyph_tables.h"

#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gdi/table_format.h"

namespace gdi {
namespace {

// Far above any glyph or cell of the game's faces at 3x; a table that claims
// more is not one the generator wrote, and a line built from it could ask for
// gigabytes.
constexpr int kLargestGlyph = 1024;

class TableTypeface : public Typeface {
public:
    const TypefaceMetrics& Metrics() const override { return metrics; }
    const Glyph& GlyphOf(unsigned char character) override { return glyphs[character]; }

    TypefaceMetrics metrics;
    std::string family;
    std::string file;
    std::array<Glyph, 256> glyphs{};
    const uint8_t* glyphBytes = nullptr;  // still to read; nullptr once read
    size_t glyphSize = 0;
    bool broken = false;  // its glyphs did not read whole
};

struct Loaded {
    std::map<std::pair<bool, int>, std::unique_ptr<TableTypeface>> typefaces;
    bool use = true;
    bool embeddedAdded = false;
};

Loaded& State() {
    static auto* state = new Loaded();
    return *state;
}

void ReadHead(tables::Reader& in, TableTypeface& face) {
    face.metrics.height = in.Signed16();
    face.metrics.ascent = in.Signed16();
    face.metrics.lineSkip = in.Signed16();
    face.metrics.aveCharWidth = in.Signed16();
    face.metrics.maxCharWidth = in.Signed16();
    face.family = in.Text();
    face.file = in.Text();
}

bool ReadGlyphs(TableTypeface& face) {
    tables::Reader in(face.glyphBytes, face.glyphSize);
    face.glyphBytes = nullptr;
    for (Glyph& glyph : face.glyphs) {
        glyph.known = in.Unsigned(1) != 0;
        glyph.minx = in.Signed16();
        glyph.maxy = in.Signed16();
        glyph.advance = in.Signed16();
        glyph.width = int(in.Unsigned(2));
        glyph.height = int(in.Unsigned(2));
        glyph.inkLeft = int(in.Unsigned(2));
        glyph.inkTop = int(in.Unsigned(2));
        glyph.inkWidth = int(in.Unsigned(2));
        glyph.inkHeight = int(in.Unsigned(2));
        glyph.coverage = in.Take(size_t(glyph.inkWidth) * size_t(glyph.inkHeight));
        // The ink must lie inside the picture, which RenderLine makes room for.
        if (glyph.inkLeft + glyph.inkWidth > glyph.width || glyph.inkTop + glyph.inkHeight > glyph.height) return false;
        if (glyph.width > kLargestGlyph || glyph.height > kLargestGlyph || std::abs(glyph.minx) > kLargestGlyph ||
            std::abs(glyph.maxy) > kLargestGlyph || std::abs(glyph.advance) > kLargestGlyph) {
            return false;
        }
    }
    return in.ok() && in.atEnd();
}

}  // namespace

bool AddGlyphTable(const uint8_t* bytes, size_t size) {
    if (bytes == nullptr) return false;
    tables::Reader in(bytes, size);
    if (!in.Magic(tables::kGlyphMagic) || in.Unsigned(2) != tables::kVersion) return false;
    const int count = int(in.Unsigned(2));
    std::vector<std::pair<std::pair<bool, int>, std::unique_ptr<TableTypeface>>> read;
    for (int i = 0; i < count && in.ok(); ++i) {
        const bool bold = in.Unsigned(1) != 0;
        const int em = int(in.Unsigned(2));
        const size_t length = size_t(in.Unsigned(4));
        const uint8_t* body = in.Take(length);
        if (body == nullptr) break;
        tables::Reader head(body, length);
        auto face = std::make_unique<TableTypeface>();
        ReadHead(head, *face);
        const size_t headSize = 10 + 2 + face->family.size() + face->file.size();
        const TypefaceMetrics& m = face->metrics;
        const bool sane = m.height > 0 && m.height <= kLargestGlyph && m.ascent >= 0 && m.ascent <= m.height;
        if (!head.ok() || !sane || face->family.empty() || face->file.empty()) return false;
        face->glyphBytes = body + headSize;
        face->glyphSize = length - headSize;
        read.emplace_back(std::make_pair(bold, em), std::move(face));
    }
    if (!in.ok() || !in.atEnd()) return false;
    for (auto& entry : read) State().typefaces.emplace(entry.first, std::move(entry.second));
    return true;
}

Typeface* FindTableTypeface(bool bold, int emPixels) {
    LoadEmbeddedTables();
    if (!State().use) return nullptr;
    auto found = State().typefaces.find(std::make_pair(bold, emPixels));
    if (found == State().typefaces.end()) return nullptr;
    TableTypeface& face = *found->second;
    if (face.glyphBytes != nullptr) face.broken = !ReadGlyphs(face);
    return face.broken ? nullptr : &face;
}

std::string TableFamily() {
    LoadEmbeddedTables();
    return State().typefaces.empty() ? std::string() : State().typefaces.begin()->second->family;
}

std::string TableFontFile(bool bold) {
    LoadEmbeddedTables();
    for (const auto& entry : State().typefaces) {
        if (entry.first.first == bold) return entry.second->file;
    }
    return std::string();
}

void LoadEmbeddedTables() {
    Loaded& state = State();
    if (state.embeddedAdded) return;
    state.embeddedAdded = true;
    AddCompiledInTables();
}

void UseGlyphTables(bool use) { State().use = use; }

}  // namespace gdi

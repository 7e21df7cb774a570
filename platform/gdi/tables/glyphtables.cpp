// glyphtables: writes, at build time, the glyph and picture tables every build
// of the game draws from (see platform/gdi/glyph_tables.h, picture_tables.h and
// table_format.h).
//
//   glyphtables OUTDIR --faces R11,R13,B12,B15 --scales 1,2,3 --embed 1,2
//               [--pictures FILE.xpm ...]
//
// Writes OUTDIR/glyphs-S.bin for every scale S, OUTDIR/pictures.bin, and
// OUTDIR/embedded_tables.cpp, which compiles the tables of the --embed scales
// and the pictures into the program.
//
// The glyphs are those of the fonts the desktop draws with, found by fontconfig
// and rendered by SDL_ttf exactly as the desktop renders them (one glyph at a
// time, antialiased, no kerning), so text drawn from the tables is the
// desktop's text pixel for pixel. The fonts are Liberation Sans 1.07 as
// Debian 12 ships it (fonts-liberation), copyright Red Hat, under the GNU GPL
// version 2 with the Liberation font exceptions (the 2.x fonts moved to the SIL
// Open Font License); the tables carry renderings of its glyphs, and the
// packages' copyright file says so.
//
// Faces: R or B (regular or bold) and the em in pixels at 1x. At scale S the
// text code draws with the em S times as large, stepping down a pixel at a time
// while a line would overflow the box the 1x line takes; a table holds every
// size from S times the em down to the first size whose every glyph is no wider
// than S times its 1x glyph, where a line always fits.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/sdl_argb.h"
#include "platform/gdi/system_fonts.h"
#include "platform/gdi/table_format.h"

namespace {

constexpr const char* kFamily = "Liberation Sans";

struct FaceSpec {
    bool bold;
    int em;
};

class Writer {
public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        out_.insert(out_.end(), p, p + size);
    }
    void Unsigned(uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out_.push_back(uint8_t(value >> (8 * i)));
    }
    void Signed16(int value) { Unsigned(uint16_t(int16_t(value)), 2); }
    void Text(const std::string& text) {
        Unsigned(text.size(), 1);
        Bytes(text.data(), text.size());
    }
    const std::vector<uint8_t>& bytes() const { return out_; }

private:
    std::vector<uint8_t> out_;
};

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "glyphtables: %s\n", message.c_str());
    std::exit(1);
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator)) {
        if (!part.empty()) parts.push_back(part);
    }
    return parts;
}

gdi::FontFace FaceAt(bool bold, int em) {
    const gdi::SystemFontFile file = gdi::FindSystemFont(kFamily, bold, false);
    if (file.file.empty() || file.family != kFamily) Fail(std::string("no font file for ") + kFamily);
    gdi::FontFace face;
    face.file = file.file;
    face.faceIndex = file.index;
    face.family = file.family;
    face.emPixels = em;
    face.bold = bold;
    face.syntheticBold = bold && !file.boldFile;
    return face;
}

std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

void WriteTypefaceBody(Writer& out, const gdi::FontFace& face, gdi::Typeface& typeface);

void WriteTypeface(Writer& out, const gdi::FontFace& face) {
    gdi::Typeface* typeface = gdi::OpenSystemTypeface(face);
    if (typeface == nullptr) Fail("cannot open " + face.file);
    out.Unsigned(face.bold ? 1 : 0, 1);
    out.Unsigned(uint64_t(face.emPixels), 2);
    Writer rest;
    WriteTypefaceBody(rest, face, *typeface);
    out.Unsigned(rest.bytes().size(), 4);
    out.Bytes(rest.bytes().data(), rest.bytes().size());
}

void WriteTypefaceBody(Writer& out, const gdi::FontFace& face, gdi::Typeface& typeface) {
    const gdi::TypefaceMetrics& m = typeface.Metrics();
    out.Signed16(m.height);
    out.Signed16(m.ascent);
    out.Signed16(m.lineSkip);
    out.Signed16(m.aveCharWidth);
    out.Signed16(m.maxCharWidth);
    out.Text(face.family);
    out.Text(BaseName(face.file));
    for (int c = 0; c < 256; ++c) {
        const gdi::Glyph& glyph = typeface.GlyphOf(static_cast<unsigned char>(c));
        out.Unsigned(glyph.known ? 1 : 0, 1);
        out.Signed16(glyph.minx);
        out.Signed16(glyph.maxy);
        out.Signed16(glyph.advance);
        out.Unsigned(uint64_t(glyph.width), 2);
        out.Unsigned(uint64_t(glyph.height), 2);
        out.Unsigned(uint64_t(glyph.inkLeft), 2);
        out.Unsigned(uint64_t(glyph.inkTop), 2);
        out.Unsigned(uint64_t(glyph.inkWidth), 2);
        out.Unsigned(uint64_t(glyph.inkHeight), 2);
        out.Bytes(glyph.coverage, size_t(glyph.inkWidth) * size_t(glyph.inkHeight));
    }
}

// Every glyph at `size` is no wider than `scale` times the glyph at 1x.
bool AlwaysFits(const gdi::FontFace& one, const gdi::FontFace& larger, int scale) {
    gdi::Typeface* small = gdi::OpenSystemTypeface(one);
    gdi::Typeface* large = gdi::OpenSystemTypeface(larger);
    if (small == nullptr || large == nullptr) Fail("cannot open " + one.file);
    for (int c = 0; c < 256; ++c) {
        const auto ch = static_cast<unsigned char>(c);
        if (large->GlyphOf(ch).advance > scale * small->GlyphOf(ch).advance) return false;
    }
    return true;
}

std::vector<uint8_t> GlyphTable(const std::vector<FaceSpec>& faces, int scale) {
    std::vector<gdi::FontFace> sizes;
    for (const FaceSpec& spec : faces) {
        const gdi::FontFace one = FaceAt(spec.bold, spec.em);
        // The same steps as the text code: never below the 1x em.
        const int steps = scale == 1 ? 1 : std::max(1, spec.em);
        for (int step = 0; step < steps; ++step) {
            gdi::FontFace larger = FaceAt(spec.bold, spec.em * scale - step);
            sizes.push_back(larger);
            if (AlwaysFits(one, larger, scale)) break;
        }
    }
    Writer out;
    out.Bytes(gdi::tables::kGlyphMagic, 4);
    out.Unsigned(gdi::tables::kVersion, 2);
    out.Unsigned(sizes.size(), 2);
    for (const gdi::FontFace& face : sizes) WriteTypeface(out, face);
    std::fprintf(stderr, "glyphtables: scale %d: %zu sizes, %zu bytes\n", scale, sizes.size(), out.bytes().size());
    return out.bytes();
}

// The string literals of an XPM file, in order: its lines.
std::vector<std::string> XpmLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot read " + path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "/*") == 0) {
            const size_t end = text.find("*/", i + 2);
            if (end == std::string::npos) break;
            i = end + 1;
        } else if (text[i] == '"') {
            std::string line;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
                line += text[i];
            }
            lines.push_back(line);
        }
    }
    return lines;
}

std::vector<uint8_t> PictureTable(const std::vector<std::string>& files) {
    Writer out;
    out.Bytes(gdi::tables::kPictureMagic, 4);
    out.Unsigned(gdi::tables::kVersion, 2);
    out.Unsigned(files.size(), 2);
    for (const std::string& file : files) {
        const std::vector<std::string> lines = XpmLines(file);
        int width = 0, height = 0, colours = 0, perPixel = 0;
        if (lines.empty() || std::sscanf(lines[0].c_str(), "%d %d %d %d", &width, &height, &colours, &perPixel) != 4 ||
            int(lines.size()) < 1 + colours + height) {
            Fail("not an XPM picture: " + file);
        }
        std::vector<const char*> array;
        for (const std::string& line : lines) array.push_back(line.c_str());
        gdi::ArgbImage picture;
        if (!gdi::TakeArgb(IMG_ReadXPMFromArray(const_cast<char**>(array.data())), picture)) {
            Fail("cannot decode " + file);
        }
        out.Unsigned(gdi::tables::PictureKey(array.data(), 1 + colours + height), 8);
        out.Unsigned(uint64_t(picture.width), 2);
        out.Unsigned(uint64_t(picture.height), 2);
        for (uint32_t pixel : picture.argb) out.Unsigned(pixel, 4);
    }
    return out.bytes();
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) Fail("cannot write " + path);
}

// A byte array as a C++ string literal (octal escapes end after three digits,
// so no escape runs into the next character); compilers read long literals far
// faster than long initialiser lists.
void WriteArray(std::ostream& out, const std::string& name, const std::vector<uint8_t>& bytes) {
    out << "const char " << name << "[] =\n\"";
    size_t column = 0;
    for (uint8_t b : bytes) {
        if (b >= 0x20 && b < 0x7f && b != '"' && b != '\\' && b != '?') {
            out << char(b);
            column += 1;
        } else {
            static const char kDigits[] = "01234567";
            out << '\\' << kDigits[(b >> 6) & 7] << kDigits[(b >> 3) & 7] << kDigits[b & 7];
            column += 4;
        }
        if (column >= 160) {
            out << "\"\n\"";
            column = 0;
        }
    }
    out << "\";\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) Fail("usage: glyphtables OUTDIR --faces R11,B15 --scales 1,2,3 --embed 1,2 [--pictures FILE...]");
    const std::string outdir = argv[1];
    std::vector<FaceSpec> faces;
    std::vector<int> scales;
    std::set<int> embedded;
    std::vector<std::string> pictures;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--pictures") {
            for (++i; i < argc; ++i) pictures.push_back(argv[i]);
            break;
        }
        if (i + 1 >= argc) Fail(option + " needs a value");
        const std::string value = argv[++i];
        if (option == "--faces") {
            for (const std::string& face : Split(value, ',')) {
                if (face.size() < 2 || (face[0] != 'R' && face[0] != 'B')) Fail("bad face " + face);
                faces.push_back(FaceSpec{face[0] == 'B', std::atoi(face.c_str() + 1)});
                if (faces.back().em < 1 || faces.back().em > 100) Fail("bad face " + face);
            }
        } else if (option == "--scales" || option == "--embed") {
            for (const std::string& scale : Split(value, ',')) {
                const int s = std::atoi(scale.c_str());
                if (s < 1 || s > 4) Fail("bad scale " + scale);
                (option == "--scales" ? (void)scales.push_back(s) : (void)embedded.insert(s));
            }
        } else {
            Fail("unknown option " + option);
        }
    }
    if (faces.empty() || scales.empty()) Fail("--faces and --scales are needed");

    std::ostringstream source;
    source << "// Generated by glyphtables: the glyph and picture tables compiled into this build.\n"
              "#include \"platform/gdi/glyph_tables.h\"\n#include \"platform/gdi/picture_tables.h\"\n\n"
              "namespace {\n";
    std::vector<std::string> adds;
    for (int scale : scales) {
        const std::vector<uint8_t> table = GlyphTable(faces, scale);
        WriteFile(outdir + "/glyphs-" + std::to_string(scale) + ".bin", table);
        if (embedded.count(scale) != 0) {
            const std::string name = "kGlyphs" + std::to_string(scale);
            WriteArray(source, name, table);
            adds.push_back("    gdi::AddGlyphTable(reinterpret_cast<const uint8_t*>(" + name + "), sizeof " + name +
                           " - 1);\n");
        }
    }
    const std::vector<uint8_t> pictureTable = PictureTable(pictures);
    WriteFile(outdir + "/pictures.bin", pictureTable);
    WriteArray(source, "kPictures", pictureTable);
    adds.push_back("    gdi::AddPictureTable(reinterpret_cast<const uint8_t*>(kPictures), sizeof kPictures - 1);\n");
    source << "}  // namespace\n\nvoid gdi::AddCompiledInTables() {\n";
    for (const std::string& add : adds) source << add;
    source << "}\n";
    const std::string text = source.str();
    WriteFile(outdir + "/embedded_tables.cpp", std::vector<uint8_t>(text.begin(), text.end()));
    return 0;
}

// The desktop's fonts and pictures: fontconfig, SDL_ttf and SDL_image.
//
// Sizes are ems in pixels; SDL_ttf at its default 72 dots per inch takes a point
// size equal to that em.
#include "platform/gdi/system_fonts.h"

#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/gdi/glyphs.h"
#include "platform/gdi/sdl_argb.h"

namespace gdi {
namespace {

bool InitTtf() {
    static const bool ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    return ready;
}

int StyleOf(const FontFace& face) {
    int style = TTF_STYLE_NORMAL;
    if (face.syntheticBold) style |= TTF_STYLE_BOLD;
    if (face.italic) style |= TTF_STYLE_ITALIC;
    if (face.underline) style |= TTF_STYLE_UNDERLINE;
    if (face.strikeOut) style |= TTF_STYLE_STRIKETHROUGH;
    return style;
}

int AverageLetterWidth(TTF_Font* font) {
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", &width, &height) != 0) return 0;
    // The classic rounding of the dialog base unit: half the width of the 26-letter average pair, rounded up.
    return (width / 26 + 1) / 2;
}

int WidestPrintable(TTF_Font* font) {
    int widest = 0;
    for (Uint32 ch = 0x20; ch < 0x7f; ++ch) {
        int minX, maxX, minY, maxY, advance;
        if (TTF_GlyphMetrics32(font, ch, &minX, &maxX, &minY, &maxY, &advance) == 0) widest = std::max(widest, advance);
    }
    return widest;
}

// A font file at one size. Glyphs are rendered when first asked for, one at a
// time (the font's own kerning never applies) and kept: 256 at most.
class TtfTypeface : public Typeface {
public:
    explicit TtfTypeface(TTF_Font* font) : font_(font) {
        metrics_.height = TTF_FontHeight(font);
        metrics_.ascent = TTF_FontAscent(font);
        metrics_.lineSkip = TTF_FontLineSkip(font);
        metrics_.aveCharWidth = AverageLetterWidth(font);
        metrics_.maxCharWidth = WidestPrintable(font);
    }
    ~TtfTypeface() override { TTF_CloseFont(font_); }

    const TypefaceMetrics& Metrics() const override { return metrics_; }

    const Glyph& GlyphOf(unsigned char character) override {
        Glyph& glyph = glyphs_[character];
        if (rendered_[character]) return glyph;
        rendered_[character] = true;
        const uint32_t code = CodePointOf(character);
        glyph.known = TTF_GlyphMetrics32(font_, code, &glyph.minx, nullptr, nullptr, &glyph.maxy, &glyph.advance) == 0;
        ArgbImage image;
        if (glyph.known && TakeArgb(TTF_RenderGlyph32_Blended(font_, code, SDL_Color{255, 255, 255, 255}), image)) {
            std::vector<uint8_t> picture(image.argb.size());
            for (size_t i = 0; i < image.argb.size(); ++i) picture[i] = uint8_t(image.argb[i] >> 24);
            glyph.width = image.width;
            glyph.height = image.height;
            CropToInk(glyph, picture.data(), coverage_[character]);
        }
        return glyph;
    }

private:
    TTF_Font* font_;
    TypefaceMetrics metrics_;
    std::array<Glyph, 256> glyphs_{};
    std::array<bool, 256> rendered_{};
    std::array<std::vector<uint8_t>, 256> coverage_;
};

}  // namespace

SystemFontFile FindSystemFont(const std::string& family, bool bold, bool italic) {
    SystemFontFile match;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return match;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    if (found != nullptr) {
        FcChar8* file = nullptr;
        FcChar8* foundFamily = nullptr;
        int index = 0;
        int weight = FC_WEIGHT_REGULAR;
        if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) match.file = reinterpret_cast<char*>(file);
        if (FcPatternGetString(found, FC_FAMILY, 0, &foundFamily) == FcResultMatch) {
            match.family = reinterpret_cast<char*>(foundFamily);
        }
        if (FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch) match.index = index;
        if (FcPatternGetInteger(found, FC_WEIGHT, 0, &weight) == FcResultMatch) match.boldFile = weight >= FC_WEIGHT_DEMIBOLD;
        FcPatternDestroy(found);
    }
    FcPatternDestroy(pattern);
    return match;
}

namespace {
int requests = 0;
}  // namespace

int SystemTypefaceRequests() { return requests; }

Typeface* OpenSystemTypeface(const FontFace& face) {
    ++requests;
    if (face.file.empty() || !InitTtf()) return nullptr;
    static auto* faces = new std::map<std::tuple<std::string, int, int, int>, std::unique_ptr<TtfTypeface>>();
    auto key = std::make_tuple(face.file, face.faceIndex, face.emPixels, StyleOf(face));
    auto found = faces->find(key);
    if (found != faces->end()) return found->second.get();
    std::unique_ptr<TtfTypeface> typeface;
    if (TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), face.emPixels, face.faceIndex)) {
        TTF_SetFontStyle(font, StyleOf(face));
        typeface = std::make_unique<TtfTypeface>(font);
    }
    // A file that cannot be opened is remembered too, so it is not tried at every call.
    return faces->emplace(key, std::move(typeface)).first->second.get();
}

bool DecodeSystemXpm(const char* const* xpm, ArgbImage& image) {
    // Converting keeps the transparent colour as alpha 0.
    return TakeArgb(IMG_ReadXPMFromArray(const_cast<char**>(xpm)), image);
}

}  // namespace gdi

// fontconfig loses a few hundred bytes once, while it parses its configuration
// files; the leak checker of sanitized builds would fail every program that
// resolves a font. It lives here, with the only caller of fontconfig, so that it
// is linked whenever fontconfig is.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

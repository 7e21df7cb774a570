// Font resolution and the cache of open fonts.
//
// A face name goes through fontconfig, which on these systems maps "Arial" to its
// metric twin Liberation Sans. The old dialog faces have no such alias and would
// fall back to a font of different widths, so they are mapped to Liberation Sans
// here, before fontconfig sees them. Sizes are ems in pixels; SDL_ttf at its
// default 72 dots per inch takes a point size equal to that em.
#include "platform/gdi/fonts.h"

#include "platform/internal.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <tuple>

namespace gdi {
namespace {

constexpr const char* kDialogFamily = "Liberation Sans";
constexpr int kDefaultEmPixels = 11;  // the 8-point dialog font
constexpr int kBoldWeight = 600;
constexpr int kLargestEm = 400;

std::string Lower(const char* text) {
    std::string out = text ? text : "";
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Faces that fontconfig would replace by a font of other widths.
std::string FamilyToAsk(const char* face) {
    static const char* const kDialogFaces[] = {"", "ms sans serif", "ms shell dlg", "ms shell dlg 2",
                                               "microsoft sans serif", "system"};
    std::string lower = Lower(face);
    for (const char* dialogFace : kDialogFaces) {
        if (lower == dialogFace) return kDialogFamily;
    }
    return face;
}

struct Match {
    std::string file;
    int index = 0;
    std::string family;
    bool boldFile = false;
};

Match AskFontconfig(const std::string& family, bool bold, bool italic) {
    Match match;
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

// fontconfig takes milliseconds per question; the answers do not change.
const Match& MatchFor(const char* face, bool bold, bool italic) {
    static auto* matches = new std::map<std::tuple<std::string, bool, bool>, Match>();
    std::string family = FamilyToAsk(face);
    auto key = std::make_tuple(Lower(family.c_str()), bold, italic);
    auto found = matches->find(key);
    if (found != matches->end()) return found->second;
    Match match = AskFontconfig(family, bold, italic);
    if (match.file.empty()) match = AskFontconfig(kDialogFamily, bold, italic);
    return matches->emplace(key, match).first->second;
}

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

// A cell height asks for the largest em whose font is no taller. The cell grows
// with the em, so a binary search finds it in a few opened sizes.
int EmForCellHeight(FontFace face, int cellHeight) {
    int fits = 1;
    int low = 2, high = std::min(cellHeight, kLargestEm);
    while (low <= high) {
        face.emPixels = low + (high - low) / 2;
        TTF_Font* font = OpenFace(face);
        if (font == nullptr) return std::max(1, cellHeight * 7 / 8);
        if (TTF_FontHeight(font) <= cellHeight) {
            fits = face.emPixels;
            low = face.emPixels + 1;
        } else {
            high = face.emPixels - 1;
        }
    }
    return fits;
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

}  // namespace

FontFace ResolveFontFace(int height, int weight, bool italic, bool underline, bool strikeOut, const char* face) {
    FontFace resolved;
    resolved.bold = weight >= kBoldWeight;
    resolved.italic = italic;
    resolved.underline = underline;
    resolved.strikeOut = strikeOut;
    const Match& match = MatchFor(face, resolved.bold, italic);
    resolved.file = match.file;
    resolved.faceIndex = match.index;
    resolved.family = match.family;
    resolved.syntheticBold = resolved.bold && !match.boldFile;
    if (height < 0) {
        resolved.emPixels = std::min(-height, kLargestEm);
    } else if (height > 0) {
        resolved.emPixels = EmForCellHeight(resolved, height);
    } else {
        resolved.emPixels = kDefaultEmPixels;
    }
    return resolved;
}

TTF_Font* OpenFace(const FontFace& face) {
    if (face.file.empty() || !InitTtf()) return nullptr;
    static auto* fonts = new std::map<std::tuple<std::string, int, int, int>, TTF_Font*>();
    auto key = std::make_tuple(face.file, face.faceIndex, face.emPixels, StyleOf(face));
    auto found = fonts->find(key);
    if (found != fonts->end()) return found->second;
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), face.emPixels, face.faceIndex);
    if (font != nullptr) TTF_SetFontStyle(font, StyleOf(face));
    // A file that cannot be opened is remembered too, so it is not tried at every call.
    fonts->emplace(key, font);
    return font;
}

FontMetrics MetricsOf(const FontFace& face) {
    static auto* known = new std::map<TTF_Font*, FontMetrics>();
    FontMetrics metrics;
    metrics.weight = face.bold ? FW_BOLD : FW_NORMAL;
    TTF_Font* font = OpenFace(face);
    if (font == nullptr) {
        // Nothing to measure with: proportions of a common sans serif face.
        metrics.ascent = (face.emPixels * 9 + 9) / 10;
        metrics.descent = (face.emPixels * 2 + 9) / 10;
        metrics.height = metrics.ascent + metrics.descent;
        metrics.internalLeading = metrics.height - face.emPixels;
        metrics.aveCharWidth = (face.emPixels + 1) / 2;
        metrics.maxCharWidth = face.emPixels;
        return metrics;
    }
    auto found = known->find(font);
    if (found != known->end()) return found->second;
    metrics.height = TTF_FontHeight(font);
    metrics.ascent = TTF_FontAscent(font);
    metrics.descent = metrics.height - metrics.ascent;
    metrics.internalLeading = std::max(0, metrics.height - face.emPixels);
    metrics.externalLeading = std::max(0, TTF_FontLineSkip(font) - metrics.height);
    metrics.aveCharWidth = AverageLetterWidth(font);
    metrics.maxCharWidth = WidestPrintable(font);
    known->emplace(font, metrics);
    return metrics;
}

const FontFace& FaceOf(HFONT font) {
    if (const Object* object = FindObject(font, Object::Font)) return object->font;
    return FindObject(StockFont(), Object::Font)->font;
}

}  // namespace gdi

HFONT CreateFontA(int height, int /*width*/, int /*escapement*/, int /*orientation*/, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD /*charSet*/, DWORD /*outPrecision*/,
                  DWORD /*clipPrecision*/, DWORD /*quality*/, DWORD /*pitchAndFamily*/, LPCSTR face) {
    gdi::Object font{gdi::Object::Font};
    font.font = gdi::ResolveFontFace(height, weight, italic != 0, underline != 0, strikeOut != 0, face);
    return gdi::AddObject(std::move(font));
}

namespace platform {
void DialogBaseUnits(HFONT font, int& x, int& y) {
    const gdi::FontMetrics metrics = gdi::MetricsOf(gdi::FaceOf(font));
    x = metrics.aveCharWidth;
    y = metrics.height;
}
}  // namespace platform

// fontconfig loses a few hundred bytes once, while it parses its configuration
// files; the leak checker of sanitized builds would fail every program that
// resolves a font. It lives here, with the only caller of fontconfig, so that it
// is linked whenever fontconfig is.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

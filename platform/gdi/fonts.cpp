// Font resolution.
//
// The game's faces ("Arial" and the old dialog faces) are Liberation Sans, the
// family the glyph tables hold: they resolve without asking fontconfig, so a
// start-up that draws only from the tables never loads a font file. Other faces
// go through fontconfig. The old dialog faces have no fontconfig alias and
// would fall back to a font of different widths, so they are Liberation Sans
// whatever fontconfig says.
#include "platform/gdi/fonts.h"

#include "platform/gdi/glyph_tables.h"
#include "platform/gdi/system_fonts.h"
#include "platform/internal.h"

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

std::string Lower(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Faces that fontconfig would replace by a font of other widths.
std::string FamilyToAsk(const char* face) {
    static const char* const kDialogFaces[] = {"", "ms sans serif", "ms shell dlg", "ms shell dlg 2",
                                               "microsoft sans serif", "system"};
    std::string lower = Lower(face ? face : "");
    for (const char* dialogFace : kDialogFaces) {
        if (lower == dialogFace) return kDialogFamily;
    }
    return face;
}

// The families the tables stand for: Liberation Sans and the face it is the metric twin of.
bool TablesServe(const std::string& family, bool bold, bool italic) {
    const std::string lower = Lower(family);
    if (italic || (lower != "arial" && lower != Lower(kDialogFamily))) return false;
    return Lower(TableFamily()) == Lower(kDialogFamily) && !TableFontFile(bold).empty();
}

// fontconfig takes milliseconds per question; the answers do not change.
const SystemFontFile& MatchFor(const std::string& family, bool bold, bool italic) {
    static auto* matches = new std::map<std::tuple<std::string, bool, bool>, SystemFontFile>();
    auto key = std::make_tuple(Lower(family), bold, italic);
    auto found = matches->find(key);
    if (found != matches->end()) return found->second;
    SystemFontFile match = FindSystemFont(family, bold, italic);
    if (match.file.empty()) match = FindSystemFont(kDialogFamily, bold, italic);
    return matches->emplace(key, match).first->second;
}

// Resolved to the tables' face; its file is then named without a directory.
bool IsTableFace(const FontFace& face) {
    return !face.file.empty() && face.family == TableFamily() && face.file == TableFontFile(face.bold);
}

// The tables hold plain glyphs only: no slant, underline or strike-out.
bool IsPlain(const FontFace& face) {
    return !face.italic && !face.underline && !face.strikeOut && !face.syntheticBold;
}

// A cell height asks for the largest em whose font is no taller. The cell grows
// with the em, so a binary search finds it in a few opened sizes.
int EmForCellHeight(FontFace face, int cellHeight) {
    int fits = 1;
    int low = 2, high = std::min(cellHeight, kLargestEm);
    while (low <= high) {
        face.emPixels = low + (high - low) / 2;
        Typeface* typeface = OpenTypeface(face);
        if (typeface == nullptr) return std::max(1, cellHeight * 7 / 8);
        if (typeface->Metrics().height <= cellHeight) {
            fits = face.emPixels;
            low = face.emPixels + 1;
        } else {
            high = face.emPixels - 1;
        }
    }
    return fits;
}

}  // namespace

FontFace ResolveFontFace(int height, int weight, bool italic, bool underline, bool strikeOut, const char* face) {
    FontFace resolved;
    resolved.bold = weight >= kBoldWeight;
    resolved.italic = italic;
    resolved.underline = underline;
    resolved.strikeOut = strikeOut;
    const std::string family = FamilyToAsk(face);
    const SystemFontFile* match = TablesServe(family, resolved.bold, italic) ? nullptr
                                                                             : &MatchFor(family, resolved.bold, italic);
    if (match == nullptr || (match->file.empty() && !TableFamily().empty())) {
        // The tables' face (and, where there are no system fonts, the only one).
        resolved.file = TableFontFile(resolved.bold);
        resolved.family = TableFamily();
    } else {
        resolved.file = match->file;
        resolved.faceIndex = match->index;
        resolved.family = match->family;
        resolved.syntheticBold = resolved.bold && !match->boldFile;
    }
    if (height < 0) {
        resolved.emPixels = std::min(-height, kLargestEm);
    } else if (height > 0) {
        resolved.emPixels = EmForCellHeight(resolved, height);
    } else {
        resolved.emPixels = kDefaultEmPixels;
    }
    return resolved;
}

Typeface* OpenTypeface(const FontFace& face) {
    if (IsTableFace(face)) {
        Typeface* table = FindTableTypeface(face.bold, face.emPixels);
        if (table != nullptr && IsPlain(face)) return table;
        // A size or style the tables lack: the same family from its file.
        FontFace fromFile = face;
        const SystemFontFile& match = MatchFor(face.family, face.bold, face.italic);
        fromFile.file = match.file;
        fromFile.faceIndex = match.index;
        fromFile.syntheticBold = face.bold && !match.boldFile;
        // Where there is no font file (the browser), the plain glyphs of a
        // styled face are better than no text.
        Typeface* file = OpenSystemTypeface(fromFile);
        return file != nullptr ? file : table;
    }
    return OpenSystemTypeface(face);
}

FontMetrics MetricsOf(const FontFace& face) {
    static auto* known = new std::map<Typeface*, FontMetrics>();
    FontMetrics metrics;
    metrics.weight = face.bold ? FW_BOLD : FW_NORMAL;
    Typeface* typeface = OpenTypeface(face);
    if (typeface == nullptr) {
        // Nothing to measure with: proportions of a common sans serif face.
        metrics.ascent = (face.emPixels * 9 + 9) / 10;
        metrics.descent = (face.emPixels * 2 + 9) / 10;
        metrics.height = metrics.ascent + metrics.descent;
        metrics.internalLeading = metrics.height - face.emPixels;
        metrics.aveCharWidth = (face.emPixels + 1) / 2;
        metrics.maxCharWidth = face.emPixels;
        return metrics;
    }
    auto found = known->find(typeface);
    if (found != known->end()) return found->second;
    const TypefaceMetrics& m = typeface->Metrics();
    metrics.height = m.height;
    metrics.ascent = m.ascent;
    metrics.descent = m.height - m.ascent;
    metrics.internalLeading = std::max(0, m.height - face.emPixels);
    metrics.externalLeading = std::max(0, m.lineSkip - m.height);
    metrics.aveCharWidth = m.aveCharWidth;
    metrics.maxCharWidth = m.maxCharWidth;
    known->emplace(typeface, metrics);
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

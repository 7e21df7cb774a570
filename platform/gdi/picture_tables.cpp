/*
 * Keeps the decoded ARGB pictures of the picture tables in one map, keyed by the 64-bit key the
 * table format derives from an XPM's lines. AddPictureTable reads a whole table into a list before
 * adding any of it, so bad magic, a wrong version, short data or trailing bytes add nothing. A key
 * already held keeps its first picture. FindTablePicture loads the build's embedded tables first,
 * then copies out the picture for an XPM's key.
 */
#include "platform/gdi/picture_tables.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gdi/glyph_tables.h"
#include "platform/gdi/table_format.h"

namespace gdi {
namespace {

// Built on first use and never destroyed, so look-ups work until the process ends.
std::unordered_map<uint64_t, ArgbImage>& Pictures() {
    static auto* pictures = new std::unordered_map<uint64_t, ArgbImage>();
    return *pictures;
}

}  // namespace

bool AddPictureTable(const uint8_t* bytes, size_t size) {
    if (bytes == nullptr) return false;
    tables::Reader in(bytes, size);
    if (!in.Magic(tables::kPictureMagic) || in.Unsigned(2) != tables::kVersion) return false;
    const int count = int(in.Unsigned(2));
    std::vector<std::pair<uint64_t, ArgbImage>> read;
    for (int i = 0; i < count && in.ok(); ++i) {
        const uint64_t key = in.Unsigned(8);
        ArgbImage picture;
        picture.width = int(in.Unsigned(2));
        picture.height = int(in.Unsigned(2));
        // The pixels must be there before room is made for them: a spoiled size
        // must not ask for gigabytes.
        const size_t pixelCount = size_t(picture.width) * size_t(picture.height);
        const uint8_t* pixels = in.Take(pixelCount * 4);
        if (pixels == nullptr) break;
        // The bytes already taken are read again as 4-byte unsigned values, one per pixel.
        tables::Reader pixelReader(pixels, pixelCount * 4);
        picture.argb.resize(pixelCount);
        for (uint32_t& pixel : picture.argb) pixel = uint32_t(pixelReader.Unsigned(4));
        read.emplace_back(key, std::move(picture));
    }
    if (!in.ok() || !in.atEnd()) return false;
    for (auto& entry : read) Pictures().emplace(entry.first, std::move(entry.second));
    return true;
}

bool FindTablePicture(const char* const* xpm, int lines, ArgbImage& picture) {
    LoadEmbeddedTables();
    auto found = Pictures().find(tables::PictureKey(xpm, lines));
    if (found == Pictures().end()) return false;
    picture = found->second;
    return true;
}

}  // namespace gdi

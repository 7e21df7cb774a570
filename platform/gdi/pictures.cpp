// Bitmaps and icons from the program's XPM resources, blank bitmaps, and cursors.
//
// The pictures were decoded at build time into the picture tables; an XPM the
// tables do not hold (a program other than the game) is decoded by the
// system's decoder where there is one.

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/gdi/argb.h"
#include "platform/gdi/picture_tables.h"
#include "platform/gdi/system_fonts.h"
#include "platform/gdi/dc.h"
#include "platform/internal.h"

namespace gdi {
namespace {

constexpr int kLargestPicture = 4096;

// Alpha is 0 where the picture says "None".
using Picture = ArgbImage;

std::unordered_map<uintptr_t, Picture>& Icons() {
    static auto* icons = new std::unordered_map<uintptr_t, Picture>();
    return *icons;
}

// Decoders trust the array; check what can be checked before handing it over:
// a sane header, and colour lines and rows that are all there and long enough.
// Gives the number of lines the picture has.
bool LooksLikeXpm(const char* const* xpm, int& lines) {
    if (xpm == nullptr || xpm[0] == nullptr) return false;
    int width = 0, height = 0, colours = 0, charsPerPixel = 0;
    if (std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &charsPerPixel) != 4) return false;
    if (width < 1 || height < 1 || width > kLargestPicture || height > kLargestPicture) return false;
    if (colours < 1 || colours > 65536 || charsPerPixel < 1 || charsPerPixel > 4) return false;
    for (int i = 1; i <= colours; ++i) {
        if (xpm[i] == nullptr || std::strlen(xpm[i]) < size_t(charsPerPixel)) return false;
    }
    const size_t rowLength = size_t(width) * size_t(charsPerPixel);
    for (int y = 0; y < height; ++y) {
        const char* row = xpm[1 + colours + y];
        if (row == nullptr || std::strlen(row) < rowLength) return false;
    }
    lines = 1 + colours + height;
    return true;
}

// Resources are constant arrays of the program: each is decoded once (every
// window class loads the same small icon, for one).
bool DecodeXpm(const char* const* xpm, Picture& picture) {
    static auto* decoded = new std::unordered_map<const char* const*, Picture>();
    auto found = decoded->find(xpm);
    if (found != decoded->end()) {
        picture = found->second;
        return true;
    }
    int lines = 0;
    if (!LooksLikeXpm(xpm, lines)) return false;
    if (!FindTablePicture(xpm, lines, picture) && !DecodeSystemXpm(xpm, picture)) return false;
    decoded->emplace(xpm, picture);
    return true;
}

const char* const* XpmResource(HINSTANCE instance, ResourceEntry::Kind kind, LPCSTR name) {
    return static_cast<const char* const*>(platform::FindResourceData(instance, kind, name));
}

}  // namespace
}  // namespace gdi

// A bitmap has no transparency: pixels its picture leaves transparent take the
// button face colour, the ground every picture of a classic program stands on.
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) {
    gdi::Picture picture;
    if (!gdi::DecodeXpm(gdi::XpmResource(instance, ResourceEntry::Bitmap, name), picture)) return nullptr;
    const uint32_t ground = gdi::ToPixel(GetSysColor(COLOR_BTNFACE));
    gdi::Object bitmap{gdi::Object::Bitmap};
    bitmap.bitmap.width = picture.width;
    bitmap.bitmap.height = picture.height;
    bitmap.bitmap.pixels.resize(picture.argb.size());
    for (size_t i = 0; i < picture.argb.size(); ++i) {
        const uint32_t pixel = picture.argb[i];
        bitmap.bitmap.pixels[i] = (pixel >> 24) == 0 ? ground : (pixel & 0x00FFFFFF);
    }
    return gdi::AddObject(std::move(bitmap));
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    gdi::Picture picture;
    if (!gdi::DecodeXpm(gdi::XpmResource(instance, ResourceEntry::Icon, name), picture)) return nullptr;
    const uintptr_t handle = gdi::NewHandle();
    gdi::Icons().emplace(handle, std::move(picture));
    return reinterpret_cast<HICON>(handle);
}

// The layer draws no cursors of its own: the desktop's arrow is the only one, and
// its handle just says so.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    static const HCURSOR arrow = reinterpret_cast<HCURSOR>(gdi::NewHandle());
    if (instance == nullptr && name == IDC_ARROW) return arrow;
    return nullptr;
}

// Blank bitmaps start black.
HBITMAP CreateCompatibleBitmap(HDC /*dc*/, int width, int height) {
    if (width < 1 || height < 1 || width > gdi::kLargestPicture || height > gdi::kLargestPicture) return nullptr;
    gdi::Object bitmap{gdi::Object::Bitmap};
    bitmap.bitmap.width = width;
    bitmap.bitmap.height = height;
    bitmap.bitmap.pixels.assign(size_t(width) * size_t(height), 0);
    return gdi::AddObject(std::move(bitmap));
}

namespace platform {
bool IconPixels(HICON icon, std::vector<uint32_t>& argb, int& width, int& height) {
    auto found = gdi::Icons().find(reinterpret_cast<uintptr_t>(icon));
    if (found == gdi::Icons().end()) return false;
    argb = found->second.argb;
    width = found->second.width;
    height = found->second.height;
    return true;
}
}  // namespace platform

// Every picture of the game comes from the picture tables made at build time,
// and holds the pixels SDL_image decodes from the same XPM, transparency
// included: the desktop and the browser show the pictures the desktop showed.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/gdi/picture_tables.h"
#include "platform/gdi/system_fonts.h"
#include "platform/gdi/table_format.h"
#include "platform/internal.h"
#include "tests/resources/headless_fixture.h"

namespace {

struct Resource {
    ResourceEntry::Kind kind;
    int id;
};

std::vector<Resource> GamePictures() {
    std::vector<Resource> pictures = {{ResourceEntry::Icon, IDI_SMALLICON}, {ResourceEntry::Icon, IDI_PROGRAMICON}};
    for (int digit = 0; digit < 10; ++digit) pictures.push_back({ResourceEntry::Bitmap, IDB_DIGIT0 + digit});
    for (int face = 0; face < 4; ++face) pictures.push_back({ResourceEntry::Bitmap, IDB_FACE0 + face});
    for (int id : {IDB_FLAG, IDB_NOFLAG, IDB_MINE, IDB_QMARK, IDB_MINE2}) pictures.push_back({ResourceEntry::Bitmap, id});
    return pictures;
}

int LinesOf(const char* const* xpm) {
    int width = 0, height = 0, colours = 0, perPixel = 0;
    if (std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &perPixel) != 4) return 0;
    return 1 + colours + height;
}

using PictureTables = HeadlessTest;

TEST_F(PictureTables, HoldEveryGamePictureAsTheXpmDecoderGivesIt) {
    for (const Resource& resource : GamePictures()) {
        SCOPED_TRACE(resource.id);
        const auto* xpm = static_cast<const char* const*>(
            platform::FindResourceData(hinst, resource.kind, MAKEINTRESOURCEA(resource.id)));
        ASSERT_NE(xpm, nullptr);
        gdi::ArgbImage fromTable, decoded;
        ASSERT_TRUE(gdi::FindTablePicture(xpm, LinesOf(xpm), fromTable));
        ASSERT_TRUE(gdi::DecodeSystemXpm(xpm, decoded));
        EXPECT_EQ(fromTable.width, decoded.width);
        EXPECT_EQ(fromTable.height, decoded.height);
        EXPECT_EQ(fromTable.argb, decoded.argb);
        // Transparent where the picture says "None", opaque elsewhere.
        for (uint32_t pixel : fromTable.argb) ASSERT_TRUE((pixel >> 24) == 0 || (pixel >> 24) == 0xFF);
    }
}

TEST_F(PictureTables, APictureIsFoundByItsContentNotItsPlace) {
    const auto* xpm =
        static_cast<const char* const*>(platform::FindResourceData(hinst, ResourceEntry::Bitmap, MAKEINTRESOURCEA(IDB_MINE)));
    ASSERT_NE(xpm, nullptr);
    const int lines = LinesOf(xpm);
    // A copy of the lines elsewhere in memory is the same picture.
    std::vector<std::string> copies(xpm, xpm + lines);
    std::vector<const char*> copy;
    for (const std::string& line : copies) copy.push_back(line.c_str());
    gdi::ArgbImage a, b;
    ASSERT_TRUE(gdi::FindTablePicture(xpm, lines, a));
    ASSERT_TRUE(gdi::FindTablePicture(copy.data(), lines, b));
    EXPECT_EQ(a.argb, b.argb);
    // One pixel changed is another picture, which the tables do not hold.
    copies.back()[0] = copies.back()[0] == '.' ? '#' : '.';
    copy.back() = copies.back().c_str();
    EXPECT_FALSE(gdi::FindTablePicture(copy.data(), lines, b));
}

// A table of one 2 x 1 picture under the key of `xpm`.
std::vector<uint8_t> OnePictureTable(const char* const* xpm, int lines) {
    std::vector<uint8_t> table = {'P', 'X', 'P', 'T', 2, 0, 1, 0};
    auto u = [&table](uint64_t v, int n) {
        for (int i = 0; i < n; ++i) table.push_back(uint8_t(v >> (8 * i)));
    };
    u(gdi::tables::PictureKey(xpm, lines), 8);
    u(2, 2);
    u(1, 2);
    u(0xFF112233, 4);
    u(0x00000000, 4);
    return table;
}

TEST(PictureTable, IsTakenWholeOrNotAtAll) {
    const char* const xpm[] = {"2 1 2 1", ". c #112233", "# c None", ".#"};
    const std::vector<uint8_t> whole = OnePictureTable(xpm, 4);
    gdi::ArgbImage picture;
    for (size_t length = 0; length < whole.size(); ++length) {
        EXPECT_FALSE(gdi::AddPictureTable(whole.data(), length)) << length;
    }
    std::vector<uint8_t> longer = whole;
    longer.push_back(0);
    EXPECT_FALSE(gdi::AddPictureTable(longer.data(), longer.size()));
    // A size far beyond the bytes that follow is refused, not made room for.
    std::vector<uint8_t> huge = whole;
    huge[16] = huge[17] = huge[18] = huge[19] = 0xFF;
    EXPECT_FALSE(gdi::AddPictureTable(huge.data(), huge.size()));
    EXPECT_FALSE(gdi::FindTablePicture(xpm, 4, picture));

    ASSERT_TRUE(gdi::AddPictureTable(whole.data(), whole.size()));
    ASSERT_TRUE(gdi::FindTablePicture(xpm, 4, picture));
    EXPECT_EQ(picture.width, 2);
    EXPECT_EQ(picture.height, 1);
    EXPECT_EQ(picture.argb, (std::vector<uint32_t>{0xFF112233, 0x00000000}));
}

}  // namespace

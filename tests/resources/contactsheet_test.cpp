// The contact sheet shows every picture of a table at 1x and 2x, and names a
// picture it cannot read instead of writing a sheet without it.
#include <string>

#include <gtest/gtest.h>

#include "resources/resources.h"
#include "tools/contactsheet/sheet.h"

namespace {

// Whether `picture`, every pixel a scale x scale block, stands somewhere on the sheet.
bool Shows(const Picture& sheet, const Picture& picture, int scale) {
    // The size the picture takes on the sheet at this scale: kRedDot at scale 2 must match a 6 x 4
    // block.
    int width = picture.width * scale, height = picture.height * scale;
    // Every top-left corner where the block still fits is tried; a sheet smaller than the block
    // runs no loop and gives false.
    for (int top = 0; top + height <= sheet.height; ++top) {
        for (int left = 0; left + width <= sheet.width; ++left) {
            bool same = true;
            for (int y = 0; same && y < height; ++y)
                for (int x = 0; same && x < width; ++x)
                    same = sheet.at(left + x, top + y) == picture.at(x / scale, y / scale);
            if (same) return true;
        }
    }
    return false;
}

// By their header lines, kRedDot is 3 x 2 and kBlueBar 4 x 1, each with two colours of one
// character per pixel.
const char* const kRedDot[] = {"3 2 2 1", ". c #000000", "r c #FF0000", ".r.", "rr."};
const char* const kBlueBar[] = {"4 1 2 1", "b c #0000FF", "w c #FFFFFF", "bwbb"};
const char* const kBroken[] = {"not a picture"};

TEST(ContactSheet, ShowsEveryPictureAtBothScales) {
    const ResourceEntry entries[] = {
        {ResourceEntry::Bitmap, MAKEINTRESOURCEA(50), kRedDot},
        {ResourceEntry::Icon, MAKEINTRESOURCEA(20), kBlueBar},
    };
    const ResourceTable table = {entries, 2};
    Picture sheet;
    std::string problem;
    ASSERT_TRUE(MakeContactSheet(table, sheet, problem)) << problem;
    // Each picture is decoded on its own, so the check does not depend on where the sheet places
    // it.
    for (const char* const* xpm : {kRedDot, kBlueBar}) {
        Picture picture;
        ASSERT_TRUE(DecodeXpm(xpm, picture));
        EXPECT_TRUE(Shows(sheet, picture, 1)) << xpm[0];
        EXPECT_TRUE(Shows(sheet, picture, 2)) << xpm[0];
    }
}

TEST(ContactSheet, NamesAPictureItCannotRead) {
    const ResourceEntry entries[] = {
        {ResourceEntry::Bitmap, MAKEINTRESOURCEA(50), kRedDot},
        {ResourceEntry::Bitmap, MAKEINTRESOURCEA(61), kBroken},
    };
    const ResourceTable table = {entries, 2};
    Picture sheet;
    std::string problem;
    // A readable entry before the broken one must not let the sheet through.
    EXPECT_FALSE(MakeContactSheet(table, sheet, problem));
    // The message must carry the broken entry's id, 61, so the bad picture can be found.
    EXPECT_NE(problem.find("61"), std::string::npos) << problem;
}

TEST(ContactSheet, TheProgramsPicturesAllMakeTheSheet) {
    Picture sheet;
    std::string problem;
    EXPECT_TRUE(MakeContactSheet(programresources, sheet, problem)) << problem;
}

TEST(ContactSheet, FindsIconsByIdButNotBitmaps) {
    Picture icon;
    ASSERT_TRUE(FindIcon(programresources, IDI_PROGRAMICON, icon));
    EXPECT_EQ(icon.width, 32);
    ASSERT_TRUE(FindIcon(programresources, IDI_SMALLICON, icon));
    EXPECT_EQ(icon.width, 16);
    // FindIcon looks only at icon entries, so a bitmap's id is not found.
    EXPECT_FALSE(FindIcon(programresources, IDB_MINE, icon));
}

}  // namespace

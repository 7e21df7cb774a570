// int2txt: decimal text, a minus sign for negatives, no padding.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "ui/graphics.h"

namespace {

TEST(Int2Txt, GivesTheDecimalText) {
    struct Case {
        int value;
        const char* text;
    };
    // INT_MIN has no positive int of the same size, so its text tests negatives at the limit.
    const Case cases[] = {
        {0, "0"},       {-5, "-5"},         {7, "7"},
        {999, "999"},   {-1000, "-1000"},   {INT_MAX, "2147483647"},
        {INT_MIN, "-2147483648"},
    };
    for (const Case& c : cases) EXPECT_EQ(int2txt(c.value), c.text) << c.value;
}

TEST(Int2Txt, TheLongestTextHasElevenCharacters) {
    // A sign and ten digits: no int gives a longer text.
    EXPECT_EQ(int2txt(INT_MIN).size(), 11u);
}

}  // namespace

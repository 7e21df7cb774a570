// MulDiv: a * b / c without intermediate overflow, rounded half away from zero.
#include <cstdint>
#include <limits>

#include "platform/platform.h"

// A zero denominator gives -1, as a quotient outside the range of int does.
int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    int64_t product = int64_t(number) * numerator;
    int64_t divisor = denominator;
    if (divisor < 0) {
        // The sign moves onto the product so that rounding always divides by a positive divisor.
        product = -product;
        divisor = -divisor;
    }
    const int64_t half = divisor / 2;
    // Half the divisor is added to the magnitude, so halves round away from zero: MulDiv(7, 1, 2)
    // gives (7 + 1) / 2 = 4, and MulDiv(-7, 1, 2) gives -4.
    const int64_t quotient = product >= 0 ? (product + half) / divisor : -((-product + half) / divisor);
    if (quotient > std::numeric_limits<int>::max() || quotient < std::numeric_limits<int>::min()) return -1;
    return int(quotient);
}

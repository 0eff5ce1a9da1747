/*
 * Both functions are pure arithmetic on their arguments, so a caller must pass the same factor to
 * every conversion.
 */
#include "platform/common/ui_scale.h"

#include <charconv>
#include <cmath>
#include <cstring>

int chooseUiScale(const char* requested, float displayDpi) {
    if (requested && *requested) {
        int value = 0;
        const char* end = requested + std::strlen(requested);
        auto r = std::from_chars(requested, end, value);
        // Text left over, as in "2x", rejects the whole setting and falls through to the density.
        if (r.ec == std::errc() && r.ptr == end && value >= 1 && value <= kMaxUiScale) return value;
    }
    const float density = displayDpi / 96.0f;
    if (!(density > 1.5f)) return 1;  // also NaN
    // Capping before rounding keeps a huge or infinite density within long.
    const long factor = std::lround(std::fmin(density, float(kMaxUiScale)));
    return factor < 2 ? 2 : int(factor);
}

int toBackBufferCoordinate(int windowCoordinate, int scale) {
    if (scale <= 1) return windowCoordinate;
    const int q = windowCoordinate / scale;
    // Division truncates toward zero: -3 / 2 gives -1, corrected to -2, while -4 / 2 is exact.
    return (windowCoordinate % scale != 0 && windowCoordinate < 0) ? q - 1 : q;
}

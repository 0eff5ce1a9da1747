// The UI scale's choice and the mapping of window pixels back to the back
// buffer's.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/common/ui_scale.h"

namespace {

// A request wins over the display's dpi only when it is accepted whole; otherwise the scale comes
// from dpi / 96, kept within 1 to 8, and is 1 for a zero, negative or NaN dpi.
TEST(UiScale, ChoosesTheRequestedFactorElseTheDisplaysElseOne) {
    struct Case {
        const char* requested;
        float dpi;
        int scale;
    };
    // "3" at 192 dpi gives 3 although the display alone would give 2. "9" at 96 dpi gives 1, so an
    // excessive request is dropped, not clamped to 8.
    const Case cases[] = {
        {nullptr, 0.0f, 1},      {nullptr, 96.0f, 1},     {nullptr, 144.0f, 1},  // 1.5x is not above 1.5x
        {nullptr, 150.0f, 2},    {nullptr, 192.0f, 2},    {nullptr, 288.0f, 3},
        {nullptr, 5000.0f, 8},   {nullptr, -1.0f, 1},     {nullptr, NAN, 1},
        {"2", 96.0f, 2},         {"1", 192.0f, 1},        {"8", 0.0f, 8},
        {"3", 192.0f, 3},        {"", 192.0f, 2},         {"0", 96.0f, 1},
        {"9", 96.0f, 1},         {"-2", 96.0f, 1},        {"1.5", 96.0f, 1},
        {"2x", 192.0f, 2},       {" 2", 96.0f, 1},        {"99999999999", 96.0f, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseUiScale(c.requested, c.dpi), c.scale)
            << (c.requested ? c.requested : "(unset)") << " at " << c.dpi << " dpi";
}

TEST(UiScale, WindowPixelsMapToThePixelTheyShow) {
    struct Case {
        int window, scale, backBuffer;
    };
    // Division rounds towards minus infinity: -1 at 2x gives -1, where plain C++ division would
    // give 0 and merge it with the window's first pixel.
    const Case cases[] = {
        {0, 1, 0},   {37, 1, 37},  {-5, 1, -5}, {0, 2, 0},   {1, 2, 0},   {2, 2, 1},
        {41, 2, 20}, {-1, 2, -1},  {-2, 2, -1}, {-3, 2, -2}, {8, 3, 2},   {9, 3, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toBackBufferCoordinate(c.window, c.scale), c.backBuffer) << c.window << " at " << c.scale << "x";
}

}  // namespace

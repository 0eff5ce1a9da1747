/*
 * Checks the software frame buffer by drawing into it and reading its public pixel and depth
 * arrays straight back. Each test first sizes a FrameBuffer with ensureFrameBuffer, since drawing
 * and clearing work on the arrays it sets up. Rectangles and images that reach past the edge must
 * be cut to the buffer.
 */
#include <gtest/gtest.h>

#include "core/texture.h"
#include "render/frame_buffer.h"

namespace {

int countColor(const FrameBuffer& fb, uint32_t c) {
    int n = 0;
    for (uint32_t p : fb.pixels) n += p == c;
    return n;
}

// Right and bottom are exclusive: {2, 3, 5, 6} covers columns 2 to 4 and rows 3 to 5, so 9 pixels.
// fillRect also changes the caller's rectangle, which is why each case works on a copy.
TEST(FrameBuffer, FillRectClipsAndWritesBackTheClippedRectangle) {
    FrameBuffer fb;
    ensureFrameBuffer(fb, 20, 10);
    struct Case {
        Rect in;
        Rect clipped;
        int filled;
    } cases[] = {
        {{2, 3, 5, 6}, {2, 3, 5, 6}, 9},
        {{-5, -5, 3, 2}, {0, 0, 3, 2}, 6},
        {{18, 8, 40, 40}, {18, 8, 20, 10}, 4},
        {{30, 2, 40, 4}, {20, 2, 20, 4}, 0},  // wholly outside
        {{5, 5, 5, 9}, {5, 5, 5, 9}, 0},      // empty width
        {{6, 7, 9, 3}, {6, 7, 9, 3}, 0},      // top below bottom
    };
    for (const auto& c : cases) {
        // Without this clear, pixels from the previous case would be counted too.
        clearFrame(fb, 0);
        Rect r = c.in;
        fillRect(fb, r, 0xABCDEF);
        EXPECT_EQ(r, c.clipped);
        EXPECT_EQ(countColor(fb, 0xABCDEF), c.filled);
    }
}

TEST(FrameBuffer, ResizeResetsDepthAndMinimisedKeepsTheBuffer) {
    FrameBuffer fb;
    ensureFrameBuffer(fb, 4, 3);
    // A value other than the reset value of 1.0 shows whether the depth array was kept or
    // refilled.
    fb.depth[0] = 0.25f;
    ensureFrameBuffer(fb, 0, 0);
    EXPECT_EQ(fb.width, 4);
    EXPECT_EQ(fb.depth[0], 0.25f);
    ensureFrameBuffer(fb, 5, 2);
    EXPECT_EQ(fb.width, 5);
    EXPECT_EQ(fb.height, 2);
    ASSERT_EQ(fb.depth.size(), 10u);
    for (float d : fb.depth) EXPECT_EQ(d, 1.0f);
}

TEST(FrameBuffer, ImageIsScaledNearestAndBlendedByAlpha) {
    FrameBuffer fb;
    ensureFrameBuffer(fb, 8, 8);
    clearFrame(fb, 0x000000);
    Icon icon;
    icon.width = 2;
    icon.height = 2;
    // opaque red, transparent, half-transparent white, opaque blue
    icon.argb = {0xFFFF0000u, 0x00FFFFFFu, 0x80FFFFFFu, 0xFF0000FFu};
    // Two texels stretched over four pixels give each texel a 2x2 block: pixel (5, 5) is offset 3,
    // and 3 * 2 / 4 = 1, the blue texel.
    drawImageAt(fb, icon, 2, 2, 4);
    const auto at = [&](int x, int y) { return fb.pixels[size_t(y * 8 + x)]; };
    EXPECT_EQ(at(2, 2), 0xFF0000u);
    EXPECT_EQ(at(3, 3), 0xFF0000u);
    EXPECT_EQ(at(4, 2), 0x000000u);  // alpha 0 leaves the pixel
    EXPECT_EQ(at(2, 4), 0x808080u);  // 128/255 of white over black
    EXPECT_EQ(at(5, 5), 0x0000FFu);
    EXPECT_EQ(at(6, 6), 0x000000u);  // outside the square
    drawImageAt(fb, icon, 6, 6, 4);   // clipped at the buffer edge, no overrun
    EXPECT_EQ(at(7, 7), 0xFF0000u);
    drawImageAt(fb, Icon{}, 0, 0, 4);  // a missing image draws nothing
    EXPECT_EQ(at(0, 0), 0u);
}

}  // namespace

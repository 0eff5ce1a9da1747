#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/common.h"
#include "platform/platform.h"

namespace {

constexpr uint32_t kBackground = 0x102030;

struct Canvas {
    int width, height;
    std::vector<uint32_t> pixels;
    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, kBackground) {}
    PixelTarget target() { return {pixels.data(), width, height}; }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Sum over the canvas of how far each pixel moved from the background
// towards the text colour: the amount of ink.
int64_t inkAmount(const Canvas& canvas) {
    int64_t sum = 0;
    for (uint32_t p : canvas.pixels) {
        for (int shift : {0, 8, 16}) {
            sum += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((kBackground >> shift) & 0xFF));
        }
    }
    return sum;
}

struct TextCase {
    const char* text;
    int height;
    int weight;
};

// Readable case names in test listings.
[[maybe_unused]] void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.height << "px/" << c.weight;
}

class TextDrawing : public ::testing::TestWithParam<TextCase> {};

// Every pixel the text touches lies in its cell, (x, y, x + advance, y + h),
// descenders, accents and side bearings included; and something is drawn.
TEST_P(TextDrawing, InkStaysInsideTheCell) {
    const TextCase c = GetParam();
    Canvas canvas(400, 80);
    const int x = 13, y = 9;
    const int advance = platformTextWidth(c.text, c.height, c.weight);
    ASSERT_GT(advance, 0);
    platformDrawText(canvas.target(), x, y, c.text, 0xE8E8E8, c.height, c.weight);
    int touched = 0;
    for (int py = 0; py < canvas.height; ++py) {
        for (int px = 0; px < canvas.width; ++px) {
            if (canvas.at(px, py) == kBackground) continue;
            ++touched;
            EXPECT_TRUE(px >= x && px < x + advance && py >= y && py < y + c.height)
                << "ink at " << px << "," << py << " for '" << c.text << "'";
        }
    }
    EXPECT_GT(touched, 0);
}

INSTANTIATE_TEST_SUITE_P(Strings, TextDrawing,
                         ::testing::Values(TextCase{"Hierarchy", 15, 400}, TextCase{"jJ_gy|", 14, 600},
                                           TextCase{"\xC3\x81\xC5\xBD\xC4\x8C\xC5\x98 qj", 20, 400},
                                           TextCase{"W", 9, 600}, TextCase{"f/j", 32, 400},
                                           TextCase{"bad \xFF\xC3 bytes", 13, 400}));

// A pixel fully covered by a glyph takes exactly the colour given; partly
// covered ones lie between the background and that colour, channel by channel.
TEST(TextColour, FullCoverageIsExactAndEdgesBlend) {
    Canvas canvas(200, 60);
    const uint32_t colour = 0xBEC6D2;
    platformDrawText(canvas.target(), 4, 4, "IlH", colour, 48, 600);
    int exact = 0;
    for (uint32_t p : canvas.pixels) {
        if (p == colour) ++exact;
        EXPECT_EQ(p >> 24, 0u);
        for (int shift : {0, 8, 16}) {
            const int v = (p >> shift) & 0xFF, lo = (kBackground >> shift) & 0xFF, hi = (colour >> shift) & 0xFF;
            EXPECT_GE(v, std::min(lo, hi));
            EXPECT_LE(v, std::max(lo, hi));
        }
    }
    EXPECT_GT(exact, 50);
}

TEST(TextWeight, SemiboldIsHeavierThanRegular) {
    Canvas regular(400, 40), semibold(400, 40);
    const char* text = "Inspector Hierarchy";
    platformDrawText(regular.target(), 2, 2, text, 0xFFFFFF, 16, 400);
    platformDrawText(semibold.target(), 2, 2, text, 0xFFFFFF, 16, 600);
    EXPECT_GT(inkAmount(semibold), inkAmount(regular) * 11 / 10);
}

TEST(TextCache, DrawingAgainRasterisesNothing) {
    Canvas canvas(300, 40);
    const char* text = "Cache \xC5\xBEluva 0123";
    platformDrawText(canvas.target(), 0, 0, text, 0xFFFFFF, 17, 400);
    const int64_t before = platformGlyphsRasterized();
    platformDrawText(canvas.target(), 5, 3, text, 0x00FF00, 17, 400);
    platformTextWidth(text, 17, 400);
    EXPECT_EQ(platformGlyphsRasterized(), before);
    // Another height is another set of glyphs.
    platformDrawText(canvas.target(), 0, 0, "C", 0xFFFFFF, 18, 400);
    EXPECT_GT(platformGlyphsRasterized(), before);
}

TEST(TextWidth, AdvancesAddUpAndGrowWithHeight) {
    EXPECT_EQ(platformTextWidth("", 15, 400), 0);
    EXPECT_EQ(platformTextWidth("abc", 0, 400), 0);
    EXPECT_EQ(platformTextWidth("abc", 100000, 400), 0);  // absurd heights are refused, not rasterised
    EXPECT_EQ(platformTextWidth("ab", 15, 400), platformTextWidth("a", 15, 400) + platformTextWidth("b", 15, 400));
    EXPECT_GT(platformTextWidth("Scene", 30, 400), platformTextWidth("Scene", 15, 400));
    // A malformed byte still takes room (it shows as a replacement glyph).
    EXPECT_GT(platformTextWidth("\xFF", 15, 400), 0);
}

// Text partly or wholly outside the target is clipped, never written
// outside (AddressSanitizer watches the buffer), and edges are kept.
TEST(TextClipping, PositionsOutsideTheTarget) {
    const int positions[][2] = {{-7, -5}, {58, 37}, {-1000, 10}, {INT_MAX - 10, 0}, {INT_MIN + 10, 0},
                                {0, INT_MAX - 10}, {0, -100}, {20, 39}};
    for (const auto& p : positions) {
        Canvas canvas(64, 40);
        platformDrawText(canvas.target(), p[0], p[1], "Wjg\xC3\x81", 0xFFFFFF, 24, 600);
    }
    Canvas tiny(1, 1);
    platformDrawText(tiny.target(), 0, 0, "M", 0xFFFFFF, 30, 400);
    platformDrawText(PixelTarget{}, 0, 0, "M", 0xFFFFFF, 30, 400);
}

TEST(TextShutdown, TextWorksAgainAfterShutdown) {
    const int width = platformTextWidth("Again", 15, 400);
    commonTextShutdown();
    EXPECT_EQ(platformTextWidth("Again", 15, 400), width);
}

struct Utf8Case {
    std::string bytes;
    std::vector<uint32_t> codePoints;
};

TEST(Utf8Decoding, ValidMalformedAndTruncatedSequences) {
    const Utf8Case cases[] = {
        {"A", {0x41}},
        {"\xC3\xA1", {0xE1}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC3", {0xFFFD}},                      // truncated at the end
        {"\xE2\x82", {0xFFFD}},                  // truncated, one sequence
        {"\xE2\x82" "A", {0xFFFD, 0x41}},        // cut short by an ASCII byte, which survives
        {"\x80\xBF", {0xFFFD, 0xFFFD}},          // lone continuation bytes
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},          // impossible lead
        {"\xE0\x80\xAF", {0xFFFD}},              // overlong
        {"\xED\xA0\x80", {0xFFFD}},              // surrogate
        {"\xF4\x90\x80\x80", {0xFFFD}},          // beyond U+10FFFF
        {"\xF8\x88\x80\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
        {std::string("a\0b", 3), {0x61, 0, 0x62}},
    };
    for (const Utf8Case& c : cases) {
        std::vector<uint32_t> decoded;
        for (size_t i = 0; i < c.bytes.size();) {
            const size_t before = i;
            decoded.push_back(commonNextCodePoint(c.bytes, i));
            ASSERT_GT(i, before);
            ASSERT_LE(i, c.bytes.size());
        }
        EXPECT_EQ(decoded, c.codePoints) << "bytes of length " << c.bytes.size();
    }
}

}  // namespace

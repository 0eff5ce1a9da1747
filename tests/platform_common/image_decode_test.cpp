#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/common/common.h"
#include "platform/platform.h"
#include "platform_common/image_test_support.h"
#include "platform_common/jpeg_fixture.h"

using namespace imagetest;

namespace {

bool decode(const std::vector<uint8_t>& bytes, DecodedImage& out) {
    return platformDecodeImageBytes(bytes.data(), bytes.size(), out);
}

// One BMP to build and the picture it must give. The layout's height may be negative for a
// top-down file, while the height here is the positive one expected from the decoder.
struct BmpCase {
    const char* name;
    BmpLayout layout;
    int width, height;
    std::vector<uint32_t> argb;  // top row first
};

class BmpDecoding : public ::testing::TestWithParam<BmpCase> {};

// The whole pixel vector is compared, so a wrong pixel count fails as well as a wrong colour.
TEST_P(BmpDecoding, PixelsComeOutTopRowFirstAsArgb) {
    const BmpCase& c = GetParam();
    DecodedImage image;
    ASSERT_TRUE(decode(makeBmp(c.layout), image));
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(image.argb, c.argb);
}

// The masks stand in the order red, green, blue, alpha. Pixels are little-endian, so the bytes 32
// 64 C8 80 read as 0x80C86432 and the file order is blue, green, red, alpha.
const uint32_t kRgbMasks[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};

// Pixel bytes are in file order, blue first: 50, 100, 200 gives 0xFFC86432, and rows are padded to
// four bytes. Packed indices start at the high end, so 0x20 0x1F in the 4-bit case means indices
// 2, 0, 1 and 15. In the 555 case the bytes 00 7C form 0x7C00, a red of 31, which has to widen to
// 255 and not stop at 248.
INSTANTIATE_TEST_SUITE_P(
    Formats, BmpDecoding,
    ::testing::Values(
        BmpCase{"OnePixel24", {1, 1, 24, 0, 40, {}, {}, 0, {50, 100, 200, 0}}, 1, 1, {0xFFC86432}},
        // File rows bottom-up: blue, white / red, green; padded to 8 bytes.
        BmpCase{"BottomUp24",
                {2, 2, 24, 0, 40, {}, {}, 0, {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0}},
                2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}},
        BmpCase{"TopDown24",
                {2, -2, 24, 0, 40, {}, {}, 0, {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0}},
                2, 2, {0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00}},
        // Bits 101 (bottom) and 010 (top), most significant bit first.
        BmpCase{"Indexed1",
                {3, 2, 1, 0, 40, {}, {0x112233, 0xAABBCC}, 0, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}},
                3, 2, {0xFF112233, 0xFFAABBCC, 0xFF112233, 0xFFAABBCC, 0xFF112233, 0xFFAABBCC}},
        // Index 15 lies beyond the three colours used: black, not a read past the palette.
        BmpCase{"Indexed4ShortPalette",
                {4, 1, 4, 0, 40, {}, {0x0000FF, 0x00FF00, 0xFF0000}, 3, {0x20, 0x1F, 0, 0}},
                4, 1, {0xFFFF0000, 0xFF0000FF, 0xFF00FF00, 0xFF000000}},
        BmpCase{"Indexed8", {2, 1, 8, 0, 40, {}, {0x010203, 0x040506}, 2, {1, 0, 0, 0}}, 2, 1,
                {0xFF040506, 0xFF010203}},
        // "All 256 colours" declared, two written before the pixels: the rest are black.
        BmpCase{"Indexed8PaletteEndsAtThePixels", {2, 1, 8, 0, 40, {}, {0x010203, 0x040506}, 0, {1, 5, 0, 0}}, 2, 1,
                {0xFF040506, 0xFF000000}},
        BmpCase{"Rgb555", {2, 1, 16, 0, 40, {}, {}, 0, {0x00, 0x7C, 0xE0, 0x03}}, 2, 1, {0xFFFF0000, 0xFF00FF00}},
        // The fourth byte of BI_RGB 32-bit pixels is unused, not alpha.
        BmpCase{"Rgb32IgnoresFourthByte", {1, 1, 32, 0, 40, {}, {}, 0, {50, 100, 200, 0}}, 1, 1, {0xFFC86432}},
        BmpCase{"Bitfields565AfterInfoHeader",
                {2, 1, 16, 3, 40, {0xF800, 0x07E0, 0x001F}, {}, 0, {0x00, 0xF8, 0xE0, 0x07}}, 2, 1,
                {0xFFFF0000, 0xFF00FF00}},
        BmpCase{"V4AlphaMaskKept",
                {2, 1, 32, 3, 108, {std::begin(kRgbMasks), std::end(kRgbMasks)}, {}, 0,
                 {0x32, 0x64, 0xC8, 0x80, 0x03, 0x02, 0x01, 0x00}},
                2, 1, {0x80C86432, 0x00010203}},
        // An alpha mask that is zero everywhere means an opaque picture.
        BmpCase{"V5AllZeroAlphaIsOpaque",
                {1, 1, 32, 3, 124, {std::begin(kRgbMasks), std::end(kRgbMasks)}, {}, 0, {0x32, 0x64, 0xC8, 0x00}},
                1, 1, {0xFFC86432}}),
    [](const auto& info) { return std::string(info.param.name); });

// The oldest header: 12 bytes, 16-bit unsigned sizes, three-byte palette entries.
TEST(BmpDecoding, CoreHeaderWithThreeBytePalette) {
    std::vector<uint8_t> b = {'B', 'M'};
    // The declared file size is 0 and the image must still decode, so that field cannot be used to
    // judge the length of the data.
    put32(b, 0);
    put32(b, 0);
    // Pixels start at byte 32, right after the palette. This header has no field for the number of
    // colours, so the two entries are bounded only by where the pixels begin.
    put32(b, 14 + 12 + 6);
    put32(b, 12);
    put16(b, 2);  // width
    put16(b, 1);  // height
    put16(b, 1);  // planes
    put16(b, 8);
    for (uint8_t byte : {0x30, 0x20, 0x10, 0x03, 0x02, 0x01}) b.push_back(byte);  // two BGR entries
    for (uint8_t byte : {1, 0, 0, 0}) b.push_back(byte);
    DecodedImage image;
    ASSERT_TRUE(decode(b, image));
    EXPECT_EQ(image.argb, (std::vector<uint32_t>{0xFF010203, 0xFF102030}));
    // The height sits at byte 20, after the header's 4-byte size and 2-byte width. Read as a
    // signed value, 0xFFFF would be -1, a top-down image of one row that this data could fill, so
    // a refusal proves the unsigned reading.
    b[14 + 6] = 0xFF;  // height 65535: not a top-down image, too tall for its data
    b[14 + 7] = 0xFF;
    EXPECT_FALSE(decode(b, image));
}

struct Refusal {
    const char* name;
    std::vector<uint8_t> bytes;
};

// Each file is refused and the output is left as it was.
template <size_t N>
void expectRefused(const Refusal (&cases)[N]) {
    for (const Refusal& c : cases) {
        DecodedImage image;
        image.width = 7;
        EXPECT_FALSE(decode(c.bytes, image)) << c.name;
        EXPECT_EQ(image.width, 7) << c.name << ": the output changed on failure";
        EXPECT_TRUE(image.argb.empty()) << c.name;
    }
}

// The helpers take the bytes by value and change the copy, so one good image can serve many cases.
// Byte 10 of the file header holds the offset of the pixels.
std::vector<uint8_t> withPixelOffset(std::vector<uint8_t> b, uint32_t offset) {
    set32(b, 10, offset);
    return b;
}
std::vector<uint8_t> cut(std::vector<uint8_t> b, size_t size) {
    // The minimum keeps a size beyond the end from growing the data with zero bytes.
    b.resize(std::min(b.size(), size));
    return b;
}
std::vector<uint8_t> withInfoSize(std::vector<uint8_t> b, uint32_t size) {
    // Byte 14 is the first field after the file header: the info header's own size, which tells
    // the variants apart.
    set32(b, 14, size);
    return b;
}

// One pixel makes a file of 14 + 40 + 4 = 58 bytes and decodes to 0xFF030201, since the bytes 1,
// 2, 3 are blue, green and red.
const BmpLayout kPixel24{1, 1, 24, 0, 40, {}, {}, 0, {1, 2, 3, 0}};

TEST(BmpRefusals, BadHeadersAndShortDataAreRefusedBeforeAllocating) {
    const std::vector<uint8_t> pixel = makeBmp(kPixel24);
    const Refusal cases[] = {
        {"100000x100000", makeBmp({100000, 100000, 24, 0, 40, {}, {}, 0, {0, 0, 0, 0}})},
        {"side over the limit", makeBmp({kMaxImageSide + 1, 1, 24, 0, 40, {}, {}, 0, {0, 0, 0, 0}})},
        {"pixels over the limit", makeBmp({kMaxImageSide, kMaxImageSide, 24, 0, 40, {}, {}, 0, {}})},
        {"zero width", makeBmp({0, 1, 24, 0, 40, {}, {}, 0, {0, 0, 0, 0}})},
        {"negative width", makeBmp({-1, 1, 24, 0, 40, {}, {}, 0, {0, 0, 0, 0}})},
        {"zero height", makeBmp({1, 0, 24, 0, 40, {}, {}, 0, {0, 0, 0, 0}})},
        {"INT32_MIN height", makeBmp({1, INT32_MIN, 24, 0, 40, {}, {}, 0, {0, 0, 0, 0}})},
        {"row data one byte short", makeBmp({2, 1, 24, 0, 40, {}, {}, 0, {1, 2, 3, 4, 5}})},
        {"pixel offset past the end", withPixelOffset(pixel, static_cast<uint32_t>(pixel.size()) + 1)},
        {"pixel offset inside the header", withPixelOffset(pixel, 20)},
        {"info header past the end", withInfoSize(pixel, 5000)},
        {"info header of unknown size", withInfoSize(pixel, 20)},
        {"cut inside the header", cut(pixel, 30)},
        {"7 bits per pixel", makeBmp({1, 1, 7, 0, 40, {}, {}, 0, {0, 0, 0, 0}})},
        {"run-length 8 at 24 bits", makeBmp({1, 1, 24, 1, 40, {}, {}, 0, {1, 0, 0, 1}})},
        {"run-length 8 at 4 bits", makeBmp({1, 1, 4, 1, 40, {}, {0}, 1, {1, 0, 0, 1}})},
        {"run-length 4 at 8 bits", makeBmp({1, 1, 8, 2, 40, {}, {0}, 1, {1, 0, 0, 1}})},
        {"palette of 300 colours", makeBmp({1, 1, 8, 0, 40, {}, std::vector<uint32_t>(300, 0), 300, {0, 0, 0, 0}})},
        {"palette cut by the end of file", cut(makeBmp({1, 1, 8, 0, 40, {}, {1, 2}, 2, {}}), 58)},
        {"bitfields without masks", cut(makeBmp({1, 1, 32, 3, 40, {0xFF0000, 0xFF00, 0xFF}, {}, 0, {}}), 60)},
        {"non-contiguous mask", makeBmp({1, 1, 16, 3, 40, {0x0F0F, 0x00F0, 0xF000}, {}, 0, {0, 0, 0, 0}})},
        {"bitfields at 24 bits", makeBmp({1, 1, 24, 3, 40, {0xFF0000, 0xFF00, 0xFF}, {}, 0, {0, 0, 0, 0}})},
    };
    expectRefused(cases);
}

// Run-length bitmaps over a four-colour palette; index 0 is not black, so
// pixels no command writes are told apart from a missing palette entry.
constexpr uint32_t c0 = 0xFF102030, c1 = 0xFFFF0000, c2 = 0xFF00FF00, c3 = 0xFF0000FF;

BmpLayout rleBmp(int32_t width, int32_t height, uint16_t bpp, std::vector<uint8_t> stream) {
    return {width, height, bpp, bpp == 8 ? 1u : 2u, 40, {}, {0x102030, 0xFF0000, 0x00FF00, 0x0000FF}, 4,
            std::move(stream)};
}

void PrintTo(const BmpCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(
    RunLength, BmpDecoding,
    ::testing::Values(
        // Rows from the bottom: 1 1 1 2, then 3 3 1 1.
        BmpCase{"Rle8EncodedRuns", rleBmp(4, 2, 8, {3, 1, 1, 2, 0, 0, 2, 3, 2, 1, 0, 1}), 4, 2,
                {c3, c3, c1, c1, c1, c1, c1, c2}},
        // Three indices and a pad byte, then four indices and none, then an encoded run.
        BmpCase{"Rle8AbsoluteRunsKeepWordPadding",
                rleBmp(9, 1, 8, {0, 3, 1, 2, 3, 0, 0, 4, 3, 2, 1, 3, 2, 2, 0, 1}), 9, 1,
                {c1, c2, c3, c3, c2, c1, c3, c2, c2}},
        // One pixel, then 2 right and 1 up, one pixel, end of bitmap.
        BmpCase{"Rle8Delta", rleBmp(4, 3, 8, {1, 1, 0, 2, 2, 1, 1, 2, 0, 1}), 4, 3,
                {c0, c0, c0, c0, c0, c0, c0, c2, c1, c0, c0, c0}},
        BmpCase{"Rle8EarlyEndOfLineAndOfBitmap", rleBmp(3, 2, 8, {1, 1, 0, 0, 0, 1}), 3, 2,
                {c0, c0, c0, c1, c0, c0}},
        // Five pixels in a row of two: the rest is dropped, not wrapped onto the next row.
        BmpCase{"Rle8RunPastTheRowEndIsCut", rleBmp(2, 2, 8, {5, 1, 0, 0, 0, 3, 2, 3, 1, 0, 0, 1}), 2, 2,
                {c2, c3, c1, c1}},
        BmpCase{"Rle8DeltaPastTheRightEdge", rleBmp(2, 2, 8, {0, 2, 200, 0, 3, 3, 0, 0, 1, 2, 0, 1}), 2, 2,
                {c2, c0, c0, c0}},
        // Nothing can be written above the top row: decoding ends there.
        BmpCase{"Rle8DeltaPastTheTopEnds", rleBmp(2, 2, 8, {1, 1, 0, 2, 0, 5, 1, 2}), 2, 2, {c0, c0, c1, c0}},
        // Writers that stop after the last row's end of line, without the end-of-bitmap mark.
        BmpCase{"Rle8WithoutEndMarkAfterTheLastRow", rleBmp(1, 2, 8, {1, 1, 0, 0, 1, 2, 0, 0}), 1, 2, {c2, c1}},
        BmpCase{"Rle8IndexBeyondThePaletteIsBlack", rleBmp(2, 1, 8, {1, 200, 1, 3, 0, 1}), 2, 1, {0xFF000000, c3}},
        BmpCase{"Rle4EncodedRunAlternatesNibbles", rleBmp(5, 1, 4, {5, 0x12, 0, 1}), 5, 1, {c1, c2, c1, c2, c1}},
        // Five indices in three bytes and a pad byte; four in two bytes and none.
        BmpCase{"Rle4AbsoluteRunsKeepWordPadding",
                rleBmp(11, 1, 4, {0, 5, 0x12, 0x31, 0x2F, 0, 0, 4, 0x33, 0x21, 2, 0x30, 0, 1}), 11, 1,
                {c1, c2, c3, c1, c2, c3, c3, c2, c1, c3, c0}},
        BmpCase{"Rle4DeltaAndAbsoluteRunPastTheRowEnd", rleBmp(3, 2, 4, {0, 2, 1, 1, 0, 6, 0x32, 0x13, 0x21, 0, 0, 1}),
                3, 2, {c0, c3, c2, c0, c0, c0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A stream that runs out before its image is done, or that points outside
// the file, is refused whole.
TEST(BmpRefusals, RunLengthStreamsCutShortAreRefused) {
    const Refusal cases[] = {
        {"empty stream", makeBmp(rleBmp(1, 1, 8, {}))},
        {"half a command", makeBmp(rleBmp(1, 1, 8, {1}))},
        {"ends before the top row", makeBmp(rleBmp(1, 2, 8, {1, 1, 0, 0}))},
        {"cut inside a delta", makeBmp(rleBmp(3, 3, 8, {0, 2, 1}))},
        {"cut inside an absolute run", makeBmp(rleBmp(5, 1, 8, {0, 5, 1, 2, 3}))},
        {"absolute run without its pad byte", makeBmp(rleBmp(3, 1, 8, {0, 3, 1, 2, 3}))},
        {"cut inside a 4-bit absolute run", makeBmp(rleBmp(5, 1, 4, {0, 5, 0x12, 0x31}))},
        {"top-down", makeBmp(rleBmp(1, -1, 8, {1, 1, 0, 1}))},
        {"pixel offset past the end", withPixelOffset(makeBmp(rleBmp(1, 1, 8, {1, 1, 0, 1})), 5000)},
    };
    expectRefused(cases);
}

// Hostile streams: arbitrary bytes as runs, deltas and absolute runs into
// small images, narrow and wide. Whatever is decoded stays inside the image
// (the sanitizer build checks every write) and fills it exactly.
TEST(BmpRefusals, ArbitraryRunLengthStreamsStayInsideTheImage) {
    uint32_t seed = 99;
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 24; };
    int decoded = 0;
    for (int round = 0; round < 3000; ++round) {
        const int32_t w = 1 + static_cast<int32_t>(next() % 9), h = 1 + static_cast<int32_t>(next() % 5);
        std::vector<uint8_t> stream(next() % 40);
        for (uint8_t& byte : stream) byte = static_cast<uint8_t>(next() % 4 == 0 ? next() % 3 : next());
        DecodedImage image;
        if (decode(makeBmp(rleBmp(w, h, round % 2 ? 8 : 4, stream)), image)) {
            ASSERT_EQ(image.width, w);
            ASSERT_EQ(image.argb.size(), static_cast<size_t>(w) * h);
            ++decoded;
        }
    }
    EXPECT_GT(decoded, 0);  // the streams reach the decoding, not only the refusals
}

TEST(PngDecoding, RgbaPixelsAndAlphaArrive) {
    TempFolder folder;
    // Colours under alpha 0 and 1 show that nothing is premultiplied: with alpha 1, a red of 10
    // would be scaled down to 0 and could not be recovered.
    const std::vector<uint32_t> pixels = {0xFFC86432, 0x000A141E, 0x010A141E, 0x80FFFFFF};
    DecodedImage image;
    ASSERT_TRUE(decode(makePng(folder, pixels, 2, 2), image));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.argb, pixels);
}

TEST(PngDecoding, TruncatedCorruptAndOversizedFilesAreRefused) {
    TempFolder folder;
    std::vector<uint32_t> noise(64 * 64);
    uint32_t seed = 12345;
    // Noise hardly compresses, so the file stays long enough for the cuts and the changed byte
    // below to land inside image data. The size check guards that assumption. The multiplication
    // wraps, which is well defined for unsigned values.
    for (uint32_t& p : noise) p = (seed = seed * 1664525u + 1013904223u) | 0xFF000000u;
    const std::vector<uint8_t> png = makePng(folder, noise, 64, 64);
    ASSERT_GT(png.size(), 1000u);
    DecodedImage image;
    ASSERT_TRUE(decode(png, image));
    // The cuts fall after the 8-byte signature, inside the header chunk, right after it at 8 + 25
    // = 33, and then in the image data. The last one removes the 12-byte end chunk and 28 bytes
    // before it.
    for (size_t size : {size_t{8}, size_t{20}, size_t{33}, size_t{60}, png.size() / 2, png.size() - 40}) {
        EXPECT_FALSE(decode(cut(png, size), image)) << "cut at " << size;
    }
    std::vector<uint8_t> badCrc = png;
    badCrc[50] ^= 0x55;  // inside the compressed data: the CRC no longer matches
    EXPECT_FALSE(decode(badCrc, image));

    // A chunk declaring 1 GiB in a file of a few kilobytes: refused before
    // any buffer of that size is asked for.
    std::vector<uint8_t> hugeChunk(png.begin(), png.begin() + 33);
    const uint8_t header[] = {0x3F, 0xFF, 0xFF, 0xFF, 't', 'E', 'X', 't', 0, 0, 0, 0};
    hugeChunk.insert(hugeChunk.end(), std::begin(header), std::end(header));
    hugeChunk.insert(hugeChunk.end(), png.begin() + 33, png.end());
    EXPECT_FALSE(decode(hugeChunk, image));

    std::vector<uint8_t> wide = png, huge = png;
    // The first image breaks only the limit on a side. The second keeps both sides at that limit
    // and has too many pixels in total.
    setPngSize(wide, kMaxImageSide + 1, 1);
    setPngSize(huge, kMaxImageSide, kMaxImageSide);
    EXPECT_FALSE(decode(wide, image));
    EXPECT_FALSE(decode(huge, image));
}

// Textures keep the values stored in the file: 16-bit samples cut to their
// high byte, and no gamma applied whatever gAMA says (a linear gAMA, or none
// at 16 bits, must not brighten 0x80 to 0xBA).
struct PngCase {
    const char* name;
    PngLayout layout;
    std::vector<uint32_t> argb;
};

void PrintTo(const PngCase& c, std::ostream* os) { *os << c.name; }

class PngStoredValues : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngStoredValues, SamplesArriveAsStoredWhateverGammaSays) {
    const PngCase& c = GetParam();
    DecodedImage image;
    ASSERT_TRUE(decode(makePngFromSamples(c.layout), image));
    EXPECT_EQ(image.width, static_cast<int>(c.layout.width));
    EXPECT_EQ(image.height, static_cast<int>(c.layout.height));
    EXPECT_EQ(image.argb, c.argb);
}

const std::vector<uint8_t> kThreeColours = {10, 20, 30, 200, 100, 50, 1, 2, 3};

INSTANTIATE_TEST_SUITE_P(
    Files, PngStoredValues,
    ::testing::Values(
        PngCase{"Grey16WithoutGamma", {2, 1, 16, 0, false, 0, {}, {}, {0x8080, 0x12FF}}, {0xFF808080, 0xFF121212}},
        PngCase{"Rgb16LinearGamma",
                {2, 1, 16, 2, false, 100000, {}, {}, {0x8080, 0x4000, 0x20FF, 0xFFFF, 0x0001, 0x7F80}},
                {0xFF804020, 0xFFFF007F}},
        // Alpha is not premultiplied: a transparent pixel keeps its colour.
        PngCase{"Rgba16",
                {2, 1, 16, 6, false, 0, {}, {}, {0x8000, 0x4000, 0x20FF, 0x80FF, 0x1234, 0x5678, 0x9ABC, 0x0000}},
                {0x80804020, 0x0012569A}},
        PngCase{"GreyAlpha16", {1, 1, 16, 4, false, 0, {}, {}, {0x8080, 0xC0FF}}, {0xC0808080}},
        PngCase{"Rgb8LinearGamma", {1, 1, 8, 2, false, 100000, {}, {}, {0x80, 0x40, 0x20}}, {0xFF804020}},
        PngCase{"Rgb8Gamma25", {1, 1, 8, 2, false, 40000, {}, {}, {0x10, 0x80, 0xF0}}, {0xFF1080F0}},
        // tRNS gives alpha to the first palette entries; the others are opaque.
        PngCase{"Palette4WithGammaAndTransparency",
                {3, 1, 4, 3, false, 100000, kThreeColours, {0xFF, 0x80}, {1, 0, 2}},
                {0x80C86432, 0xFF0A141E, 0xFF010203}},
        PngCase{"Grey2Expanded", {4, 1, 2, 0, false, 0, {}, {}, {0, 1, 2, 3}},
                {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}},
        // The transparent key is compared at the file's 16 bits: 0x12FF is not 0x1234.
        PngCase{"Grey16KeyAtFullDepth", {3, 1, 16, 0, false, 0, {}, {0x12, 0x34}, {0x1234, 0x12FF, 0xFFFF}},
                {0x00121212, 0xFF121212, 0xFFFFFFFF}},
        PngCase{"Rgb8Key", {2, 1, 8, 2, false, 0, {}, {0, 1, 0, 2, 0, 3}, {1, 2, 3, 1, 2, 4}},
                {0x00010203, 0xFF010204}},
        PngCase{"InterlacedPalette2", {3, 2, 2, 3, true, 100000, kThreeColours, {}, {0, 1, 2, 2, 1, 0}},
                {0xFF0A141E, 0xFFC86432, 0xFF010203, 0xFF010203, 0xFFC86432, 0xFF0A141E}}),
    [](const auto& info) { return std::string(info.param.name); });

// Adam7 spreads the pixels over seven passes, some of them empty in narrow
// or short images; every pixel must land where it belongs.
TEST(PngDecoding, InterlacedImagesGiveTheirStoredSamples) {
    struct Shape {
        uint8_t colorType, bitDepth;
        uint32_t width, height;
    };
    const Shape shapes[] = {{6, 16, 9, 9}, {6, 16, 10, 3}, {0, 8, 3, 10}, {0, 16, 1, 1}, {0, 8, 17, 2}};
    for (const Shape& shape : shapes) {
        PngLayout layout{shape.width, shape.height, shape.bitDepth, shape.colorType, true, 100000, {}, {}, {}};
        const int channels = pngChannels(shape.colorType);
        uint32_t seed = 7;
        std::vector<uint32_t> expected;
        for (uint32_t i = 0; i < shape.width * shape.height; ++i) {
            uint32_t high[4];
            for (int c = 0; c < channels; ++c) {
                seed = seed * 1664525u + 1013904223u;
                const uint16_t v = static_cast<uint16_t>(seed >> (shape.bitDepth == 16 ? 16 : 24));
                layout.samples.push_back(v);
                high[c] = shape.bitDepth == 16 ? v >> 8 : v;
            }
            expected.push_back(channels == 1 ? 0xFF000000u | high[0] * 0x010101u
                                             : (high[3] << 24) | (high[0] << 16) | (high[1] << 8) | high[2]);
        }
        const std::string name = std::to_string(shape.width) + "x" + std::to_string(shape.height) + " type " +
                                 std::to_string(shape.colorType) + " depth " + std::to_string(shape.bitDepth);
        DecodedImage image;
        ASSERT_TRUE(decode(makePngFromSamples(layout), image)) << name;
        EXPECT_EQ(image.argb, expected) << name;
        layout.interlaced = false;
        ASSERT_TRUE(decode(makePngFromSamples(layout), image)) << name << ", not interlaced";
        EXPECT_EQ(image.argb, expected) << name << ", not interlaced";
    }
}

// Files whose chunks are all whole and whose CRCs are right, but whose
// image is not: refused, and the output stays as it was.
// IDAT is the last chunk before the 12-byte IEND in a file made by
// makePngFromSamples; its CRC is recomputed so that only the zlib checksum
// is wrong.
std::vector<uint8_t> withBadAdler(std::vector<uint8_t> png) {
    const size_t iend = png.size() - 12;
    png[iend - 5] ^= 0x01;  // the checksum's last byte, just before the IDAT CRC
    size_t idat = 8;
    while (std::memcmp(png.data() + idat + 4, "IDAT", 4) != 0) {
        idat += 12 + ((png[idat] << 24) | (png[idat + 1] << 16) | (png[idat + 2] << 8) | png[idat + 3]);
    }
    const uint32_t crc = crc32(png.data() + idat + 4, iend - 4 - idat - 4);
    for (int i = 0; i < 4; ++i) png[iend - 4 + i] = (crc >> (24 - 8 * i)) & 0xFF;
    return png;
}

TEST(PngDecoding, ConsistentFilesWithABrokenImageAreRefused) {
    const PngLayout rgba{4, 4, 16, 6, true, 0, {}, {}, std::vector<uint16_t>(4 * 4 * 4, 0x4242)};
    const std::vector<uint8_t> good = makePngFromSamples(rgba);
    DecodedImage image;
    ASSERT_TRUE(decode(good, image));
    std::vector<uint8_t> rowsMissing = good;
    setPngSize(rowsMissing, 4, 5);
    PngLayout palette16{1, 1, 16, 3, false, 0, kThreeColours, {}, {0}};
    PngLayout noPalette{1, 1, 8, 3, false, 0, {}, {}, {0}};
    PngLayout badDepth{1, 1, 5, 0, false, 0, {}, {}, {0}};
    const Refusal cases[] = {
        {"a row fewer than the header says", rowsMissing},
        {"bad zlib checksum", withBadAdler(good)},
        {"palette at 16 bits", makePngFromSamples(palette16)},
        {"palette image without a palette", makePngFromSamples(noPalette)},
        {"5 bits per sample", makePngFromSamples(badDepth)},
    };
    expectRefused(cases);
}

std::vector<uint8_t> solidJpeg() { return {std::begin(kSolidJpeg8x8), std::end(kSolidJpeg8x8)}; }

// Returns the position of the 0xFF byte of the first match, or the size when there is none, so
// callers must check before indexing. It scans bytes and does not follow segment lengths.
size_t findMarker(const std::vector<uint8_t>& b, uint8_t marker) {
    for (size_t i = 0; i + 1 < b.size(); ++i) {
        if (b[i] == 0xFF && b[i + 1] == marker) return i;
    }
    return b.size();
}

TEST(JpegDecoding, BaselineImageDecodesToItsColour) {
    DecodedImage image;
    ASSERT_TRUE(decode(solidJpeg(), image));
    ASSERT_EQ(image.width, 8);
    ASSERT_EQ(image.height, 8);
    for (uint32_t p : image.argb) {
        EXPECT_EQ(p >> 24, 0xFFu);
        // JPEG is lossy, so each channel may be off by 3; the alpha, which JPEG does not store,
        // must be exactly opaque.
        EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 200, 3);
        EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 100, 3);
        EXPECT_NEAR(static_cast<int>(p & 0xFF), 50, 3);
    }
}

TEST(JpegDecoding, HuffmanTableWithTooManyCodesIsRefused) {
    // A DHT segment whose 16 code counts add up to 300 (a table holds at most
    // 256), followed by 300 symbols so that the length itself is consistent.
    std::vector<uint8_t> table = {0xFF, 0xC4};
    // The length counts its own two bytes but not the marker: 319, written high byte first as 01
    // 3F.
    const uint16_t length = 2 + 1 + 16 + 300;
    table.push_back(length >> 8);
    table.push_back(length & 0xFF);
    table.push_back(0x00);  // DC table 0
    // 15 counts of 18 plus one of 30 make 300. Each count fits its byte, so only the sum gives the
    // table away.
    for (int i = 0; i < 15; ++i) table.push_back(18);
    table.push_back(30);
    for (int i = 0; i < 300; ++i) table.push_back(static_cast<uint8_t>(i));
    std::vector<uint8_t> bad = solidJpeg();
    // Placed before the first genuine table, so the decoder meets the bad one while the rest of
    // the file is still valid.
    bad.insert(bad.begin() + static_cast<ptrdiff_t>(findMarker(bad, 0xC4)), table.begin(), table.end());
    DecodedImage image;
    EXPECT_FALSE(decode(bad, image));
    EXPECT_EQ(image.width, 0);
}

TEST(JpegDecoding, BrokenHeadersAreRefusedAndAMissingEndStillDecodes) {
    DecodedImage image;
    const std::vector<uint8_t> good = solidJpeg();
    EXPECT_FALSE(decode(cut(good, findMarker(good, 0xC0) + 4), image));  // cut inside the frame header
    std::vector<uint8_t> wide = good;
    const size_t sof = findMarker(wide, 0xC0);
    // Without the marker, sof would be the size of the data and the writes below would run past
    // its end.
    ASSERT_LT(sof, wide.size());
    // After the marker come a 2-byte length, 1 byte of precision and 2 bytes of height, so the
    // width is at offsets 7 and 8, high byte first.
    wide[sof + 7] = (kMaxImageSide + 1) >> 8;
    wide[sof + 8] = (kMaxImageSide + 1) & 0xFF;
    EXPECT_FALSE(decode(wide, image));
    std::vector<uint8_t> zeroWidth = good;
    zeroWidth[sof + 7] = zeroWidth[sof + 8] = 0;
    EXPECT_FALSE(decode(zeroWidth, image));
    // Without its end marker the image is whole: the decoder only warns.
    EXPECT_TRUE(decode(cut(good, good.size() - 2), image));
    EXPECT_EQ(image.width, 8);
}

TEST(ImageSniffing, TheContentDecidesNotTheName) {
    TempFolder folder;
    const std::vector<uint8_t> bmp = makeBmp(kPixel24);
    writeBytes(folder.file("really_a_bmp.png"), bmp);
    writeBytes(folder.file("empty.bmp"), {});
    writeBytes(folder.file("gif.bmp"), {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0});
    std::filesystem::create_directory(folder.path / "folder.png");
    DecodedImage image;
    EXPECT_TRUE(platformDecodeImageFile(folder.file("really_a_bmp.png"), image));
    EXPECT_EQ(image.argb, std::vector<uint32_t>{0xFF030201});
    // Empty, of an unsupported format, a folder and absent: all four have to come back as false,
    // even where the name promises an image.
    for (const char* name : {"empty.bmp", "gif.bmp", "folder.png", "missing.png"}) {
        EXPECT_FALSE(platformDecodeImageFile(folder.file(name), image)) << name;
    }
    EXPECT_FALSE(platformDecodeImageBytes(nullptr, 0, image));
}

TEST(PngWriting, OpaqueAndAlphaBuffersRoundTrip) {
    TempFolder folder;
    // The top byte of the opaque writer's input is ignored, whatever it holds.
    const std::vector<uint32_t> xrgb = {0x12C86432, 0x00000000, 0xFFFFFFFF, 0x7F010203, 0x00ABCDEF, 0x00102030};
    DecodedImage image;
    ASSERT_TRUE(commonWritePng(folder.file("shot.png"), xrgb.data(), 3, 2));
    ASSERT_TRUE(platformDecodeImageFile(folder.file("shot.png"), image));
    ASSERT_EQ(image.argb.size(), xrgb.size());
    for (size_t i = 0; i < xrgb.size(); ++i) EXPECT_EQ(image.argb[i], xrgb[i] | 0xFF000000u);

    const std::vector<uint32_t> argb = {0x00000000, 0x80FF0000, 0xFF00FF00};
    ASSERT_TRUE(commonWritePngArgb(folder.file("icon.png"), argb.data(), 3, 1));
    ASSERT_TRUE(platformDecodeImageFile(folder.file("icon.png"), image));
    EXPECT_EQ(image.argb, argb);

    EXPECT_FALSE(commonWritePng(folder.file("none.png"), xrgb.data(), 0, 2));
    EXPECT_FALSE(commonWritePng(folder.file("none.png"), nullptr, 3, 2));
    EXPECT_FALSE(commonWritePng(folder.file("no/such/folder.png"), xrgb.data(), 3, 2));
    // The calls with a width of 0 and with no pixels must fail before a file is created.
    EXPECT_FALSE(std::filesystem::exists(folder.path / "none.png"));
}

// The public PNG collections, when they are around: every valid file
// decodes, every file marked corrupt (names starting with 'x') is refused,
// and no crasher crashes.
// The public test files live beside the checkout, in shared/testdata; the
// tests that read them skip when that folder is not there.
std::filesystem::path testdata() {
    return std::filesystem::path(VIZO_SOURCE_DIR).parent_path() / "shared" / "testdata";
}

TEST(PublicPngFiles, SuiteDecodesAndCorruptFilesAreRefused) {
    const auto suite = testdata() / "pngsuite";
    if (!std::filesystem::is_directory(suite)) GTEST_SKIP() << "no " << suite;
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(suite)) {
        if (entry.path().extension() != ".png") continue;
        DecodedImage image;
        const bool ok = platformDecodeImageFile(entry.path().string(), image);
        // The first letter of the file name alone decides what is expected, so a file added to
        // this folder has to follow that naming.
        const bool corrupt = entry.path().filename().string()[0] == 'x';
        EXPECT_EQ(ok, !corrupt) << entry.path();
        if (ok) {
            // Casting the width first makes the product a size_t, so it cannot overflow int for
            // large images.
            EXPECT_EQ(image.argb.size(), static_cast<size_t>(image.width) * image.height);
        }
        ++checked;
    }
    // An existing folder without PNG files would otherwise pass without having tested anything.
    EXPECT_GT(checked, 0);
}

// Pixels of the suite's 16-bit, alpha and palette files, as their samples
// are stored (read out by hand, high byte of each 16-bit sample); these files
// carry a linear gAMA, which must not change them. Every interlaced file must
// equal its plain twin pixel for pixel.
TEST(PublicPngFiles, StoredValuesArriveAndInterlacedFilesMatchTheirTwins) {
    const auto suite = testdata() / "pngsuite";
    if (!std::filesystem::is_directory(suite)) GTEST_SKIP() << "no " << suite;
    const struct {
        const char* file;
        int x, y;
        uint32_t argb;
    } pixels[] = {
        {"basn0g16", 5, 3, 0xFF333333},  {"basn0g16", 17, 9, 0xFFABABAB}, {"basn2c16", 5, 3, 0xFFD6E700},
        {"basn2c16", 17, 9, 0xFF73B500}, {"basn4a16", 5, 3, 0x31282828},  {"basn4a16", 17, 9, 0x94C4C4C4},
        {"basn6a16", 5, 3, 0x31EBFF00},  {"basn6a16", 17, 9, 0x9462FF00}, {"basn3p04", 5, 3, 0xFFFF6600},
        {"basn3p04", 17, 9, 0xFF00FF44}, {"basn4a08", 5, 3, 0x29E6E6E6},  {"basn0g02", 17, 9, 0xFFAAAAAA},
        {"ftbbn2c16", 17, 9, 0xFF797979}, {"ftbbn2c16", 5, 3, 0x00FFFFFF},
    };
    for (const auto& p : pixels) {
        DecodedImage image;
        ASSERT_TRUE(platformDecodeImageFile((suite / (std::string(p.file) + ".png")).string(), image)) << p.file;
        ASSERT_EQ(image.width, 32) << p.file;
        EXPECT_EQ(image.argb[static_cast<size_t>(p.y) * 32 + p.x], p.argb) << p.file << " at " << p.x << "," << p.y;
    }
    int pairs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(suite)) {
        // "ibasn0g16.png" and "interlaced_ibasn0g16.png" are twins of "basn0g16.png".
        std::string plain = entry.path().filename().string();
        if (plain.rfind("interlaced_", 0) == 0) plain.erase(0, 11);
        if (plain[0] != 'i') continue;
        plain.erase(0, 1);
        if (!std::filesystem::exists(suite / plain)) continue;
        DecodedImage interlaced, twin;
        ASSERT_TRUE(platformDecodeImageFile(entry.path().string(), interlaced)) << entry.path();
        ASSERT_TRUE(platformDecodeImageFile((suite / plain).string(), twin)) << plain;
        EXPECT_EQ(interlaced.argb, twin.argb) << entry.path().filename() << " against " << plain;
        ++pairs;
    }
    EXPECT_GT(pairs, 0);
}

TEST(PublicPngFiles, CrashersNeitherCrashNorHang) {
    const auto crashers = testdata() / "png-crashers";
    if (!std::filesystem::is_directory(crashers)) GTEST_SKIP() << "no " << crashers;
    for (const auto& entry : std::filesystem::directory_iterator(crashers)) {
        DecodedImage image;
        // Either answer is accepted here. An image that does decode must still have a buffer that
        // matches its dimensions.
        if (platformDecodeImageFile(entry.path().string(), image)) {
            EXPECT_EQ(image.argb.size(), static_cast<size_t>(image.width) * image.height) << entry.path();
        }
    }
}

}  // namespace

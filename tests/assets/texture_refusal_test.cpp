// Broken and hostile image files given as textures: each is refused with the
// texture message, without a crash, a hang or a huge allocation. ctest runs
// this suite a second time with the sanitizers' allocation limit set just
// above the largest image the decoders accept (64 Mpixels of four bytes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/textures.h"
#include "core/editor_state.h"
#include "platform_common/image_test_support.h"
#include "platform_common/jpeg_fixture.h"

using imagetest::TempFolder;

namespace {

std::vector<uint8_t> truncatedPng(const TempFolder& folder) {
    std::vector<uint32_t> pixels(32 * 32, 0xFF336699u);
    std::vector<uint8_t> png = imagetest::makePng(folder, pixels, 32, 32);
    png.resize(png.size() / 2);
    return png;
}

// A Huffman table segment whose code counts add up to 300 (a table holds at
// most 256), placed before the image's own tables.
std::vector<uint8_t> jpegWithOverfullHuffmanTable() {
    std::vector<uint8_t> jpeg(std::begin(kSolidJpeg8x8), std::end(kSolidJpeg8x8));
    std::vector<uint8_t> table = {0xFF, 0xC4, uint8_t((2 + 1 + 16 + 300) >> 8), uint8_t((2 + 1 + 16 + 300) & 0xFF), 0x00};
    for (int i = 0; i < 15; ++i) table.push_back(18);
    table.push_back(30);
    for (int i = 0; i < 300; ++i) table.push_back(uint8_t(i));
    size_t at = 2;  // after the start-of-image marker
    while (at + 1 < jpeg.size() && !(jpeg[at] == 0xFF && jpeg[at + 1] == 0xC4)) ++at;
    jpeg.insert(jpeg.begin() + ptrdiff_t(at), table.begin(), table.end());
    return jpeg;
}

std::vector<uint8_t> hugeBmpHeader() {
    imagetest::BmpLayout layout;
    layout.width = 100000;
    layout.height = 100000;
    layout.rows = {0, 0, 0, 0};
    return imagetest::makeBmp(layout);
}

TEST(TextureRefusals, BrokenAndHugeImagesGiveTheTextureMessage) {
    TempFolder folder;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"truncated.png", truncatedPng(folder)},
        {"overfull-huffman.jpg", jpegWithOverfullHuffmanTable()},
        {"huge.bmp", hugeBmpHeader()},
    };
    EditorState state;
    for (const auto& c : cases) {
        const std::string path = folder.file(c.name);
        imagetest::writeBytes(path, c.bytes);
        state.statusLine = "before";
        EXPECT_EQ(loadTexture(state, path), -1) << c.name;
        EXPECT_EQ(state.statusLine, "Texture image se nepodarilo nacist.") << c.name;
    }
    EXPECT_TRUE(state.textures.empty());
}

TEST(TextureRefusals, ThePixelRuleHoldsForAGoodPng) {
    TempFolder folder;
    const std::string path = folder.file("two.png");
    const std::vector<uint32_t> argb = {0xFFC86432u, 0x00123456u};
    ASSERT_TRUE(commonWritePngArgb(path, argb.data(), 2, 1));
    EditorState state;
    ASSERT_EQ(loadTexture(state, path), 0);
    EXPECT_EQ(state.textures[0].pixels, (std::vector<uint32_t>{0xC86432u, 0xFFFFFFu}));
}

}  // namespace

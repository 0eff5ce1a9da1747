/*
 * Turns small image files, written into a temporary folder, into textures and checks the result at
 * two levels. decodeImageFile reads one file into a Texture of 0xRRGGBB texels and leaves that
 * Texture as it was when the read fails. loadTexture works on state.textures: it returns the index
 * of the texture, adds an entry for a file it has not met yet, and on failure returns -1 with a
 * message in state.statusLine. The cache cases depend on order, since a call sees the entries left
 * by the calls before it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assets/textures.h"
#include "core/editor_state.h"
#include "platform_common/image_test_support.h"

namespace fs = std::filesystem;
using imagetest::TempFolder;

namespace {

// EXPECT_TRUE and not ASSERT_TRUE, because the ASSERT macros return without a value and this
// function returns the path.
std::string writePng(const TempFolder& folder, const std::string& name, const std::vector<uint32_t>& argb, int w,
                     int h) {
    const std::string path = folder.file(name);
    EXPECT_TRUE(commonWritePngArgb(path, argb.data(), w, h));
    return path;
}

// Alpha 0 turns white whatever the channels hold; any other alpha is
// dropped and the colour kept as it is, without blending.
TEST(TextureDecoding, AlphaRule) {
    TempFolder folder;
    struct Case {
        uint32_t argb, texel;
    };
    const Case cases[] = {
        {0xFFC86432, 0xC86432}, {0x00C86432, 0xFFFFFF}, {0x00000000, 0xFFFFFF},
        {0x01C86432, 0xC86432}, {0x80102030, 0x102030}, {0xFF000000, 0x000000},
    };
    std::vector<uint32_t> pixels;
    // Case i becomes pixel i of a 3 by 2 image, so the texels can be compared with the cases by
    // index.
    for (const Case& c : cases) pixels.push_back(c.argb);
    const std::string path = writePng(folder, "rule.png", pixels, 3, 2);
    Texture texture;
    ASSERT_TRUE(decodeImageFile(path, texture));
    EXPECT_EQ(texture.sourcePath, path);
    EXPECT_EQ(texture.width, 3);
    EXPECT_EQ(texture.height, 2);
    ASSERT_EQ(texture.pixels.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(texture.pixels[i], cases[i].texel) << "pixel " << i;
}

TEST(TextureDecoding, OnePixelAndUnreadableFiles) {
    TempFolder folder;
    Texture texture;
    ASSERT_TRUE(decodeImageFile(writePng(folder, "one.png", {0xFF0A0B0C}, 1, 1), texture));
    EXPECT_EQ(texture.pixels, std::vector<uint32_t>{0x0A0B0C});

    // The eight signature bytes of a PNG and two more: the file is recognisable as a PNG but ends
    // inside the first chunk's four-byte length.
    imagetest::writeBytes(folder.file("broken.png"), {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0});
    Texture untouched;
    untouched.width = 5;
    EXPECT_FALSE(decodeImageFile(folder.file("broken.png"), untouched));
    EXPECT_FALSE(decodeImageFile(folder.file("missing.png"), untouched));
    EXPECT_EQ(untouched.width, 5);
    EXPECT_TRUE(untouched.sourcePath.empty());
}

// A 16-bit texture, with a linear gAMA or none, arrives with the values its
// file stores (their high byte), not brightened by a gamma conversion; and
// its transparent key still turns white.
TEST(TextureDecoding, SixteenBitTexelsKeepTheirStoredValues) {
    TempFolder folder;
    for (uint32_t gamma : {0u, 100000u}) {
        // High bytes: 0x2000, 0x40FF and 0xC0FF become 20, 40 and C0; rounding 0x40FF to the
        // nearest 8-bit value would give 41 instead. The third pixel's samples equal the key bytes
        // 01 02 03 04 05 06, so it turns white and not 0x010305.
        imagetest::PngLayout layout{3, 1, 16, 2, false, gamma, {}, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06},
                                    {0x8080, 0x8080, 0x8080, 0x2000, 0x40FF, 0xC0FF, 0x0102, 0x0304, 0x0506}};
        const std::string path = folder.file("deep" + std::to_string(gamma) + ".png");
        imagetest::writeBytes(path, imagetest::makePngFromSamples(layout));
        Texture texture;
        ASSERT_TRUE(decodeImageFile(path, texture)) << gamma;
        EXPECT_EQ(texture.pixels, (std::vector<uint32_t>{0x808080, 0x2040C0, 0xFFFFFF})) << "gAMA " << gamma;
    }
}

TEST(TextureCache, OneEntryPerFullPath) {
    TempFolder folder;
    fs::create_directories(folder.path / "Files" / "imported");
    const std::string a = writePng(folder, "Files/imported/a.png", {0xFF112233}, 1, 1);
    writePng(folder, "Files/imported/b.png", {0xFF445566, 0xFF778899}, 2, 1);

    EditorState state;
    const int first = loadTexture(state, a);
    ASSERT_EQ(first, 0);
    EXPECT_EQ(state.textures[0].sourcePath, a);
    // Other spellings of the same file: no second decode, the same index.
    for (const std::string& spelling : {(folder.path / "Files" / "." / "imported" / "a.png").string(),
                                        (folder.path / "Files" / "imported" / ".." / "imported" / "a.png").string(),
                                        folder.path.string() + "//Files/imported/a.png"}) {
        EXPECT_EQ(loadTexture(state, spelling), first) << spelling;
    }
    EXPECT_EQ(state.textures.size(), 1u);

    const int second = loadTexture(state, (folder.path / "Files/imported/b.png").string());
    EXPECT_EQ(second, 1);
    EXPECT_EQ(state.textures[1].width, 2);
    EXPECT_EQ(state.textures.size(), 2u);
}

TEST(TextureCache, AFailureReportsAndAddsNothing) {
    TempFolder folder;
    EditorState state;
    imagetest::writeBytes(folder.file("not-an-image.png"), {'h', 'e', 'l', 'l', 'o'});
    for (const char* name : {"not-an-image.png", "missing.jpg"}) {
        state.statusLine = "before";
        EXPECT_EQ(loadTexture(state, folder.file(name)), -1) << name;
        EXPECT_EQ(state.statusLine, "Texture image se nepodarilo nacist.");
    }
    EXPECT_TRUE(state.textures.empty());

    // Once the file is there, the same path loads: failures are not cached.
    writePng(folder, "missing.jpg", {0xFF010203}, 1, 1);
    // The bytes are a PNG under a .jpg name, so the load goes by content. Index 0 shows that the
    // two failures left no entry behind.
    EXPECT_EQ(loadTexture(state, folder.file("missing.jpg")), 0);
}

}  // namespace

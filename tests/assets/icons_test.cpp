/*
 * Checks which icon stands for each kind of file and which folder an icon file is loaded from. The
 * kind tests fill chosen icon slots by hand and turn the returned pointer back into a slot number.
 * The loading tests write one-row PNG files of different widths into temporary folders, so the
 * width found afterwards names the file that was read. The last test loads the icons from the
 * project's own resources folder instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "assets/icons.h"
#include "core/editor_state.h"
#include "core/file_entry.h"
#include "platform_common/image_test_support.h"

namespace fs = std::filesystem;
using imagetest::TempFolder;

namespace {

// A state whose icons are loaded exactly for the given ids; each icon's
// width is its id + 1, so a test can tell which one came back.
EditorState stateWithIcons(std::initializer_list<int> ids) {
    EditorState state;
    for (int id : ids) {
        state.icons[id].width = id + 1;
        state.icons[id].height = 1;
        // The pixel count matches width times height, and the + 1 keeps the icon with id 0 from
        // being empty.
        state.icons[id].argb.assign(id + 1, 0xFF000000u);
    }
    return state;
}

// The subtraction is only defined for a pointer into this state's own icons array, so pass the
// same state that iconForKind was given. Null becomes -1.
int iconId(const EditorState& state, const Icon* icon) {
    if (!icon) return -1;
    return static_cast<int>(icon - state.icons.data());
}

struct KindCase {
    int kind;
    int expected;  // an IconId, or -1 for none
};

// A failure is reported at the line below whichever call caused it, so the label and the kind are
// needed to find the case.
void expectKinds(const EditorState& state, std::initializer_list<KindCase> cases, const char* label) {
    for (const KindCase& c : cases) {
        EXPECT_EQ(iconId(state, iconForKind(state, c.kind)), c.expected) << label << ", kind " << c.kind;
    }
}

TEST(IconForKind, FirstLoadedIconOfEachRow) {
    const EditorState all = stateWithIcons({kIconCamera, kIconEntity, kIconLight, kIconFiles, kIconCode, kIconScene,
                                            kIconModel, kIconApplication});
    // The values 99 and -1 are no file kind and get the same icon as kFileOther. The camera,
    // entity and light icons are loaded too, but no kind may pick them.
    expectKinds(all,
                {{kFileFolder, kIconFiles}, {kFileScript, kIconCode}, {kFileModel, kIconModel},
                 {kFileScene, kIconScene}, {kFileBlueprint, kIconApplication}, {kFilePrefab, kIconModel},
                 {kFileImage, kIconApplication}, {kFileOther, kIconCode}, {99, kIconCode}, {-1, kIconCode}},
                "all loaded");

    const EditorState noModel = stateWithIcons({kIconFiles, kIconCode, kIconScene, kIconApplication});
    // Each kind has its own order of substitutes: without the model icon a model falls back to the
    // code icon, but a prefab to the application icon.
    expectKinds(noModel, {{kFileModel, kIconCode}, {kFilePrefab, kIconApplication}}, "obj.png missing");

    const EditorState onlyFiles = stateWithIcons({kIconFiles});
    // Blueprints and prefabs have no files icon among their substitutes, so they end with none
    // while the other kinds still get one.
    expectKinds(onlyFiles,
                {{kFileFolder, kIconFiles}, {kFileScript, kIconFiles}, {kFileModel, kIconFiles},
                 {kFileScene, kIconFiles}, {kFileBlueprint, -1}, {kFilePrefab, -1}, {kFileImage, kIconFiles},
                 {kFileOther, kIconFiles}},
                "only files.png");

    const EditorState onlyScene = stateWithIcons({kIconScene});
    expectKinds(onlyScene, {{kFileBlueprint, kIconScene}, {kFileScene, kIconScene}, {kFileFolder, -1}},
                "only scene.png");

    const EditorState none = stateWithIcons({kIconCamera, kIconEntity, kIconLight});
    // The loop relies on the kinds being consecutive numbers from kFileFolder to kFileOther.
    for (int kind = kFileFolder; kind <= kFileOther; ++kind) EXPECT_EQ(iconForKind(none, kind), nullptr);
}

// The scratch folder is separate from the searched ones, so nothing makePng puts there can be
// mistaken for an icon under test.
std::vector<uint8_t> pngOfWidth(const TempFolder& scratch, int width) {
    return imagetest::makePng(scratch, std::vector<uint32_t>(static_cast<size_t>(width), 0xFFE6AA50), width, 1);
}

// Each icon comes from the first folder whose assets/ holds its file; an
// unreadable file there is not replaced by a later folder's copy.
TEST(LoadIcons, FirstFolderWithTheFileWins) {
    TempFolder scratch, first, second;
    fs::create_directories(first.path / "assets");
    fs::create_directories(second.path / "assets");
    imagetest::writeBytes(first.file("assets/camera.png"), pngOfWidth(scratch, 3));
    imagetest::writeBytes(second.file("assets/camera.png"), pngOfWidth(scratch, 5));
    imagetest::writeBytes(second.file("assets/entity.png"), pngOfWidth(scratch, 7));
    // These four bytes are no PNG. The light icon must stay unloaded although the second folder
    // holds a good copy 9 pixels wide.
    imagetest::writeBytes(first.file("assets/light.png"), {'n', 'o', 'p', 'e'});
    imagetest::writeBytes(second.file("assets/light.png"), pngOfWidth(scratch, 9));
    fs::create_directories(first.path / "assets" / "files.png");  // a folder is not the file

    EditorState state;
    state.icons[kIconScene] = Icon{4, 1, {0, 0, 0, 0}};  // from before: reloading clears it
    // The list order is the search order, and a folder that does not exist is passed over without
    // ending the search.
    loadIconsFrom(state, {(first.path / "missing").string(), first.path.string(), second.path.string()});
    EXPECT_EQ(state.icons[kIconCamera].width, 3);
    EXPECT_EQ(state.icons[kIconEntity].width, 7);
    EXPECT_FALSE(state.icons[kIconLight].loaded());
    EXPECT_FALSE(state.icons[kIconFiles].loaded());
    EXPECT_FALSE(state.icons[kIconScene].loaded());

    DecodedImage window;
    EXPECT_FALSE(loadWindowIconFrom({first.path.string()}, window));
    imagetest::writeBytes(second.file("assets/ve.png"), pngOfWidth(scratch, 11));
    ASSERT_TRUE(loadWindowIconFrom({first.path.string(), second.path.string()}, window));
    EXPECT_EQ(window.width, 11);
}

// The icons the project ships: all eight load, 64x64, with transparent
// corners and something opaque in the middle.
TEST(LoadIcons, TheShippedIconsAreComplete) {
    EditorState state;
    loadIconsFrom(state, {std::string(VIZO_SOURCE_DIR) + "/resources"});
    for (int id = 0; id < kIconCount; ++id) {
        const Icon& icon = state.icons[id];
        // This has to stop the test, because front() and back() on an empty pixel vector are
        // undefined.
        ASSERT_TRUE(icon.loaded()) << iconFileName(id);
        EXPECT_EQ(icon.width, 64);
        EXPECT_EQ(icon.height, 64);
        // The top byte of a pixel is its alpha. The first and last pixels are two opposite
        // corners, and index 32 * 64 + 32 = 2080 is row 32, column 32.
        EXPECT_EQ(icon.argb.front() >> 24, 0u) << iconFileName(id);
        EXPECT_EQ(icon.argb.back() >> 24, 0u) << iconFileName(id);
        EXPECT_EQ(icon.argb[32 * 64 + 32] >> 24, 0xFFu) << iconFileName(id);
    }
    DecodedImage window;
    EXPECT_TRUE(loadWindowIconFrom({std::string(VIZO_SOURCE_DIR) + "/resources"}, window));
}

}  // namespace

/*
 * Checks how file names map to kinds and how the Files panel's entry list is built from a real
 * folder tree. The tests lay out files on disk, call refreshFiles on the fixture's state and
 * compare the resulting entries, covering order, parent folders, links and a root that cannot be
 * listed. The last test needs no files, because going up a folder is judged by the path strings
 * and the status line alone.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/file_entry.h"
#include "project/files_model.h"
#include "project_fixture.h"

namespace {

// Only the text after the last dot counts, in any letter case: "archive.tar.obj" is a model,
// "x.obj.bak" is not. A bare ".hpp" still counts as a script, although std::filesystem would
// report no extension for it, while "obj" without a dot is just a name.
TEST(FileKind, ByLowerCasedLastExtension) {
    const struct {
        const char* name;
        FileKind kind;
    } cases[] = {
        {"Player.cpp", kFileScript},  {"a.h", kFileScript},       {".hpp", kFileScript},
        {"cube.obj", kFileModel},     {"archive.tar.obj", kFileModel}, {"Main.scene", kFileScene},
        {"x.blueprint", kFileBlueprint}, {"tree.prefab", kFilePrefab}, {"A.PNG", kFileImage},
        {"b.jpg", kFileImage},        {"c.JPEG", kFileImage},     {"d.bmp", kFileImage},
        {"Makefile", kFileOther},     {"notes.txt", kFileOther},  {"obj", kFileOther},
        {"x.obj.bak", kFileOther},    {"trailing.", kFileOther},
    };
    for (const auto& c : cases) EXPECT_EQ(fileKindOf(c.name), c.kind) << c.name;
}

class FilesModel : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        state.projectFolder = path("p");
        state.filesRoot = path("p/Files");
        state.filesFolder = state.filesRoot;
    }
    // Cuts the root's length off the front without checking that the path starts with it. The root
    // itself gives "", which is how the table below writes the folder of a top-level entry.
    std::string rel(const std::string& full) const { return full.substr(state.filesRoot.size()); }
};

// Byte order puts capitals before small letters, so "Scenes" comes ahead of "a.prefab". A folder's
// contents follow it directly, and files and folders are sorted together: "deep" and its scene
// precede "inner.png". The test makes no Scenes, imported or scripts folder, yet refreshing must
// list all three.
TEST_F(FilesModel, RefreshListsDepthFirstInByteOrder) {
    makeFile("p/Files/b.txt");
    makeFile("p/Files/B.cpp");
    makeFile("p/Files/x.obj/inner.png");  // a folder named like a model
    makeFile("p/Files/x.obj/deep/z.scene");
    makeFile("p/Files/a.prefab");
    // Far outside the ten entries expected, so clamping or resetting the selection would show.
    state.selectedFileEntry = 42;
    refreshFiles(state);

    const struct {
        const char* path;
        const char* folder;
        int kind;
    } expected[] = {
        {"/B.cpp", "", kFileScript},
        {"/Scenes", "", kFileFolder},
        {"/a.prefab", "", kFilePrefab},
        {"/b.txt", "", kFileOther},
        {"/imported", "", kFileFolder},
        {"/scripts", "", kFileFolder},
        {"/x.obj", "", kFileFolder},
        {"/x.obj/deep", "/x.obj", kFileFolder},
        {"/x.obj/deep/z.scene", "/x.obj/deep", kFileScene},
        {"/x.obj/inner.png", "/x.obj", kFileImage},
    };
    ASSERT_EQ(state.fileEntries.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const FileEntry& e = state.fileEntries[i];
        EXPECT_EQ(rel(e.path), expected[i].path) << i;
        EXPECT_EQ(rel(e.folder), expected[i].folder) << i;
        EXPECT_EQ(e.kind, expected[i].kind) << i;
        EXPECT_EQ(e.name, std::filesystem::path(e.path).filename().string()) << i;
    }
    // Entries directly under the root carry the root exactly as it was listed.
    EXPECT_EQ(state.fileEntries[0].folder, state.filesRoot);
    EXPECT_EQ(state.selectedFileEntry, 42);  // refresh leaves the selection alone

    refreshFiles(state);
    EXPECT_EQ(state.fileEntries.size(), std::size(expected));  // rebuilt, not appended
}

TEST_F(FilesModel, LinkedFoldersAreListedButNotEntered) {
    makeFile("p/Files/real/a.txt");
    namespace fs = std::filesystem;
    fs::create_directory_symlink(path("p/Files"), path("p/Files/real/loop"));  // a loop back to the root
    fs::create_directory_symlink(path("p/Files/real"), path("p/Files/toReal"));
    refreshFiles(state);

    // If toReal were entered, a.txt would be counted a second time, and entering loop would lead
    // back to the root again.
    int loopCount = 0, toRealCount = 0, aCount = 0;
    for (const FileEntry& e : state.fileEntries) {
        if (e.name == "loop" || e.name == "toReal") {
            EXPECT_EQ(e.kind, kFileFolder) << e.name;
        }
        loopCount += e.name == "loop";
        toRealCount += e.name == "toReal";
        aCount += e.name == "a.txt";
        // The slash at the end matters: the link's own path ends in "/loop" and is allowed, a path
        // below it is not.
        EXPECT_EQ(e.path.find("/loop/"), std::string::npos) << e.path;
        EXPECT_EQ(e.path.find("/toReal/"), std::string::npos) << e.path;
    }
    EXPECT_EQ(loopCount, 1);
    EXPECT_EQ(toRealCount, 1);
    EXPECT_EQ(aCount, 1);
}

TEST_F(FilesModel, UnreadableRootGivesNoEntries) {
    // A files root that is a file cannot be created as a folder nor listed.
    makeFile("p/Files");
    refreshFiles(state);
    EXPECT_TRUE(state.fileEntries.empty());
}

TEST_F(FilesModel, GoToParentFolder) {
    const std::string r = state.filesRoot;
    const struct {
        std::string from;
        std::string to;
        const char* status;
    } cases[] = {
        {r, r, "Jsi v hlavni slozce Files."},
        {r + "/a/b", r + "/a", "Files: zpet do nadrazene slozky."},
        {r + "/a", r, "Files: zpet do nadrazene slozky."},
        {path("elsewhere/deep"), r, "Files: zpet do nadrazene slozky."},  // outside the root
        {r + "x/y", r, "Files: zpet do nadrazene slozky."},              // a prefix is not inside
        {"Files", r, "Files: zpet do nadrazene slozky."},                 // no parent at all
    };
    // The selection is cleared only when the folder really changes, so at the root it stays 3. For
    // "Filesx/y" a plain text prefix test would wrongly stop at "Filesx" instead of returning to
    // the root.
    for (const auto& c : cases) {
        state.filesFolder = c.from;
        state.selectedFileEntry = 3;
        goToParentFolder(state);
        EXPECT_EQ(state.filesFolder, c.to) << c.from;
        EXPECT_EQ(state.statusLine, c.status) << c.from;
        EXPECT_EQ(state.selectedFileEntry, c.from == r ? 3 : -1) << c.from;
    }
}

}  // namespace

#include "project/file_operations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/paths.h"
#include "platform/platform.h"
#include "project/files_model.h"
#include "scene/play_snapshot.h"
#include "project_fixture.h"

namespace {

namespace fs = std::filesystem;

// A project at p/ and a trash inside the test's folder (on the project's
// file system). The desktop reads XDG_DATA_HOME once per process, so the
// trash is looked up where it really is, the names sent there carry the
// test's own tag, and whatever a test trashed is removed from there again.
class FileOperations : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        const char* old = std::getenv("XDG_DATA_HOME");
        hadDataHome = old != nullptr;
        if (old) oldDataHome = old;
        setenv("XDG_DATA_HOME", path("data").c_str(), 1);
        // An earlier test of this process may have had GLib read a data
        // folder that is gone by now: it is made again, and removed after.
        const fs::path data = fs::path(platformTrashFilesFolder()).parent_path().parent_path();
        if (!data.empty() && !fs::exists(data)) {
            fs::create_directories(data);
            madeDataFolder = data;
        }
        state.projectFolder = path("p");
        state.filesRoot = path("p/Files");
        state.filesFolder = state.filesRoot;
        state.currentScenePath = path("p/Files/Scenes/Main.scene");
        makeFolder("p/Files/Scenes");
    }
    void TearDown() override {
        std::error_code ec;
        for (const std::string& name : trashedNames) {
            fs::remove_all(trashed(name), ec);
            fs::remove(fs::path(platformTrashFilesFolder()).parent_path() / "info" / (name + ".trashinfo"), ec);
        }
        if (!madeDataFolder.empty()) fs::remove_all(madeDataFolder, ec);
        if (hadDataHome) setenv("XDG_DATA_HOME", oldDataHome.c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
        ProjectTest::TearDown();
    }
    void refresh() { refreshFiles(state); }
    int entryNamed(const std::string& name) const {
        for (size_t i = 0; i < state.fileEntries.size(); ++i)
            if (state.fileEntries[i].name == name) return int(i);
        return -1;
    }
    std::string trashed(const std::string& name) const { return platformTrashFilesFolder() + "/" + name; }
    // A name unique to this test, to be trashed.
    std::string toTrash(const std::string& name) {
        const std::string tagged = stemOf(name) + "-" + fileNameOf(root) + extensionOf(name);
        trashedNames.push_back(tagged);
        return tagged;
    }
    std::vector<std::string> trashedNames;
    fs::path madeDataFolder;

    bool hadDataHome = false;
    std::string oldDataHome;
};

TEST(NumberedName, AtLeastTwoDigits) {
    const struct {
        int number;
        const char* expected;
    } cases[] = {{0, "Script_00.cpp"}, {7, "Script_07.cpp"}, {10, "Script_10.cpp"}, {123, "Script_123.cpp"}};
    for (const auto& c : cases) EXPECT_EQ(numberedName("Script_", c.number, ".cpp"), c.expected);
}

// The number counts the whole model, not the shown folder, and each creation
// counts the entry of the one before.
TEST_F(FileOperations, CreationsAreNumberedByTheWholeModel) {
    for (int i = 0; i < 6; ++i) makeFile("p/Files/Scenes/s" + std::to_string(i) + ".scene");
    refresh();  // Scenes, imported, scripts and the six scenes below Scenes
    ASSERT_EQ(state.fileEntries.size(), 9u);
    makeFolder("p/Files/empty");
    state.filesFolder = path("p/Files/empty");
    createScriptFile(state);
    createScriptFile(state);
    createFolderEntry(state);
    EXPECT_EQ(readBytes(path("p/Files/empty/Script_09.cpp")), "// VizoRurovo script\n\nvoid Update() {\n}\n");
    EXPECT_TRUE(fs::exists(path("p/Files/empty/Script_10.cpp")));
    EXPECT_TRUE(fs::is_directory(path("p/Files/empty/NewFolder_11")));
    EXPECT_EQ(state.fileEntries.back().folder, path("p/Files/empty"));
    EXPECT_EQ(state.fileEntries.back().kind, kFileFolder);
    EXPECT_EQ(state.selectedFileEntry, -1);  // scripts and folders leave the selection
}

// A file that already has the generated name is left as it was; the next
// free number is taken instead, for every kind of creation.
TEST_F(FileOperations, CreateNeverReplacesAFile) {
    const struct {
        void (*create)(EditorState&);
        const char* pattern;  // % stands for the number
    } cases[] = {
        {createScriptFile, "Script_%.cpp"},
        {createSceneFile, "Scene_%.scene"},
        {createBlueprintFile, "Blueprint_%.blueprint"},
        {createFolderEntry, "NewFolder_%"},
    };
    for (const auto& c : cases) {
        refresh();
        const int n = int(state.fileEntries.size());
        auto named = [](const char* pattern, int number) {
            std::string s = pattern;
            const size_t at = s.find('%');
            return numberedName(s.substr(0, at).c_str(), number, s.substr(at + 1).c_str());
        };
        const std::string taken = named(c.pattern, n);
        const std::string next = named(c.pattern, n + 1);
        makeFile("p/Files/" + taken, "mine");
        c.create(state);
        EXPECT_EQ(readBytes(path("p/Files/" + taken)), "mine") << taken;
        EXPECT_TRUE(fs::exists(path("p/Files/" + next))) << next;
        EXPECT_EQ(state.fileEntries.back().name, next);
    }
}

TEST_F(FileOperations, PrefabTakesTheObjectsNameAndNeverReplaces) {
    SceneObject cube;
    cube.name = "Cr:ate";
    state.objects.push_back(cube);
    state.selectedObject = 0;
    refresh();
    makeFile("p/Files/Cr_ate.prefab", "mine");
    const int n = int(state.fileEntries.size());
    createPrefabFromSelection(state);
    EXPECT_EQ(readBytes(path("p/Files/Cr_ate.prefab")), "mine");
    const std::string numbered = numberedName("Cr_ate_", n, ".prefab");
    EXPECT_TRUE(fs::exists(path("p/Files/" + numbered)));
    EXPECT_EQ(state.statusLine, "Prefab vytvoren z vybraneho objektu: " + numbered);
    EXPECT_EQ(state.selectedFileEntry, int(state.fileEntries.size()) - 1);

    state.selectedObject = 5;
    createPrefabFromSelection(state);
    EXPECT_EQ(state.statusLine, "Prefab: nejdriv vyber objekt ve scene nebo Hierarchy.");
}

TEST_F(FileOperations, RenameKeepsTheExtensionAndRefusesATakenName) {
    makeFile("p/Files/Player.cpp", "player");
    makeFile("p/Files/Enemy.cpp", "enemy");
    refresh();
    const int player = entryNamed("Player.cpp");
    EXPECT_FALSE(commitFileRename(state, player, "Enemy"));
    EXPECT_EQ(readBytes(path("p/Files/Player.cpp")), "player");
    EXPECT_EQ(readBytes(path("p/Files/Enemy.cpp")), "enemy");
    EXPECT_EQ(state.fileEntries[size_t(player)].name, "Player.cpp");

    EXPECT_TRUE(commitFileRename(state, player, "Hero"));
    EXPECT_EQ(readBytes(path("p/Files/Hero.cpp")), "player");
    EXPECT_FALSE(fs::exists(path("p/Files/Player.cpp")));
    EXPECT_EQ(state.fileEntries[size_t(player)].path, path("p/Files/Hero.cpp"));
    EXPECT_EQ(state.selectedFileEntry, player);
    EXPECT_EQ(state.statusLine, "Polozka projektu byla prejmenovana.");

    // A new extension gives the entry its new kind.
    EXPECT_TRUE(commitFileRename(state, player, "hero.obj"));
    EXPECT_EQ(state.fileEntries[size_t(player)].kind, kFileModel);
}

// Separators in a typed name become '_', so no rename leaves its folder.
TEST_F(FileOperations, RenameStaysInItsFolder) {
    makeFile("p/Files/a.txt", "a");
    refresh();
    const int a = entryNamed("a.txt");
    EXPECT_TRUE(commitFileRename(state, a, "../../outside.txt"));
    EXPECT_EQ(state.fileEntries[size_t(a)].name, ".._.._outside.txt");
    EXPECT_TRUE(fs::exists(path("p/Files/.._.._outside.txt")));
    EXPECT_FALSE(fs::exists(path("outside.txt")));
    EXPECT_FALSE(commitFileRename(state, a, ".."));
}

TEST_F(FileOperations, RenamedFolderCarriesItsEntriesAndPaths) {
    makeFile("p/Files/Art/stone.png");
    makeFile("p/Files/Art/Levels/One.scene");
    refresh();
    state.filesFolder = path("p/Files/Art/Levels");
    state.currentScenePath = path("p/Files/Art/Levels/One.scene");
    state.meshSources = {"", path("p/Files/Art/rock.obj")};
    SceneObject object;
    object.texturePath = path("p/Files/Art/stone.png");
    state.objects.push_back(object);
    Texture texture;
    texture.sourcePath = fullPath(path("p/Files/Art/stone.png"));
    state.textures.push_back(texture);

    ASSERT_TRUE(commitFileRename(state, entryNamed("Art"), "Assets"));
    EXPECT_TRUE(fs::exists(path("p/Files/Assets/Levels/One.scene")));
    EXPECT_EQ(state.filesFolder, path("p/Files/Assets/Levels"));
    EXPECT_EQ(state.currentScenePath, path("p/Files/Assets/Levels/One.scene"));
    EXPECT_EQ(state.meshSources[1], path("p/Files/Assets/rock.obj"));
    EXPECT_EQ(state.objects[0].texturePath, path("p/Files/Assets/stone.png"));
    EXPECT_EQ(state.textures[0].sourcePath, fullPath(path("p/Files/Assets/stone.png")));
    const FileEntry& one = state.fileEntries[size_t(entryNamed("One.scene"))];
    EXPECT_EQ(one.folder, path("p/Files/Assets/Levels"));
    EXPECT_EQ(one.path, path("p/Files/Assets/Levels/One.scene"));
}

TEST_F(FileOperations, DuplicateCopiesOnceAndNeverReplaces) {
    makeFile("p/Files/Player.cpp", "player");
    makeFile("p/Files/Assets/inside.txt");
    refresh();
    duplicateFileEntry(state, entryNamed("Player.cpp"));
    duplicateFileEntry(state, entryNamed("Assets"));
    EXPECT_EQ(readBytes(path("p/Files/Player_Copy.cpp")), "player");
    EXPECT_TRUE(fs::is_directory(path("p/Files/Assets_Copy")));
    EXPECT_TRUE(fs::is_empty(path("p/Files/Assets_Copy")));  // a folder's contents are not copied

    const size_t count = state.fileEntries.size();
    makeFile("p/Files/Player.cpp", "changed");
    duplicateFileEntry(state, entryNamed("Player.cpp"));
    EXPECT_EQ(readBytes(path("p/Files/Player_Copy.cpp")), "player");
    EXPECT_EQ(state.fileEntries.size(), count);
}

TEST_F(FileOperations, DeleteMovesToTheTrash) {
    const std::string file = toTrash("a.txt"), empty = toTrash("empty");
    makeFile("p/Files/" + file, "a");
    makeFile("p/Files/full/keep.txt", "kept");
    makeFolder("p/Files/" + empty);
    refresh();
    const size_t count = state.fileEntries.size();
    deleteFileEntry(state, entryNamed(file));
    deleteFileEntry(state, entryNamed(empty));
    deleteFileEntry(state, entryNamed("full"));
    EXPECT_EQ(readBytes(trashed(file)), "a");
    EXPECT_TRUE(fs::is_directory(trashed(empty)));
    // A folder with something in it stays on disk, as do its files.
    EXPECT_EQ(readBytes(path("p/Files/full/keep.txt")), "kept");
    EXPECT_FALSE(fs::exists(path("p/Files/" + file)));
    EXPECT_EQ(state.fileEntries.size(), count - 3);
    EXPECT_EQ(state.statusLine, "Polozka projektu byla odstranena z panelu.");
}

TEST_F(FileOperations, DeletingTheSelectedLastEntrySelectsTheOneBefore) {
    makeFile("p/Files/z.txt");
    refresh();
    const int last = int(state.fileEntries.size()) - 1;
    state.selectedFileEntry = last;
    deleteFileEntry(state, last);
    EXPECT_EQ(state.selectedFileEntry, last - 1);
    deleteFileEntry(state, 99);  // outside the list: nothing
    EXPECT_EQ(int(state.fileEntries.size()), last);
}

// A link inside the project that leads out of it: nothing is created,
// trashed or renamed on the far side.
TEST_F(FileOperations, NothingHappensThroughALinkOutOfTheProject) {
    const std::string theirsName = toTrash("theirs.txt");
    makeFile("outside/" + theirsName, "theirs");
    fs::create_directory_symlink(path("outside"), path("p/Files/away"));
    refresh();
    state.filesFolder = path("p/Files/away");
    createScriptFile(state);
    createFolderEntry(state);
    createSceneFile(state);
    EXPECT_EQ(std::distance(fs::directory_iterator(path("outside")), fs::directory_iterator()), 1);

    state.fileEntries.push_back(
        FileEntry{theirsName, path("p/Files/away/" + theirsName), path("p/Files/away"), kFileOther});
    const int theirs = int(state.fileEntries.size()) - 1;
    EXPECT_FALSE(commitFileRename(state, theirs, "mine"));
    deleteFileEntry(state, theirs);
    EXPECT_EQ(readBytes(path("outside/" + theirsName)), "theirs");
    EXPECT_FALSE(fs::exists(trashed(theirsName)));
}

TEST_F(FileOperations, ImportReplacingTrashesTheOldFile) {
    const std::string notes = toTrash("notes.txt");
    makeFile("drop1/" + notes, "first");
    makeFile("drop2/" + notes, "second");
    makeFile("drop2/cube.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    makeFolder("drop2/folder");
    refresh();
    importDroppedFiles(state, {path("drop1/" + notes)});
    const size_t afterFirst = state.fileEntries.size();
    importDroppedFiles(state, {path("drop2/" + notes), path("drop2/cube.obj"), path("drop2/folder")});
    EXPECT_EQ(readBytes(path("p/Files/" + notes)), "second");
    EXPECT_EQ(readBytes(trashed(notes)), "first");
    EXPECT_EQ(readBytes(path("drop2/" + notes)), "second");  // the dropped file stays where it was
    // notes.txt keeps its entry; the model and the folder's name are added.
    EXPECT_EQ(state.fileEntries.size(), afterFirst + 2);
    EXPECT_FALSE(fs::exists(path("p/Files/folder")));
    ASSERT_EQ(state.objects.size(), 1u);
    EXPECT_EQ(state.objects[0].name, "cube");
    EXPECT_EQ(state.selectedFileEntry, int(state.fileEntries.size()) - 1);
    EXPECT_EQ(state.statusLine, "Importovano 3 souboru do aktualni slozky.");
}

}  // namespace

namespace {

// A scene opened while a game runs: the game ends first, so Yes saves the
// scene as it was edited, and the game's moves never reach a file.
TEST_F(FileOperations, OpeningASceneEndsTheGameBeforeSaving) {
    makeFile("p/Files/Other.scene", "\xEF\xBB\xBFVIZORUROVO_SCENE\t1\r\n");
    refresh();
    SceneObject player;
    player.name = "Player";
    state.objects.push_back(player);
    state.selectedObject = 0;
    takePlaySnapshot(state);
    state.playMode = true;
    state.objects[0].name = "MovedByTheGame";
    headlessQueueBoxAnswer(BoxAnswer::Yes);
    openFileEntry(state, entryNamed("Other.scene"));
    EXPECT_FALSE(state.playMode);
    EXPECT_EQ(state.currentScenePath, path("p/Files/Other.scene"));
    const std::string saved = readBytes(path("p/Files/Scenes/Main.scene"));
    EXPECT_NE(saved.find("Player"), std::string::npos);
    EXPECT_EQ(saved.find("MovedByTheGame"), std::string::npos);
}

// The answers to the save question, each way.
TEST_F(FileOperations, TheSaveQuestionDecides) {
    makeFile("p/Files/Other.scene", "\xEF\xBB\xBFVIZORUROVO_SCENE\t1\r\n");
    refresh();
    const struct {
        BoxAnswer answer;
        bool opened;
        bool saved;
        const char* status;
    } cases[] = {
        {BoxAnswer::Cancel, false, false, "Otevreni sceny zruseno."},
        {BoxAnswer::No, true, false, "Otevrena scena: Other.scene"},
        {BoxAnswer::Yes, true, true, "Otevrena scena: Other.scene"},
    };
    for (const auto& c : cases) {
        std::error_code ec;
        fs::remove(path("p/Files/Scenes/Main.scene"), ec);
        state.currentScenePath = path("p/Files/Scenes/Main.scene");
        state.objects.assign(1, SceneObject{});
        state.objects[0].name = "Edited";
        headlessQueueBoxAnswer(c.answer);
        openFileEntry(state, entryNamed("Other.scene"));
        EXPECT_EQ(state.statusLine, c.status);
        EXPECT_EQ(state.currentScenePath == path("p/Files/Other.scene"), c.opened);
        EXPECT_EQ(fs::exists(path("p/Files/Scenes/Main.scene")), c.saved);
    }
    // The current scene again: no question, read again from disk.
    state.objects.clear();
    openFileEntry(state, entryNamed("Other.scene"));
    EXPECT_EQ(state.statusLine, "Otevrena scena: Other.scene");
    EXPECT_FALSE(state.objects.empty());
}

}  // namespace

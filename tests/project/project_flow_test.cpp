/*
 * Follows a project through opening, saving, saving under a new folder and copying its Files tree.
 * Most tests first put a project on disk with the fixture, then call one operation and check the
 * status line, the paths in the state and the files. Opening replaces the editor's state and
 * reroots its paths; saving writes the scene before project.vorn, so the message can tell which
 * part failed. Saving as a new project copies the tree and then moves the state over to the copy,
 * leaving the old folder as it was. Play mode blocks both kinds of save unless the game runtime
 * flag is set, which is tested for the plain save.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/paths.h"
#include "core/project_io.h"
#include "core/text_file.h"
#include "platform/headless/headless_control.h"
#include "platform/platform.h"
#include "project/files_model.h"
#include "project/project.h"
#include "project/project_create.h"
#include "project_fixture.h"
#include "scene/scene_file.h"
#include "scene/templates.h"

namespace fs = std::filesystem;

namespace {

class ProjectFlow : public ProjectTest {};

// An empty path, a folder without project marks and a missing folder are all turned down before
// the state changes. The recent list file must not appear either, so a refused folder is not
// remembered.
TEST_F(ProjectFlow, OpenRefusesWhatIsNotAProject) {
    makeFolder("plain");
    state.projectFolder = "before";
    for (const std::string& folder : {std::string(), path("plain"), path("missing")}) {
        EXPECT_FALSE(openProject(state, folder));
        EXPECT_EQ(state.statusLine, kNotAProjectMessage);
        EXPECT_EQ(state.projectFolder, "before");
    }
    EXPECT_FALSE(pathExists(recentFile()));
}

TEST_F(ProjectFlow, OpenResetsTheEditorAndRerootsThePaths) {
    const std::string folder = makeSavedProject("p");
    // These fields are given values that a fresh editor would not have, so each check below can
    // fail if openProject forgets to reset one.
    state.playMode = true;
    state.gameRuntime = true;
    state.projectHubShown = true;
    state.editorMode = kModeBlueprint;
    state.blueprintPath = "x.blueprint";
    state.blueprintNodes.resize(3);
    state.blueprintDirty = true;
    state.undoStack.resize(2);
    state.undoLabels.resize(2);
    state.undoSelections.resize(2);
    state.selectedFileEntry = 4;
    state.gizmoDragging = true;
    state.componentSearchOpen = true;

    // A spelling with "." and a trailing separator opens the same folder.
    ASSERT_TRUE(openProject(state, folder + "/./"));
    EXPECT_EQ(state.projectFolder, folder);
    EXPECT_EQ(state.filesRoot, folder + "/Files");
    EXPECT_EQ(state.filesFolder, state.filesRoot);
    EXPECT_EQ(state.currentScenePath, folder + "/Files/Scenes/Main.scene");
    EXPECT_EQ(state.statusLine, "Projekt otevren: " + folder);
    EXPECT_EQ(platformWindowTitle(), "VizoRurovo - p");
    EXPECT_EQ(state.objects.size(), 6u);
    EXPECT_FALSE(state.playMode || state.gameRuntime || state.projectHubShown || state.blueprintDirty);
    EXPECT_EQ(state.editorMode, kModeScene);
    EXPECT_TRUE(state.blueprintPath.empty() && state.blueprintNodes.empty());
    EXPECT_TRUE(state.undoStack.empty() && state.undoLabels.empty() && state.undoSelections.empty());
    EXPECT_EQ(state.selectedFileEntry, -1);
    EXPECT_FALSE(state.gizmoDragging || state.componentSearchOpen);
    // The project's folders exist and the Files model lists them.
    for (const char* sub : {"imported", "scripts", "Scenes"}) EXPECT_TRUE(isDirectory(folder + "/Files/" + sub));
    // Entries are combined with "or" because the script may stand anywhere in the list, next to
    // folders and other files.
    bool listedScript = false;
    for (const FileEntry& e : state.fileEntries) listedScript |= e.name == "Player.cpp";
    EXPECT_TRUE(listedScript);
    // Remembered and saved.
    ASSERT_EQ(state.recentProjects.size(), 1u);
    EXPECT_EQ(state.recentProjects[0].folder, folder);
    std::vector<std::string> lines;
    ASSERT_TRUE(readTextFileLines(recentFile(), lines));
    EXPECT_EQ(lines, std::vector<std::string>{folder});
}

// With a Files folder but no project.vorn, the Basic template is shown and written as Main.scene.
// The second open finds a file there and has to leave its bytes alone, even though "mine" is not a
// valid scene.
TEST_F(ProjectFlow, OpenWithoutProjectFileWritesTheDefaultSceneOnce) {
    const std::string folder = makeProject("onlyFiles");
    ASSERT_TRUE(openProject(state, folder, false));
    EXPECT_EQ(state.statusLine, "Projekt otevren, ale project.vorn nebyl nalezen. Vytvorena vychozi scena.");
    EXPECT_EQ(state.currentScenePath, folder + "/Files/Scenes/Main.scene");
    EXPECT_EQ(state.objects.size(), 6u);
    EXPECT_EQ(state.selectedObject, 2);
    const std::string written = readBytes(state.currentScenePath);
    EXPECT_EQ(written.rfind("\xEF\xBB\xBFVIZORUROVO_SCENE\t1\r\n", 0), 0u);

    // Opening again never replaces the user's scene.
    makeFile("onlyFiles/Files/Scenes/Main.scene", "mine");
    ASSERT_TRUE(openProject(state, folder, false));
    EXPECT_EQ(readBytes(state.currentScenePath), "mine");
}

TEST_F(ProjectFlow, OpenWithoutProjectFileShowsAnExistingMainScene) {
    const std::string folder = makeProject("onlyFiles");
    resetToTemplate(state, SceneTemplate::Empty);
    ASSERT_TRUE(writeSceneFile(state, folder + "/Files/Scenes/Main.scene", kAnyFolder));
    const std::string before = readBytes(folder + "/Files/Scenes/Main.scene");
    // Dropping the state here matters: the two template objects used to write the scene would
    // otherwise still be in memory, and the count after opening would prove nothing.
    state = EditorState();
    ASSERT_TRUE(openProject(state, folder, false));
    // Its two objects are shown, so a save keeps them instead of the template's six.
    EXPECT_EQ(state.objects.size(), 2u);
    saveProject(state);
    // Equal bytes after loading and saving show that the round trip neither loses nor reorders
    // anything for this scene.
    EXPECT_EQ(readBytes(folder + "/Files/Scenes/Main.scene"), before);
}

// An empty string means the dialog was cancelled and gets its own message, different from the one
// for a folder that is no project. Picking the Files folder opens the project above it.
TEST_F(ProjectFlow, OpenPickedFolder) {
    const std::string folder = makeSavedProject("p");
    makeFolder("plain");
    const struct {
        std::string picked;
        const char* status;
        bool opens;
    } cases[] = {
        {"", "Otevreni projektu zruseno.", false},
        {path("plain"), kNotAProjectMessage, false},
        {folder + "/Files", "Projekt otevren: ", true},
        {folder, "Projekt otevren: ", true},
    };
    for (const auto& c : cases) {
        // A fresh state for each case; otherwise a project opened by one case would still be in
        // projectFolder when the next is checked.
        state = EditorState();
        openPickedFolder(state, c.picked, false);
        EXPECT_EQ(state.statusLine.rfind(c.status, 0), 0u) << c.picked << ": " << state.statusLine;
        EXPECT_EQ(state.projectFolder == folder, c.opens) << c.picked;
    }
}

// Walks one open project through each outcome in turn. The steps build on each other, so a path or
// folder broken for one check has to be mended before the next.
TEST_F(ProjectFlow, SaveReportsWhichPartFailed) {
    const std::string folder = makeSavedProject("p");
    ASSERT_TRUE(openProject(state, folder, false));

    saveProject(state);
    EXPECT_EQ(state.statusLine, "Ctrl+S: projekt ulozen: " + folder);

    state.currentScenePath.clear();  // an empty scene path saves to the default one
    fs::remove(folder + "/Files/Scenes/Main.scene");
    saveProject(state);
    EXPECT_EQ(state.currentScenePath, folder + "/Files/Scenes/Main.scene");
    EXPECT_TRUE(pathExists(state.currentScenePath));

    // A regular file in the place of the parent folder makes the scene write fail, and then the
    // general failure message is expected instead of the one about project.vorn.
    makeFile("blocker");
    state.currentScenePath = path("blocker/x.scene");
    saveProject(state);
    EXPECT_EQ(state.statusLine, "Projekt se nepodarilo ulozit.");

    // A folder in project.vorn's place cannot be replaced by the file.
    state.currentScenePath = folder + "/Files/Scenes/Main.scene";
    fs::remove(folder + "/project.vorn");
    fs::create_directory(folder + "/project.vorn");
    saveProject(state);
    EXPECT_EQ(state.statusLine, "Scena ulozena, ale project.vorn se nepodarilo ulozit.");
    fs::remove(folder + "/project.vorn");
    saveProject(state);
    EXPECT_EQ(state.statusLine, "Ctrl+S: projekt ulozen: " + folder);

    state.playMode = true;
    const std::string before = readBytes(folder + "/project.vorn");
    // Removing an object makes the state differ from the file, so unchanged bytes after the
    // refusal show that nothing was written.
    state.objects.pop_back();
    saveProject(state);
    EXPECT_EQ(state.statusLine, kPlayModeSaveRefusal);
    EXPECT_EQ(readBytes(folder + "/project.vorn"), before);
    state.gameRuntime = true;  // the runtime saves its own way
    saveProject(state);
    EXPECT_EQ(state.statusLine, "Ctrl+S: projekt ulozen: " + folder);
}

// Every path that lies under the old project swaps that prefix for the new one:
// old/Game/Files/textures/wood.png becomes parent/Game_01/Files/textures/wood.png. Paths elsewhere
// are kept, since the copy does not contain their targets.
TEST_F(ProjectFlow, SaveAsCopiesRebasesAndKeepsTheOldProject) {
    const std::string oldFolder = makeSavedProject("old/Game");
    makeFolder("parent/Game");  // the name is taken: the copy becomes Game_01
    ASSERT_TRUE(openProject(state, oldFolder, false));
    const std::string oldProjectFile = readBytes(oldFolder + "/project.vorn");
    state.filesFolder = oldFolder + "/Files/textures";
    state.objects[2].texturePath = oldFolder + "/Files/textures/wood.png";
    // The prefab and mesh files named here are not on disk. Rebasing works on the path text alone
    // and does not depend on the file having been copied.
    state.objects[3].sourcePrefabPath = oldFolder + "/Files/a.prefab";
    state.objects[3].collectPrefabPath = oldFolder + "/Files/b.prefab";
    state.objects[4].spawnerPrefabPath = path("outside/c.prefab");
    // Mesh sources and loaded textures hold paths of their own, apart from those in the objects.
    // If one of these lists were missed, the new project would go on pointing into the old folder.
    state.meshSources.push_back(oldFolder + "/Files/cube.obj");
    Texture texture;
    texture.sourcePath = oldFolder + "/Files/textures/wood.png";
    state.textures.push_back(texture);

    saveProjectAsInto(state, path("parent"));
    const std::string newFolder = path("parent/Game_01");
    EXPECT_EQ(state.statusLine, "Projekt ulozen do: " + newFolder);
    EXPECT_EQ(platformWindowTitle(), "VizoRurovo - Game_01");
    EXPECT_EQ(state.projectFolder, newFolder);
    EXPECT_EQ(state.filesRoot, newFolder + "/Files");
    EXPECT_EQ(state.filesFolder, newFolder + "/Files/textures");
    EXPECT_EQ(state.currentScenePath, newFolder + "/Files/Scenes/Main.scene");
    EXPECT_EQ(state.objects[2].texturePath, newFolder + "/Files/textures/wood.png");
    EXPECT_EQ(state.objects[3].sourcePrefabPath, newFolder + "/Files/a.prefab");
    EXPECT_EQ(state.objects[3].collectPrefabPath, newFolder + "/Files/b.prefab");
    EXPECT_EQ(state.objects[4].spawnerPrefabPath, path("outside/c.prefab"));  // outside stays
    EXPECT_EQ(state.meshSources.back(), newFolder + "/Files/cube.obj");
    EXPECT_EQ(state.textures.back().sourcePath, newFolder + "/Files/textures/wood.png");
    // Both the path and the parent folder of each entry are checked, because an entry with only
    // one of them updated would mix the two projects.
    for (const FileEntry& e : state.fileEntries) {
        EXPECT_TRUE(isWithinFolder(e.path, newFolder + "/Files")) << e.path;
        EXPECT_TRUE(isWithinFolder(e.folder, newFolder + "/Files")) << e.folder;
    }
    // The tree was copied byte for byte, the project file written.
    EXPECT_EQ(readBytes(newFolder + "/Files/textures/wood.png"), "png bytes");
    EXPECT_EQ(readBytes(newFolder + "/Files/scripts/Player.cpp"), "void Update() {}\n");
    EXPECT_TRUE(isDirectory(newFolder + "/Files/imported"));
    EXPECT_EQ(readBytes(newFolder + "/Files/Scenes/Main.scene"), readBytes(oldFolder + "/Files/Scenes/Main.scene"));
    EXPECT_TRUE(pathExists(newFolder + "/project.vorn"));
    // The old project keeps its content and the taken folder was not touched.
    EXPECT_EQ(readBytes(oldFolder + "/project.vorn"), oldProjectFile);
    EXPECT_EQ(readBytes(oldFolder + "/Files/textures/wood.png"), "png bytes");
    EXPECT_TRUE(fs::is_empty(path("parent/Game")));
    ASSERT_FALSE(state.recentProjects.empty());
    EXPECT_EQ(state.recentProjects[0].folder, newFolder);
}

// The same chain of names as for a new project: Game, Game_01 to Game_99, then Game_New. Once all
// are taken the save stops, the old project stays open and the script in Game_New keeps its bytes.
TEST_F(ProjectFlow, SaveAsNeverWritesIntoAFolderThatExists) {
    const std::string oldFolder = makeSavedProject("old/Game");
    ASSERT_TRUE(openProject(state, oldFolder, false));
    makeFolder("parent/Game");
    for (int n = 1; n <= 99; ++n) makeFolder("parent/Game_" + std::string(n < 10 ? "0" : "") + std::to_string(n));
    makeFile("parent/Game_New/Files/scripts/Player.cpp", "theirs");

    saveProjectAsInto(state, path("parent"));
    EXPECT_EQ(state.statusLine, kTargetExistsMessage);
    EXPECT_EQ(state.projectFolder, oldFolder);
    EXPECT_EQ(readBytes(path("parent/Game_New/Files/scripts/Player.cpp")), "theirs");
    EXPECT_FALSE(pathExists(path("parent/Game_New/project.vorn")));
}

// The new folder is named after the old one, with characters such as : and ? each turned into an
// underscore, so a:b? gives a_b_. A name that is blank, a single dot or empty falls back to
// VizoRurovoProject.
TEST_F(ProjectFlow, SaveAsNames) {
    const struct {
        const char* projectFolder;
        const char* expected;
    } cases[] = {
        {"a:b?", "a_b_"},
        {"   ", "VizoRurovoProject"},
        {".", "VizoRurovoProject"},
        {"", "VizoRurovoProject"},
    };
    for (const auto& c : cases) {
        state = EditorState();
        resetToTemplate(state, SceneTemplate::Empty);
        // Real names are placed under src/ in the temporary root, while the empty string and "."
        // are passed on bare, since a prefix would give them a usable last part.
        const std::string old = *c.projectFolder && std::string(c.projectFolder) != "." ? path(std::string("src/") + c.projectFolder)
                                                                                          : std::string(c.projectFolder);
        state.projectFolder = old;
        // No such folder is made, so this also covers saving a project that has no files to copy.
        state.filesRoot = path("srcFiles");
        state.currentScenePath.clear();
        saveProjectAsInto(state, path("out"), false);
        EXPECT_EQ(state.projectFolder, path(std::string("out/") + c.expected)) << c.projectFolder;
        EXPECT_TRUE(pathExists(state.projectFolder + "/project.vorn")) << c.projectFolder;
        // Three of the cases expect the same name. Without this removal the second of them would
        // find VizoRurovoProject taken and get VizoRurovoProject_01.
        fs::remove_all(path("out"));
    }
}

// An empty parent and a cancelled dialog end in the same message. In play mode the refusal comes
// before any folder is made, so parent must not exist afterwards.
TEST_F(ProjectFlow, SaveAsCancelAndPlayMode) {
    state.projectFolder = path("p");
    saveProjectAsInto(state, "");
    EXPECT_EQ(state.statusLine, "Ulozeni projektu zruseno.");
    state.playMode = true;
    saveProjectAsInto(state, path("parent"));
    EXPECT_EQ(state.statusLine, kPlayModeSaveRefusal);
    EXPECT_FALSE(pathExists(path("parent")));
    // The dialog is not even asked for while Play mode runs.
    saveProjectAs(state);
    EXPECT_EQ(state.statusLine, kPlayModeSaveRefusal);
    EXPECT_EQ(headlessQueuedFolderAnswers(), 0u);
    state.playMode = false;
    headlessQueueFolderAnswer(std::nullopt);
    saveProjectAs(state);
    EXPECT_EQ(state.statusLine, "Ulozeni projektu zruseno.");
}

// Copying only fills gaps: a.txt in the destination keeps "old", while sub/b.txt is added along
// with its folder.
TEST_F(ProjectFlow, CopyTreeNeverReplacesAndNeverCopiesIntoItself) {
    state.projectFolder = path("p");
    state.filesRoot = path("p/Files");
    makeFile("p/Files/a.txt", "new");
    makeFile("p/Files/sub/b.txt", "b");
    makeFile("dest/a.txt", "old");
    // copyFilesTree works from the entries in the state, not from the disk, so the model has to be
    // refreshed after the files are made or they would not be copied.
    refreshFiles(state);
    copyFilesTree(state, path(""), path("dest"));
    EXPECT_EQ(readBytes(path("dest/a.txt")), "old");
    EXPECT_EQ(readBytes(path("dest/sub/b.txt")), "b");

    // A destination inside the root, already in the model, is not copied into itself.
    makeFile("p/Files/inner/c.txt", "c");
    refreshFiles(state);
    // The destination is itself an entry of the tree being copied. It has to be left out, or
    // inner/inner would appear; its siblings a.txt and sub/b.txt are copied as usual.
    copyFilesTree(state, path("p"), path("p/Files/inner"));
    EXPECT_EQ(readBytes(path("p/Files/inner/a.txt")), "new");
    EXPECT_EQ(readBytes(path("p/Files/inner/sub/b.txt")), "b");
    EXPECT_FALSE(pathExists(path("p/Files/inner/inner")));

    // Entries outside the root (a stale model) are skipped.
    state.fileEntries.push_back(FileEntry{"x.txt", path("elsewhere/x.txt"), path("elsewhere"), kFileOther});
    // The file really exists, so its absence from dest2 is due to its location outside filesRoot
    // and not to a missing source.
    makeFile("elsewhere/x.txt");
    copyFilesTree(state, path(""), path("dest2"));
    EXPECT_FALSE(pathExists(path("dest2/x.txt")));
    EXPECT_TRUE(pathExists(path("dest2/a.txt")));
}

}  // namespace

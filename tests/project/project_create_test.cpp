/*
 * Drives project creation and the way back to the hub against a real temporary folder, with folder
 * dialogs answered from a queue. createProject takes its parent folder from that queue, while
 * createProjectIn is handed it directly, so the dialog matters only to the first two tests. Checks
 * compare three places that have to agree afterwards: the fields of the fixture's state, the files
 * on disk and the saved recent list. Scene files are read into a second EditorState, because
 * reading into the shared one could not tell loaded objects from those already in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/paths.h"
#include "core/text_file.h"
#include "platform/headless/headless_control.h"
#include "platform/platform.h"
#include "project/project.h"
#include "project/project_create.h"
#include "play/play_mode.h"
#include "project/recent_projects.h"
#include "project_fixture.h"
#include "scene/scene_file.h"

namespace fs = std::filesystem;

namespace {

using CreateProject = ProjectTest;

// Compared byte for byte with the generated script, so a changed line ending, an added byte order
// mark or a reworded comment fails the tests that use it.
constexpr const char* kPlayerScriptBytes =
    "// VizoRurovo PlayerController\n\nfloat moveSpeed = 4.0f;\n\nvoid Update() {\n"
    "    // W/S/A/D pohyb je zatim spousten enginem podle nazvu PlayerController.\n}\n";

// The order of the two cases matters. The first takes parent/VizoRurovoProject, so the second
// finds that name in use and gets the suffix _01. Both run on the same state, which means the
// second also replaces an open project: six objects with index 2 selected become two with index 0
// selected.
TEST_F(CreateProject, BothTemplatesInOneParent) {
    makeFolder("parent");
    const struct {
        int projectTemplate;
        const char* folder;
        const char* status;
        size_t objects;
        int selected;
    } cases[] = {
        {kTemplateBasic, "parent/VizoRurovoProject", "Zakladni projekt vytvoren: ", 6, 2},
        {kTemplateEmpty, "parent/VizoRurovoProject_01", "Prazdny projekt vytvoren: ", 2, 0},
    };
    for (const auto& c : cases) {
        state.projectHubShown = true;
        // The hub flag and one undo entry are set again in each pass, since the previous creation
        // cleared them. Without this the checks for a hidden hub and an empty undo stack would
        // hold even if nothing had been reset.
        state.undoStack.resize(1);
        // The answer has to be queued before createProject runs, because the call asks for the
        // folder and finishes within the same statement.
        headlessQueueFolderAnswer(path("parent"));
        createProject(state, c.projectTemplate);
        const std::string folder = path(c.folder);
        EXPECT_EQ(state.statusLine, c.status + folder);
        EXPECT_EQ(platformWindowTitle(), "VizoRurovo - " + fileNameOf(folder));
        EXPECT_EQ(state.projectFolder, folder);
        EXPECT_EQ(state.filesRoot, folder + "/Files");
        EXPECT_EQ(state.filesFolder, folder + "/Files");
        EXPECT_EQ(state.currentScenePath, folder + "/Files/Scenes/Main.scene");
        EXPECT_FALSE(state.projectHubShown);
        EXPECT_TRUE(state.undoStack.empty());
        ASSERT_EQ(state.objects.size(), c.objects);
        EXPECT_EQ(state.selectedObject, c.selected);
        for (const char* sub : {"imported", "scripts", "Scenes"}) EXPECT_TRUE(isDirectory(folder + "/Files/" + sub));
        EXPECT_EQ(readBytes(folder + "/Files/scripts/PlayerController.cpp"), kPlayerScriptBytes);
        EXPECT_TRUE(pathExists(folder + "/project.vorn"));
        EXPECT_FALSE(state.fileEntries.empty());

        // The saved scene reads back as the template.
        EditorState reread;
        ASSERT_TRUE(readSceneFile(reread, folder + "/Files/Scenes/Main.scene"));
        EXPECT_EQ(reread.objects.size(), c.objects);
        ASSERT_FALSE(state.recentProjects.empty());
        EXPECT_EQ(state.recentProjects[0].folder, folder);
    }
    // The saved list is newest first: the project of the second pass, ending in _01, stands above
    // the one made before it.
    std::vector<std::string> saved;
    ASSERT_TRUE(readTextFileLines(recentFile(), saved));
    EXPECT_EQ(saved, (std::vector<std::string>{path("parent/VizoRurovoProject_01"), path("parent/VizoRurovoProject")}));
}

// An empty optional stands for a dialog closed without a choice. The marker "before" in
// projectFolder shows that the cancel path leaves the open project alone and changes only the
// status line.
TEST_F(CreateProject, CancelledPickerChangesNothing) {
    state.projectFolder = "before";
    headlessQueueFolderAnswer(std::nullopt);
    createProject(state, kTemplateBasic);
    EXPECT_EQ(state.statusLine, "Vytvoreni noveho projektu zruseno.");
    EXPECT_EQ(state.projectFolder, "before");
}

// Uses up each candidate name: the plain one, _01 to _99 (n = 7 gives _07, n = 42 gives _42) and
// finally _New. With none left, creation has to stop with kTargetExistsMessage, keep the open
// project and add nothing to the folder that is there.
TEST_F(CreateProject, NeverWritesIntoAProjectThatIsThere) {
    makeFolder("parent/VizoRurovoProject");
    for (int n = 1; n <= 99; ++n)
        makeFolder("parent/VizoRurovoProject_" + std::string(n < 10 ? "0" : "") + std::to_string(n));
    makeFile("parent/VizoRurovoProject_New/project.vorn", "theirs");
    state.projectFolder = "before";
    createProjectIn(state, path("parent"), kTemplateBasic);
    EXPECT_EQ(state.statusLine, kTargetExistsMessage);
    EXPECT_EQ(state.projectFolder, "before");
    EXPECT_EQ(readBytes(path("parent/VizoRurovoProject_New/project.vorn")), "theirs");
    EXPECT_FALSE(pathExists(path("parent/VizoRurovoProject_New/Files")));
}

// ensurePlayerControllerScript writes only where no script exists. In p the four bytes "mine"
// survive; in q, where not even the project folder exists yet, the default text appears.
TEST_F(CreateProject, ExistingPlayerScriptIsKept) {
    state.projectFolder = path("p");
    state.filesRoot = path("p/Files");
    makeFile("p/Files/scripts/PlayerController.cpp", "mine");
    ensurePlayerControllerScript(state);
    EXPECT_EQ(readBytes(path("p/Files/scripts/PlayerController.cpp")), "mine");
    state.projectFolder = path("q");
    state.filesRoot = path("q/Files");
    ensurePlayerControllerScript(state);  // the folder is created as well
    EXPECT_EQ(readBytes(path("q/Files/scripts/PlayerController.cpp")), kPlayerScriptBytes);
}

TEST_F(CreateProject, ShowProjectHubSavesAndReturnsToTheHub) {
    makeFolder("parent");
    createProjectIn(state, path("parent"), kTemplateBasic);
    const std::string folder = state.projectFolder;
    // Creation already wrote this file, so it is deleted first. Reading it back later can then
    // succeed only if showProjectHub saved the scene, and the count of five (six less the popped
    // object) shows it saved the current objects.
    fs::remove(folder + "/Files/Scenes/Main.scene");
    state.objects.pop_back();
    // Each menu, press and drag flag is raised so that the single combined check below fails if
    // even one is left set when the hub opens.
    state.projectMenuOpen = state.createMenuOpen = state.objectMenuOpen = true;
    state.filesCreateMenuOpen = state.fileItemMenuOpen = true;
    state.gizmoDragging = state.hierarchyPressed = state.hierarchyDragging = true;
    state.filePressed = state.fileDragging = true;
    state.recentProjects.clear();

    showProjectHub(state);
    EXPECT_EQ(state.statusLine, "Project Hub otevren.");
    EXPECT_EQ(platformWindowTitle(), "VizoRurovo - Projects");
    EXPECT_TRUE(state.projectHubShown);
    EXPECT_FALSE(state.projectMenuOpen || state.createMenuOpen || state.objectMenuOpen || state.filesCreateMenuOpen ||
                 state.fileItemMenuOpen || state.gizmoDragging || state.hierarchyPressed || state.hierarchyDragging ||
                 state.filePressed || state.fileDragging);
    // The scene was saved on the way out and the list reloaded with the project at the front.
    EditorState reread;
    ASSERT_TRUE(readSceneFile(reread, folder + "/Files/Scenes/Main.scene"));
    EXPECT_EQ(reread.objects.size(), 5u);
    ASSERT_EQ(state.recentProjects.size(), 1u);
    EXPECT_EQ(state.recentProjects[0].folder, folder);
}

// Leaving for the hub has to end play mode before it saves. In the other order the save would be
// refused, or the moved object and the extra seventh one would land in the scene file.
TEST_F(CreateProject, ShowProjectHubLeavesPlayModeAndSavesTheEditedScene) {
    makeFolder("parent");
    createProjectIn(state, path("parent"), kTemplateBasic);
    const std::string folder = state.projectFolder;
    startPlayMode(state);
    state.objects[2].position = {40, 40, 40};  // what the game did
    state.objects.push_back(state.objects[2]);

    showProjectHub(state);
    EXPECT_FALSE(state.playMode || state.playSnapshotTaken);
    EXPECT_EQ(state.statusLine, "Project Hub otevren.");
    EXPECT_EQ(state.objects.size(), 6u);
    EditorState reread;
    ASSERT_TRUE(readSceneFile(reread, folder + "/Files/Scenes/Main.scene"));
    // The count is asserted fatally because the next line indexes objects[2], which has to exist.
    ASSERT_EQ(reread.objects.size(), 6u) << "saved, not refused, and without the game's changes";
    EXPECT_EQ(reread.objects[2].position, (Vec3{0, 0.35f, 2}));
}

TEST_F(CreateProject, CreatingAProjectWhilePlayingDropsTheGame) {
    makeFolder("parent");
    startPlayMode(state);
    // Confirms the premise: without a snapshot taken here, the later checks that it is gone would
    // prove nothing.
    ASSERT_TRUE(state.playSnapshotTaken);
    createProjectIn(state, path("parent"), kTemplateEmpty);
    EXPECT_FALSE(state.playMode || state.playSnapshotTaken);
    EXPECT_TRUE(state.playSnapshot.empty());
    EXPECT_EQ(state.objects.size(), 2u);
}

}  // namespace

// Start-up's question whether this process is a built project's player.
#include <gtest/gtest.h>

#include "core/project_io.h"
#include "platform/headless/headless_control.h"
#include "play/game_runtime.h"
#include "project/project.h"
#include "project/project_fixture.h"
#include "scene/scene_file.h"
#include "scene/templates.h"

namespace {

class GameRuntime : public ProjectTest {
protected:
    // The executable's folder (root/exe) as a build leaves it: project.vorn
    // naming Files/Scenes/Main.scene, and that scene, each written only when
    // asked for. The scene's player object moves; the project file's does not.
    void layOutBuild(bool withScene, bool withProjectFile = true) {
        // The files are written from a separate state, so whatever the tests later find in the
        // fixture's own state was put there by tryStartGameRuntime.
        EditorState maker;
        maker.projectFolder = path("exe");
        maker.filesRoot = path("exe/Files");
        maker.currentScenePath = path("exe/Files/Scenes/Main.scene");
        resetToTemplate(maker, SceneTemplate::Basic);
        // The same object gets one name in project.vorn and another in the scene, so its name
        // after loading tells which file the objects came from.
        maker.objects[2].name = "FromProjectFile";
        if (withProjectFile) {
            ASSERT_TRUE(writeProjectFile(maker, maker.projectFolder));
        }
        maker.objects[2].name = "FromScene";
        maker.objects[2].velocity = Vec3{1, 2, 3};
        maker.objects[2].gravityVelocity = 4;
        if (withScene) {
            ASSERT_TRUE(writeSceneFile(maker, maker.currentScenePath, kAnyFolder));
        }
    }
};

TEST_F(GameRuntime, ABuiltProjectBesideTheExecutableIsPlayed) {
    layOutBuild(true);
    // Clock and score start away from zero, so the zeros expected below can only come from a reset
    // at start.
    state.time = 7;
    state.score = 5;
    ASSERT_TRUE(tryStartGameRuntime(state));
    EXPECT_TRUE(state.gameRuntime);
    EXPECT_TRUE(state.playMode);
    EXPECT_FALSE(state.playSnapshotTaken) << "there is nothing to go back to";
    EXPECT_EQ(state.statusLine, kRuntimeStartedMessage);
    EXPECT_EQ(state.projectFolder, path("exe"));
    EXPECT_EQ(state.filesRoot, path("exe/Files"));
    EXPECT_EQ(state.filesFolder, state.filesRoot);
    EXPECT_EQ(state.currentScenePath, path("exe/Files/Scenes/Main.scene"));
    EXPECT_FALSE(state.fileEntries.empty()) << "the Files model lists the build's files";
    EXPECT_EQ(state.objects[2].name, "FromScene");
    // layOutBuild gave this object a velocity of (1, 2, 3) and a fall speed of 4 before the scene
    // was written; the game must still begin with it at rest.
    EXPECT_EQ(state.objects[2].velocity, (Vec3{0, 0, 0}));
    EXPECT_EQ(state.objects[2].gravityVelocity, 0.0f);
    EXPECT_EQ(state.time, 0.0f);
    EXPECT_EQ(state.score, 0);
}

TEST_F(GameRuntime, AMissingSceneStillPlaysTheProjectFilesObjects) {
    layOutBuild(false);
    ASSERT_TRUE(tryStartGameRuntime(state));
    EXPECT_TRUE(state.gameRuntime);
    EXPECT_EQ(state.objects[2].name, "FromProjectFile");
}

TEST_F(GameRuntime, EveryFailureLeavesTheEditorStart) {
    // No project.vorn at all.
    layOutBuild(true, false);
    // Both halves share one state. This first failure leaves projectFolder as it was, so the
    // changed folder seen after the second attempt comes from that attempt alone.
    EXPECT_FALSE(tryStartGameRuntime(state));
    EXPECT_FALSE(state.gameRuntime);
    EXPECT_FALSE(state.playMode);
    EXPECT_EQ(state.projectFolder, "Project") << "nothing was looked at";

    // A project.vorn that cannot be read (a folder of that name).
    makeFolder("exe/project.vorn");
    // This failure comes later than the first, after the paths were set, so a false result does
    // not mean that projectFolder is unchanged.
    EXPECT_FALSE(tryStartGameRuntime(state));
    EXPECT_FALSE(state.gameRuntime);
    EXPECT_FALSE(state.playMode);
    EXPECT_EQ(state.statusLine, kStartStatus) << "a failed start says nothing";
    // The paths already point into the executable's folder.
    EXPECT_EQ(state.projectFolder, path("exe"));
}

TEST_F(GameRuntime, AProjectFileLeadingOutOfTheFolderIsNotPlayed) {
    makeFolder("elsewhere/Files");
    EditorState maker;
    maker.projectFolder = path("elsewhere");
    maker.filesRoot = path("elsewhere/Files");
    resetToTemplate(maker, SceneTemplate::Basic);
    ASSERT_TRUE(writeProjectFile(maker, maker.projectFolder));
    // The link's target is a complete project file, which leaves its place outside exe as the
    // reason for the refusal. create_symlink throws if the exe folder is not there yet.
    std::filesystem::create_symlink(path("elsewhere/project.vorn"), path("exe/project.vorn"));
    EXPECT_FALSE(tryStartGameRuntime(state));
    EXPECT_FALSE(state.gameRuntime);
}

}  // namespace

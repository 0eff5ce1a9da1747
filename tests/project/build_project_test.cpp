// Building a project into a folder that plays on its own: the folder's name,
// what lands in it, what never does, and the editor left on its own project.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/paths.h"
#include "core/project_io.h"
#include "core/text_file.h"
#include "platform/headless/headless_control.h"
#include "platform/platform.h"
#include "project/build_project.h"
#include "project/files_model.h"
#include "project/project.h"
#include "project_fixture.h"
#include "scene/scene_file.h"
#include "scene/templates.h"

namespace fs = std::filesystem;

namespace {

TEST(BuildFolderName, FromTheProjectFolder) {
    const struct {
        const char* projectFolder;
        const char* name;
    } cases[] = {
        {"/work/Game", "Game_Build"},
        {"/work/   ", "_Build"},                        // spaces alone sanitize to nothing
        {"/work/  My Game ", "My Game_Build"},            // outer spaces trimmed
        {"/work/a:b*c", "a_b_c_Build"},                  // characters no file name may hold
        {".", "VizoRurovoProject_Build"},
        {"", "VizoRurovoProject_Build"},
    };
    for (const auto& c : cases) EXPECT_EQ(buildFolderName(c.projectFolder), c.name) << c.projectFolder;
}

// Every regular file under folder by its path relative to it, with its bytes.
std::map<std::string, std::string> filesUnder(const std::string& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::ifstream in(it->path(), std::ios::binary);
        files[fs::relative(it->path(), folder).string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

class BuildProject : public ProjectTest {
protected:
    // An opened project with the basic scene, a script, a texture that the
    // player cube wears and a folder of its own; selection on the cube.
    std::string openGameProject(const std::string& relative) {
        const std::string folder = makeSavedProject(relative);
        makeFolder(relative + "/Files/empty");
        EXPECT_TRUE(openProject(state, folder, false));
        Texture wood;
        wood.sourcePath = state.filesRoot + "/textures/wood.png";
        state.textures.push_back(wood);
        state.objects[2].texturePath = wood.sourcePath;
        state.filesFolder = state.filesRoot + "/scripts";
        state.selectedObject = 2;
        return fs::path(folder).lexically_normal().string();
    }

    // The editor state a build must leave exactly as it found it.
    struct Roots {
        std::string projectFolder, filesRoot, filesFolder, currentScenePath;
        std::vector<std::string> entries, meshSources, textures, objectTextures;
        int selectedObject;
        size_t objectCount;
        bool operator==(const Roots&) const = default;
    };
    Roots roots() const {
        Roots r{state.projectFolder, state.filesRoot, state.filesFolder, state.currentScenePath, {}, state.meshSources,
                {}, {}, state.selectedObject, state.objects.size()};
        for (const FileEntry& e : state.fileEntries) r.entries.push_back(e.path + "|" + e.folder);
        for (const Texture& t : state.textures) r.textures.push_back(t.sourcePath);
        for (const SceneObject& o : state.objects) r.objectTextures.push_back(o.texturePath);
        return r;
    }
};

TEST_F(BuildProject, BuildsAFolderThatPlaysOnItsOwn) {
    const std::string project = openGameProject("Game");
    makeFolder("out");
    const Roots before = roots();

    buildProjectInto(state, path("out"));

    const std::string build = path("out/Game_Build");
    EXPECT_EQ(state.statusLine, kBuildDoneMessage + build);
    EXPECT_TRUE(roots() == before) << "the editor is on its own project again";

    // Files: the same layout and bytes, the empty folder too.
    EXPECT_EQ(filesUnder(build + "/Files"), filesUnder(project + "/Files"));
    EXPECT_TRUE(isDirectory(build + "/Files/empty"));
    // The player: a byte copy of the windowed executable, runnable.
    const std::string player = platformPlayerExecutablePath();
    ASSERT_FALSE(player.empty());
    EXPECT_EQ(readBytes(build + "/VornGame.exe"), readBytes(player));
    EXPECT_NE(fs::status(build + "/VornGame.exe").permissions() & fs::perms::owner_exec, fs::perms::none);
    // The window icon travels beside the player.
    EXPECT_TRUE(pathExists(build + "/assets/ve.png"));

    // The project file names the scene and the texture as they lie in the
    // build folder, never as they lie in the project.
    std::vector<std::string> lines;
    ASSERT_TRUE(readTextFileLines(build + "/project.vorn", lines));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "CURRENT_SCENE\tFiles/Scenes/Main.scene");
    const std::string all = readBytes(build + "/project.vorn");
    EXPECT_NE(all.find("textures/wood.png"), std::string::npos);
    EXPECT_EQ(all.find(project + "/"), std::string::npos);
    // The build is a project of its own: it loads with its objects.
    EditorState player_state;
    EXPECT_TRUE(loadProjectFile(player_state, build));
    EXPECT_EQ(player_state.currentScenePath, build + "/Files/Scenes/Main.scene");
    EXPECT_EQ(player_state.objects.size(), state.objects.size());
}

TEST_F(BuildProject, TakesTheSceneAsItIsNow) {
    openGameProject("Game");
    makeFolder("out");
    state.objects[2].name = "RenamedBeforeBuild";
    buildProjectInto(state, path("out"));
    EXPECT_NE(readBytes(path("out/Game_Build/Files/Scenes/Main.scene")).find("RenamedBeforeBuild"), std::string::npos);
    EXPECT_NE(readBytes(path("Game/Files/Scenes/Main.scene")).find("RenamedBeforeBuild"), std::string::npos);
}

TEST_F(BuildProject, ASecondBuildGoesBesideTheFirst) {
    openGameProject("Game");
    makeFolder("out");
    buildProjectInto(state, path("out"));
    const auto first = filesUnder(path("out/Game_Build"));
    state.objects[2].name = "Changed";
    buildProjectInto(state, path("out"));
    EXPECT_EQ(state.statusLine, kBuildDoneMessage + path("out/Game_Build_01"));
    EXPECT_EQ(filesUnder(path("out/Game_Build")), first);
    EXPECT_NE(readBytes(path("out/Game_Build_01/Files/Scenes/Main.scene")).find("Changed"), std::string::npos);
}

TEST_F(BuildProject, NeverWritesIntoAFolderThatIsThereAlready) {
    openGameProject("Game");
    makeFolder("out/Game_Build");
    char suffix[8];
    for (int n = 1; n <= 99; ++n) {
        std::snprintf(suffix, sizeof suffix, "_%02d", n);
        makeFolder(std::string("out/Game_Build") + suffix);
    }
    makeFile("out/Game_Build_New/project.vorn", "someone's");
    const Roots before = roots();
    buildProjectInto(state, path("out"));
    EXPECT_EQ(state.statusLine, kBuildFailedMessage);
    EXPECT_EQ(readBytes(path("out/Game_Build_New/project.vorn")), "someone's");
    EXPECT_FALSE(pathExists(path("out/Game_Build_New/VornGame.exe")));
    EXPECT_TRUE(roots() == before);
}

TEST_F(BuildProject, AFolderThatCannotBeWrittenFailsAndChangesNothing) {
    openGameProject("Game");
    makeFile("not-a-folder", "plain file");
    const Roots before = roots();
    buildProjectInto(state, path("not-a-folder"));
    EXPECT_EQ(state.statusLine, kBuildFailedMessage);
    EXPECT_TRUE(roots() == before);
    EXPECT_EQ(readBytes(path("not-a-folder")), "plain file");
}

TEST_F(BuildProject, LinksOutOfTheProjectAreNotCopied) {
    makeFile("private/secret.txt", "secret");
    const std::string project = openGameProject("Game");
    fs::create_symlink(path("private/secret.txt"), project + "/Files/secret.txt");
    fs::create_directory_symlink(path("private"), project + "/Files/private");
    refreshFiles(state);
    makeFolder("out");
    buildProjectInto(state, path("out"));
    EXPECT_EQ(state.statusLine, kBuildDoneMessage + path("out/Game_Build"));
    for (const auto& [name, bytes] : filesUnder(path("out/Game_Build"))) EXPECT_NE(bytes, "secret") << name;
    EXPECT_FALSE(pathExists(path("out/Game_Build/Files/secret.txt")));
}

TEST_F(BuildProject, WithoutAPlayerTheProjectIsStillBuilt) {
    openGameProject("Game");
    makeFolder("out");
    headlessSetPlayerExecutable(path("no-such-player"));
    buildProjectInto(state, path("out"));
    headlessSetPlayerExecutable("");
    EXPECT_EQ(state.statusLine, kBuildPlayerNotCopiedMessage);
    EXPECT_TRUE(pathExists(path("out/Game_Build/project.vorn")));
    EXPECT_FALSE(pathExists(path("out/Game_Build/VornGame.exe")));
}

TEST_F(BuildProject, RefusalsAndCancel) {
    openGameProject("Game");
    makeFolder("out");
    const struct {
        bool playMode;
        int editorMode;
        const char* answer;  // nullptr: the picker is cancelled
        const char* status;  // nullptr: the status line is left as it was
    } cases[] = {
        {true, kModeScene, "out", kBuildPlayModeRefusal},
        {false, kModeScene, nullptr, kBuildCancelledMessage},
        {false, kModePrefab, "out", nullptr},  // the Prefab editor still showing
    };
    for (const auto& c : cases) {
        state.playMode = c.playMode;
        state.editorMode = c.editorMode;
        setStatus(state, "before");
        if (c.answer) headlessQueueFolderAnswer(path(c.answer));
        else headlessQueueFolderAnswer(std::nullopt);
        buildProject(state);
        EXPECT_EQ(state.statusLine, c.status ? c.status : "before") << c.playMode << " " << c.editorMode;
        EXPECT_FALSE(pathExists(path("out/Game_Build")));
        headlessReset(1360, 820, 1.0 / 60.0);  // drops an answer a refusal left queued
        headlessSetExecutableDir(root + "/exe");
    }
}

}  // namespace

/*
 * Pins down how a project folder is recognised and how project.vorn is written and read. The file
 * holds a header, the Files folder, the current scene and one line per object; loading tries the
 * named scene first and falls back to the stored object lines. Most loading tests tell the two
 * sources apart by object count, six for the Basic template and two for the Empty one. Results are
 * loaded into a fresh EditorState, whose filesRoot is set beforehand where a default scene path
 * has to be derived.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/paths.h"
#include "core/project_io.h"
#include "core/text_file.h"
#include "platform/headless/headless_control.h"
#include "project/project.h"
#include "project_fixture.h"
#include "scene/scene_file.h"
#include "scene/templates.h"

namespace fs = std::filesystem;

namespace {

class ProjectFile : public ProjectTest {
protected:
    // A project folder with a two-object scene in it, as an open project.
    void useProject(const std::string& folder) {
        state.projectFolder = folder;
        state.filesRoot = folder + "/Files";
        state.filesFolder = state.filesRoot;
        state.currentScenePath = state.filesRoot + "/Scenes/Main.scene";
        resetToTemplate(state, SceneTemplate::Empty);
    }
    std::vector<std::string> linesOf(const std::string& file) {
        std::vector<std::string> lines;
        // A non-fatal check is used because googletest's ASSERT macros work only in functions
        // returning void. After a failure the caller goes on with whatever was read, so tests that
        // index the result can still run past its end.
        EXPECT_TRUE(readTextFileLines(file, lines)) << file;
        return lines;
    }
};

// Either mark is enough: an entry named project.vorn, or a Files entry that is a real folder. That
// is why filesIsAFile fails although the name matches.
TEST_F(ProjectFile, RecognisesProjectFolders) {
    makeFile("withFile/project.vorn");
    makeFolder("withFiles/Files");
    makeFolder("withFolderNamedLikeFile/project.vorn");  // any kind of entry counts
    makeFolder("plain/Other");
    makeFile("filesIsAFile/Files");
    makeFile("notAFolder");
    const struct {
        const char* folder;
        bool project;
    } cases[] = {
        {"withFile", true},  {"withFiles", true},    {"withFolderNamedLikeFile", true},
        {"plain", false},    {"filesIsAFile", false}, {"notAFolder", false},
        {"missing", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isProjectFolder(path(c.folder)), c.project) << c.folder;
    EXPECT_FALSE(isProjectFolder(""));
}

// A picked folder is the root if it is a project itself. Otherwise its parent is taken only when
// the picked folder is Files and project.vorn lies beside it. So p/Files gives p, while
// p/Files/Scenes is too deep and orphan/Files has no project file next to it.
TEST_F(ProjectFile, FindsTheRootOfAPickedFolder) {
    makeFile("p/project.vorn");
    makeFolder("p/Files/Scenes");
    makeFolder("onlyFiles/Files");
    makeFolder("orphan/Files");  // a Files folder without project.vorn beside it
    makeFolder("plain");
    const struct {
        const char* picked;
        const char* root;
    } cases[] = {
        {"p", "p"},
        {"p/Files", "p"},  // picking the Files folder opens the project itself
        {"p/Files/Scenes", ""},
        {"onlyFiles", "onlyFiles"},
        {"orphan/Files", ""},
        {"plain", ""},
    };
    for (const auto& c : cases) {
        // An empty root column means that an empty string is expected. Passing it through path()
        // would give the temporary root with a slash instead.
        const std::string expected = *c.root ? path(c.root) : std::string();
        EXPECT_EQ(findProjectRoot(path(c.picked)), expected) << c.picked;
    }
}

TEST_F(ProjectFile, WritesHeaderRelativeSceneAndObjectLines) {
    useProject(path("p"));
    ASSERT_TRUE(writeProjectFile(state, state.projectFolder));
    const std::string bytes = readBytes(path("p/project.vorn"));
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with". The prefix fixes the UTF-8 byte order mark, the tab between fields, the CRLF line
    // ends and the order of the first three records.
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBFVIZORUROVO_PROJECT\t1\r\nFILES\tFiles\r\nCURRENT_SCENE\tFiles/Scenes/Main.scene\r\n",
                          0),
              0u)
        << bytes.substr(0, 120);
    const std::vector<std::string> lines = linesOf(path("p/project.vorn"));
    // Three head lines come first and then one line per object, so the Empty template gives five
    // lines and its objects start at index 3. The fatal check protects the indexing below.
    ASSERT_EQ(lines.size(), 3 + state.objects.size());
    EXPECT_EQ(lines[3].rfind("O\tGame Camera\t", 0), 0u);
    EXPECT_EQ(lines[4].rfind("O\tDirectional Light\t", 0), 0u);

    // A scene outside the project is written in full; the project folder itself as nothing.
    const struct {
        std::string scene;
        std::string written;
    } cases[] = {
        {path("elsewhere/x.scene"), "CURRENT_SCENE\t" + path("elsewhere/x.scene")},
        {path("p"), "CURRENT_SCENE\t"},
    };
    for (const auto& c : cases) {
        state.currentScenePath = c.scene;
        ASSERT_TRUE(writeProjectFile(state, state.projectFolder));
        EXPECT_EQ(linesOf(path("p/project.vorn"))[2], c.written);
    }
}

// A regular file stands where the parent folder would have to be, so p cannot be created below it
// and the write has to report false.
TEST_F(ProjectFile, WriteFailsWhenTheFolderCannotHoldTheFile) {
    makeFile("blocker");
    useProject(path("blocker/p"));
    EXPECT_FALSE(writeProjectFile(state, state.projectFolder));
}

// The scene file and the project file disagree on purpose, six objects against two. Six after
// loading proves that the named scene won over the stored object lines.
TEST_F(ProjectFile, LoadsTheNamedSceneFirst) {
    useProject(path("p"));
    resetToTemplate(state, SceneTemplate::Basic);
    state.currentScenePath = path("p/Files/Scenes/Other.scene");
    ASSERT_TRUE(writeSceneFile(state, state.currentScenePath, kAnyFolder));  // six objects in the scene file
    resetToTemplate(state, SceneTemplate::Empty);
    ASSERT_TRUE(writeProjectFile(state, state.projectFolder));  // two objects in the project file

    EditorState loaded;
    loaded.filesRoot = path("p/Files");
    ASSERT_TRUE(loadProjectFile(loaded, path("p")));
    EXPECT_EQ(loaded.currentScenePath, path("p/Files/Scenes/Other.scene"));
    EXPECT_EQ(loaded.objects.size(), 6u);
}

// Whenever the stored scene path is missing, unusable or outside the project, the two stored
// objects are loaded and the current path becomes the default Files/Scenes/Main.scene. That path
// names a file with six objects here, so a count of two shows that the objects came from
// project.vorn.
TEST_F(ProjectFile, FallsBackToTheObjectsStoredInTheProjectFile) {
    useProject(path("p"));
    ASSERT_TRUE(writeProjectFile(state, path("p")));  // the empty template's two objects
    const std::vector<std::string> written = linesOf(path("p/project.vorn"));
    const std::vector<std::string> objectLines(written.begin() + 3, written.end());
    // The head is taken by value, so each case can extend its own copy and return it; the shared
    // object lines are only read.
    auto withHead = [&](std::vector<std::string> head) {
        head.insert(head.end(), objectLines.begin(), objectLines.end());
        return head;
    };
    const struct {
        const char* what;
        std::vector<std::string> lines;
    } cases[] = {
        {"missing scene", withHead({"VIZORUROVO_PROJECT\t1", "CURRENT_SCENE\tFiles/Scenes/Gone.scene"})},
        {"scene is the project folder", withHead({"CURRENT_SCENE\t"})},
        {"no CURRENT_SCENE line", withHead({"VIZORUROVO_PROJECT\t1"})},
        {"header missing, only the first occurrence counts",
         withHead({"CURRENT_SCENE\tgone.scene", "CURRENT_SCENE\tFiles/Scenes/Main.scene"})},
        {"a key without a value field is skipped", withHead({"CURRENT_SCENE", "CURRENT_SCENE\tgone.scene"})},
        {"full path outside is joined to the folder", withHead({"CURRENT_SCENE\t" + path("p/Files/Scenes/Main.scene")})},
        {"a path climbing out of the project", withHead({"CURRENT_SCENE\t../outside.scene"})},
        {"climbing out and back in", withHead({"CURRENT_SCENE\tFiles/../../p2/Files/Scenes/Main.scene"})},
    };
    // Real scenes exist, of six objects each: the fallback must not pick one up by chance.
    resetToTemplate(state, SceneTemplate::Basic);
    ASSERT_TRUE(writeSceneFile(state, path("p/Files/Scenes/Main.scene"), kAnyFolder));
    ASSERT_TRUE(writeSceneFile(state, path("outside.scene"), kAnyFolder));
    ASSERT_TRUE(writeSceneFile(state, path("p2/Files/Scenes/Main.scene"), kAnyFolder));
    for (const auto& c : cases) {
        ASSERT_TRUE(writeTextFile(path("p/project.vorn"), c.lines));
        EditorState loaded;
        loaded.filesRoot = path("p/Files");
        // The marker shows that the fallback overwrites the old path rather than leaving it in
        // place.
        loaded.currentScenePath = "before";
        ASSERT_TRUE(loadProjectFile(loaded, path("p"))) << c.what;
        EXPECT_EQ(loaded.currentScenePath, path("p/Files/Scenes/Main.scene")) << c.what;
        ASSERT_EQ(loaded.objects.size(), 2u) << c.what;
        EXPECT_EQ(loaded.objects[0].name, "Game Camera") << c.what;
    }
}

// Backslashes in the stored path count as separators on this platform too, and the resulting path
// is spelled with forward slashes.
TEST_F(ProjectFile, WindowsSeparatorsInTheStoredScenePathStillResolve) {
    useProject(path("p"));
    resetToTemplate(state, SceneTemplate::Basic);
    ASSERT_TRUE(writeSceneFile(state, path("p/Files/Scenes/Level.scene"), kAnyFolder));
    ASSERT_TRUE(writeTextFile(path("p/project.vorn"), {"CURRENT_SCENE\tFiles\\Scenes\\Level.scene"}));
    EditorState loaded;
    loaded.filesRoot = path("p/Files");
    ASSERT_TRUE(loadProjectFile(loaded, path("p")));
    EXPECT_EQ(loaded.currentScenePath, path("p/Files/Scenes/Level.scene"));
    EXPECT_EQ(loaded.objects.size(), 6u);
}

// The reader takes lines of at most 4095 code points; the rest of a longer
// line is a line of its own. A CURRENT_SCENE record that starts exactly at
// the cut is found, so the named scene is loaded rather than the template
// (which the next save would write over that scene).
TEST_F(ProjectFile, ASecondPieceOfAnOverLongLineIsALineOfItsOwn) {
    useProject(path("p"));
    resetToTemplate(state, SceneTemplate::Basic);
    ASSERT_TRUE(writeSceneFile(state, path("p/Files/Scenes/Level.scene"), kAnyFolder));
    const std::string record = "CURRENT_SCENE\tFiles/Scenes/Level.scene";
    const struct {
        const char* what;
        std::string filler;  // the first piece, 4095 code points
        bool found;
    } cases[] = {
        {"ASCII filler", std::string(4095, 'x'), true},
        {"two-byte filler", [] { std::string f; for (int i = 0; i < 4095; ++i) f += "\xC3\xA9"; return f; }(), true},
        {"one short of the cut: the record is not at a piece's start", std::string(4094, 'x'), false},
    };
    for (const auto& c : cases) {
        // The record is 38 characters long, so the padding is 5000 - 4096 - 38 = 866 dashes and
        // the ASCII case totals 4095 + 38 + 1 + 866 = 5000. The tab ends the path field; without
        // it the dashes would become part of the scene name.
        const std::string firstLine = c.filler + record + "\t" + std::string(5000 - 4096 - record.size(), '-');
        ASSERT_TRUE(writeTextFile(path("p/project.vorn"), {firstLine}));
        EditorState loaded;
        loaded.filesRoot = path("p/Files");
        ASSERT_TRUE(loadProjectFile(loaded, path("p"))) << c.what;
        if (c.found) {
            EXPECT_EQ(loaded.currentScenePath, path("p/Files/Scenes/Level.scene")) << c.what;
            EXPECT_EQ(loaded.objects.size(), 6u) << c.what;
        } else {
            EXPECT_EQ(loaded.currentScenePath, path("p/Files/Scenes/Main.scene")) << c.what;
        }
    }
}

// A failed load has to leave its target as it was, both when project.vorn is absent and when it
// exists but cannot be read.
TEST_F(ProjectFile, MissingProjectFileChangesNothing) {
    makeFolder("p/Files");
    makeFolder("q/project.vorn");  // a folder cannot be read as the project file
    for (const char* folder : {"p", "q"}) {
        EditorState loaded;
        loaded.currentScenePath = "before";
        EXPECT_FALSE(loadProjectFile(loaded, path(folder))) << folder;
        EXPECT_EQ(loaded.currentScenePath, "before");
        EXPECT_TRUE(loaded.objects.empty());
    }
}

}  // namespace

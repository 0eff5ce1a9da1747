/*
 * Checks the list of recent projects kept in EditorState and its copy in a text file. Entries get
 * in through remembering or loading, and the tests hold both ways to the same rules: real project
 * folders, no folder twice, at most twelve. Each test works on folders of its own made by the
 * fixture, and most compare the list in memory with the lines read back from the file. Deletion
 * takes the user's answer from a queue, or directly as an argument.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/paths.h"
#include "core/text_file.h"
#include "platform/headless/headless_control.h"
#include "project/project.h"
#include "project/recent_projects.h"
#include "project_fixture.h"

namespace fs = std::filesystem;

namespace {

using RecentProjects = ProjectTest;

// Folders in list order, so one comparison checks content, order and length together.
std::vector<std::string> foldersOf(const EditorState& state) {
    std::vector<std::string> folders;
    for (const RecentProject& e : state.recentProjects) folders.push_back(e.folder);
    return folders;
}

// Remembering puts a project at the front and drops from the back. After p0 to p13 the list runs
// from p13 down to p2, which is twelve entries.
TEST_F(RecentProjects, RememberKeepsTheInvariants) {
    std::vector<std::string> projects;
    for (int i = 0; i < 14; ++i) projects.push_back(makeProject("p" + std::to_string(i)));
    makeFolder("plain");

    rememberProject(state, path("plain"));      // not a project
    rememberProject(state, path("missing"));    // not there
    rememberProject(state, "");
    EXPECT_TRUE(state.recentProjects.empty());

    for (const std::string& p : projects) rememberProject(state, p);
    ASSERT_EQ(state.recentProjects.size(), 12u);  // the two oldest dropped
    EXPECT_EQ(state.recentProjects.front().folder, projects[13]);
    EXPECT_EQ(state.recentProjects.back().folder, projects[2]);
    EXPECT_EQ(state.recentProjects.front().name, "p13");

    // Another spelling of a listed folder moves it to the front, once.
    rememberProject(state, projects[5] + "/../p5/");
    ASSERT_EQ(state.recentProjects.size(), 12u);
    EXPECT_EQ(state.recentProjects.front().folder, projects[5]);
    int count = 0;
    for (const RecentProject& e : state.recentProjects) count += e.folder == projects[5];
    EXPECT_EQ(count, 1);
}

// Unlike remembering, loading must not reverse the order. Fifteen valid folders remain after the
// unusable lines, and the limit of twelve leaves p0 to p11.
TEST_F(RecentProjects, LoadKeepsFileOrderFirstOccurrenceAndTwelve) {
    std::vector<std::string> lines;
    std::vector<std::string> projects;
    for (int i = 0; i < 15; ++i) projects.push_back(makeProject("p" + std::to_string(i)));
    lines.push_back(projects[0]);
    lines.push_back(path("gone"));              // vanished: dropped
    lines.push_back(projects[1]);
    lines.push_back(projects[0] + "/");         // the same folder again: the earlier line wins
    lines.push_back(std::string(600, 'x'));     // read in pieces, none a project
    for (int i = 2; i < 15; ++i) lines.push_back(projects[size_t(i)]);
    // The file is written by hand here, before any save has had a chance to create its folder.
    ensureFolder(parentPath(recentFile()));
    ASSERT_TRUE(writeTextFile(recentFile(), lines));

    loadRecentProjects(state);
    std::vector<std::string> expected(projects.begin(), projects.begin() + 12);
    EXPECT_EQ(foldersOf(state), expected);

    // Loading saved the cleaned list back.
    std::vector<std::string> saved;
    ASSERT_TRUE(readTextFileLines(recentFile(), saved));
    EXPECT_EQ(saved, expected);
    // Searching backwards from position 0 can match just the start of the file. It must open with
    // a UTF-8 byte order mark, and lines end in CR LF.
    EXPECT_EQ(readBytes(recentFile()).rfind("\xEF\xBB\xBF" + projects[0] + "\r\n", 0), 0u);
}

TEST_F(RecentProjects, LoadFallsBackToTheWorkingFoldersProject) {
    // The current folder belongs to the whole process, so it is put back before the check and
    // later tests are not affected.
    const fs::path before = fs::current_path();
    makeProject("work/Project");
    fs::current_path(path("work"));
    loadRecentProjects(state);  // no file at all
    fs::current_path(before);
    EXPECT_EQ(foldersOf(state), std::vector<std::string>{path("work/Project")});
}

// The filter is applied while writing. Memory and file differ afterwards: two entries against one.
TEST_F(RecentProjects, SaveLeavesOutWhatIsNoLongerAProject) {
    const std::string a = makeProject("a");
    const std::string b = makeProject("b");
    rememberProject(state, a);
    rememberProject(state, b);
    fs::remove_all(a);
    saveRecentProjects(state);
    std::vector<std::string> saved;
    ASSERT_TRUE(readTextFileLines(recentFile(), saved));
    EXPECT_EQ(saved, std::vector<std::string>{b});
    EXPECT_EQ(state.recentProjects.size(), 2u);  // the list in memory keeps it
}

TEST_F(RecentProjects, RemoveTouchesOnlyTheList) {
    const std::string a = makeProject("a");
    const std::string b = makeProject("b");
    rememberProject(state, a);
    rememberProject(state, b);
    state.hubMenuOpen = true;
    state.hubMenuTarget = 1;
    // One below and one past the valid indices 0 and 1. Both must return before touching the list
    // or the menu.
    for (int bad : {-1, 2}) {
        removeRecentProject(state, bad);
        EXPECT_EQ(state.recentProjects.size(), 2u);
        EXPECT_TRUE(state.hubMenuOpen);
    }
    // The list is b, a, so index 1 is a. The project folder itself must survive.
    removeRecentProject(state, 1);
    EXPECT_EQ(state.statusLine, "Projekt odebran ze seznamu: a");
    EXPECT_EQ(foldersOf(state), std::vector<std::string>{b});
    EXPECT_FALSE(state.hubMenuOpen);
    EXPECT_EQ(state.hubMenuTarget, -1);
    EXPECT_TRUE(isProjectFolder(a));
    std::vector<std::string> saved;
    ASSERT_TRUE(readTextFileLines(recentFile(), saved));
    EXPECT_EQ(saved, std::vector<std::string>{b});
}

TEST_F(RecentProjects, DeleteAnsweredNoOrRefusedKeepsEverything) {
    const std::string a = makeProject("a");
    const std::string exeParent = makeProject("exeParent");
    headlessSetExecutableDir(exeParent + "/bin");
    makeFolder("exeParent/bin");
    rememberProject(state, a);
    rememberProject(state, exeParent);

    state.hubMenuOpen = true;
    headlessQueueBoxAnswer(BoxAnswer::No);
    // The list is exeParent, a, so this asks about a. The answer has to be consumed even though
    // nothing is deleted.
    deleteProjectFromDisk(state, 1);
    EXPECT_EQ(state.statusLine, "Smazani projektu zruseno.");
    EXPECT_FALSE(state.hubMenuOpen);
    EXPECT_TRUE(isProjectFolder(a));
    EXPECT_EQ(headlessQueuedBoxAnswers(), 0u);

    // The folder holding the running program, and the same folder through a link.
    fs::create_directory_symlink(exeParent, path("linkToExe"));
    // The check must cover the program's folder, a parent of it and a link that leads there. A
    // comparison of path text alone would miss the link. The status line is cleared each time so
    // that an old message cannot pass the test.
    for (const std::string& folder : {exeParent, exeParent + "/bin", path("linkToExe")}) {
        setStatus(state, "");
        EXPECT_FALSE(moveFolderToRecycleBin(state, folder)) << folder;
        EXPECT_EQ(state.statusLine, "Tuto slozku nejde smazat, protoze z ni bezi VizoRurovo.") << folder;
    }
    state.hubMenuOpen = true;
    // Passes the answer straight in, without a box. Even a yes must not get past the refusal, and
    // the entry stays.
    deleteProjectAnswered(state, 0, true);
    EXPECT_EQ(state.statusLine, "Tuto slozku nejde smazat, protoze z ni bezi VizoRurovo.");
    EXPECT_EQ(state.recentProjects.size(), 2u);
    EXPECT_TRUE(isProjectFolder(exeParent));
    EXPECT_FALSE(state.hubMenuOpen);
}

TEST_F(RecentProjects, DeleteOfAVanishedFolderFailsAndKeepsTheEntry) {
    const std::string a = makeProject("a");
    rememberProject(state, a);
    fs::remove_all(a);
    // A confirmed delete that fails keeps its entry, so the list changes only after the folder has
    // really gone.
    deleteProjectAnswered(state, 0, true);
    EXPECT_EQ(state.statusLine, "Projekt se nepodarilo smazat: a");
    EXPECT_EQ(state.recentProjects.size(), 1u);
}

}  // namespace

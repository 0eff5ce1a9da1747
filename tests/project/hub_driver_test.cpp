// The Hub flows that need a prepared disk (a recent list, a folder holding
// only Files, a trash) run the real program through the headless driver, one
// process per run, with HOME and the XDG folders inside the test's own
// temporary folder, and check the files it leaves behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/text_file.h"

namespace fs = std::filesystem;

namespace {

// Compared byte for byte with the script in both kinds of new project, so a changed line ending or
// a byte order mark fails as well as changed text.
constexpr const char* kPlayerScriptBytes =
    "// VizoRurovo PlayerController\n\nfloat moveSpeed = 4.0f;\n\nvoid Update() {\n"
    "    // W/S/A/D pohyb je zatim spousten enginem podle nazvu PlayerController.\n}\n";

// Gives each test a private folder tree and the means to fill it, run the driver on it and read
// back the results. Prepare projects and the recent list before calling run(), since the driver is
// a separate process that shares nothing with the test but the disk.
class HubDriver : public ::testing::Test {
protected:
    void SetUp() override {
        driver = std::string(VIZO_BINARY_DIR) + "/vizorurovo-headless";
        // Skipping here leaves the test body out, but TearDown still runs, with root empty.
        if (!fs::exists(driver)) GTEST_SKIP() << "no headless driver at " << driver;
        std::random_device seed;
        // The random part keeps test processes that run at the same time out of each other's
        // folders.
        root = (fs::temp_directory_path() / ("vizo_hub_" + std::to_string(seed()))).string();
        for (const char* sub : {"home", "state", "data", "work", "exe", "projects"}) fs::create_directories(root + "/" + sub);
    }
    void TearDown() override {
        std::error_code ec;
        if (!root.empty()) fs::remove_all(root, ec);
    }

    // Runs the driver on the script (${ROOT} stands for the temporary folder);
    // returns what it printed.
    std::string run(std::string script, const std::string& exeDir = "") {
        // 7 is the length of "${ROOT}". The script is taken by value, so the caller's text keeps
        // its placeholders.
        for (size_t at; (at = script.find("${ROOT}")) != std::string::npos;) script.replace(at, 7, root);
        const std::string scriptPath = root + "/script.vzs";
        // The unnamed stream is closed at the end of this statement, so the script is completely
        // on disk before the driver starts.
        std::ofstream(scriptPath, std::ios::binary) << script;
        const std::string outPath = root + "/out.txt";
        // The variables are set for this one command only, and the test's own environment stays as
        // it is. The quotes keep paths with spaces in one piece. Error output goes into the same
        // file, so an unexpected message breaks the exact comparisons in the tests.
        const std::string command = "HOME='" + root + "/home' XDG_STATE_HOME='" + root + "/state' XDG_DATA_HOME='" +
                                    root + "/data' '" + driver + "' --workdir '" + root + "/work' --exe-dir '" +
                                    (exeDir.empty() ? root + "/exe" : exeDir) + "' '" + scriptPath + "' > '" +
                                    outPath + "' 2>&1";
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
        // The output is returned even after a failure, so the test's own comparison shows what was
        // printed.
        const int code = std::system(command.c_str());
        EXPECT_EQ(code, 0) << command;
        return readBytes(outPath);
    }
    // A file that cannot be opened reads as an empty string, so a missing file fails at the
    // comparison that uses it.
    static std::string readBytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Makes the least that stands for a project: a Files folder and, unless told otherwise, a
    // project.vorn holding just its header line. Returns the folder's full path, as the recent
    // list stores it.
    std::string project(const std::string& name, bool withProjectFile = true) {
        const std::string folder = root + "/projects/" + name;
        fs::create_directories(folder + "/Files");
        if (withProjectFile) writeTextFile(folder + "/project.vorn", {"VIZORUROVO_PROJECT\t1"});
        return folder;
    }
    // The folder is made here because the driver may not have run yet. A failed ASSERT leaves only
    // this helper, and the calling test carries on.
    void writeRecent(const std::vector<std::string>& lines) {
        fs::create_directories(root + "/state/VizoRurovo");
        ASSERT_TRUE(writeTextFile(recentFile(), lines));
    }
    std::vector<std::string> recentLines() {
        std::vector<std::string> lines;
        readTextFileLines(recentFile(), lines);
        return lines;
    }
    // Lies below the folder that run() passes as XDG_STATE_HOME, so the test and the driver use
    // the same list.
    std::string recentFile() const { return root + "/state/VizoRurovo/recent-projects.txt"; }

    std::string driver;
    std::string root;
};

TEST_F(HubDriver, BasicThenEmptyProjectInOneParent) {
    const std::string parent = root + "/projects";
    // The folder answer is queued before the click that asks for it, so it is ready when the
    // question comes.
    const std::string first = run(
        "frame\nanswer-folder ${ROOT}/projects\nclick 1100 260\nframe\nprint status\nprint title\n");
    EXPECT_EQ(first, "status: Zakladni projekt vytvoren: " + parent + "/VizoRurovoProject\n"
                     "title: VizoRurovo - VizoRurovoProject\nexit: 0\n");
    // A second start lists the first project and creates the empty one beside it.
    const std::string second = run(
        "frame\nprint state recentProjects\nanswer-folder ${ROOT}/projects\nclick 1100 350\nframe\nprint status\n"
        "print title\n");
    // The list is printed before the click, so it holds just the first project, which this new
    // process can know only from disk. VizoRurovoProject is already taken in the parent folder,
    // hence the "_01".
    EXPECT_EQ(second, "{\"recentProjects\":[{\"name\":\"VizoRurovoProject\",\"folder\":\"" + parent +
                          "/VizoRurovoProject\"}]}\n"
                          "status: Prazdny projekt vytvoren: " + parent + "/VizoRurovoProject_01\n"
                          "title: VizoRurovo - VizoRurovoProject_01\nexit: 0\n");

    const struct {
        const char* name;
        size_t objects;
    } made[] = {{"VizoRurovoProject", 6}, {"VizoRurovoProject_01", 2}};
    for (const auto& m : made) {
        const std::string folder = parent + "/" + m.name;
        EXPECT_EQ(readBytes(folder + "/Files/scripts/PlayerController.cpp"), kPlayerScriptBytes) << m.name;
        for (const char* sub : {"imported", "scripts", "Scenes"}) EXPECT_TRUE(fs::is_directory(folder + "/Files/" + sub));
        std::vector<std::string> scene, projectFile;
        ASSERT_TRUE(readTextFileLines(folder + "/Files/Scenes/Main.scene", scene));
        ASSERT_TRUE(readTextFileLines(folder + "/project.vorn", projectFile));
        // One header line and one line per object: 7 lines for the basic project and 3 for the
        // empty one. The project file has three lines ahead of its objects, which makes 9 and 5.
        ASSERT_EQ(scene.size(), 1 + m.objects) << m.name;
        EXPECT_EQ(scene[0], "VIZORUROVO_SCENE\t1");
        // Has to stop the test on a mismatch: std::equal below gets no end for the project file
        // and would read past it if lines were missing.
        ASSERT_EQ(projectFile.size(), 3 + m.objects) << m.name;
        EXPECT_EQ(projectFile[0], "VIZORUROVO_PROJECT\t1");
        EXPECT_EQ(projectFile[1], "FILES\tFiles");
        EXPECT_EQ(projectFile[2], "CURRENT_SCENE\tFiles/Scenes/Main.scene");
        // The project file carries the same object lines as the scene.
        EXPECT_TRUE(std::equal(scene.begin() + 1, scene.end(), projectFile.begin() + 3)) << m.name;
    }
    // The newest project comes first.
    EXPECT_EQ(recentLines(), (std::vector<std::string>{parent + "/VizoRurovoProject_01", parent + "/VizoRurovoProject"}));
}

TEST_F(HubDriver, RecentListFileIsCleanedOnStart) {
    std::vector<std::string> lines;
    std::vector<std::string> projects;
    for (int i = 0; i < 15; ++i) projects.push_back(project("p" + std::to_string(i)));
    lines.push_back(projects[0]);
    lines.push_back(projects[1]);
    lines.push_back(projects[0] + "/.");  // the same folder a second time
    lines.push_back(root + "/projects/missing");
    // That makes 17 lines for 15 usable projects. The repeated and missing folders must be dropped
    // before the list is cut to 12, which leaves p0 to p11. Cutting first would leave only ten, p0
    // to p9.
    for (int i = 2; i < 15; ++i) lines.push_back(projects[size_t(i)]);
    writeRecent(lines);

    const std::string out = run("frame\nprint state recentProjects\n");
    std::string expectedJson = "{\"recentProjects\":[";
    for (int i = 0; i < 12; ++i)
        expectedJson += std::string(i ? "," : "") + "{\"name\":\"p" + std::to_string(i) + "\",\"folder\":\"" +
                        projects[size_t(i)] + "\"}";
    EXPECT_EQ(out, expectedJson + "]}\nexit: 0\n");
    // The cleaned list is also written back to the file, not just shown.
    EXPECT_EQ(recentLines(), std::vector<std::string>(projects.begin(), projects.begin() + 12));
}

TEST_F(HubDriver, OpenAFolderHoldingOnlyFiles) {
    const std::string folder = project("bare", false);
    // No project.vorn is present, so the Files folder alone must be enough for the folder to open.
    const std::string out = run("frame\nanswer-folder ${ROOT}/projects/bare\nclick 1200 36\nframe\nprint status\n"
                                "print title\nprint state projectHubShown selectedObject\n");
    EXPECT_EQ(out,
              "status: Projekt otevren, ale project.vorn nebyl nalezen. Vytvorena vychozi scena.\n"
              "title: VizoRurovo - bare\n{\"projectHubShown\":false,\"selectedObject\":2}\nexit: 0\n");
    std::vector<std::string> scene;
    ASSERT_TRUE(readTextFileLines(folder + "/Files/Scenes/Main.scene", scene));
    // The header and six objects, as many as a new basic project gets.
    EXPECT_EQ(scene.size(), 7u);
    EXPECT_FALSE(fs::exists(folder + "/project.vorn"));  // written on the next save
    EXPECT_EQ(recentLines(), std::vector<std::string>{folder});
}

TEST_F(HubDriver, MenuRemovesAndCancelsAndTrashes) {
    const std::string keep = project("keep");
    const std::string gone = project("gone");
    const std::string removed = project("removed");
    // "link" names the same folder as "gone" by another path.
    fs::create_directory_symlink(gone, root + "/projects/link");
    // Rows are 78 pixels apart, so presses at y 200 and 278 hit rows 0 and 1. In the menu, remove
    // is clicked 45 pixels below the right press and delete 80 below. The list moves up as entries
    // go: once "removed" is gone, "keep" is row 0 and "gone" row 1, and once "gone" is trashed,
    // "link" takes row 1.
    writeRecent({removed, keep, gone, root + "/projects/link"});
    // Rows: 0 removed, 1 keep, 2 gone, 3 link. The menu opens where the right press was.
    const std::string out = run(
        "frame\n"
        "rclick 300 200\nframe\nprint status\n"
        "move 400 245\nclick 400 245\nframe\nprint status\n"       // remove row 0 from the list
        "rclick 300 200\nanswer-box no\nclick 400 280\nframe\nprint status\n"   // delete "keep": No
        "rclick 300 278\nanswer-box yes\nclick 400 358\nframe\nprint status\n"  // delete "gone": Yes
        "click 300 278\nframe\nprint status\nprint state recentProjects\n");   // "link" now leads nowhere
    EXPECT_EQ(out, "status: Project menu: removed\n"
                   "status: Projekt odebran ze seznamu: removed\n"
                   "status: Smazani projektu zruseno.\n"
                   "status: Projekt presunut do kose: gone\n"
                   "status: Vybrana slozka neni VizoRurovo projekt.\n"
                   "{\"recentProjects\":[{\"name\":\"keep\",\"folder\":\"" + keep + "\"}]}\nexit: 0\n");
    // Taking a project off the list leaves its folder on disk, and so does answering No.
    EXPECT_TRUE(fs::is_directory(removed));
    EXPECT_TRUE(fs::is_directory(keep));
    EXPECT_FALSE(fs::exists(gone));
    // The folder is moved whole, with its contents, into the trash below the test's XDG_DATA_HOME,
    // next to an info record of where it came from.
    EXPECT_TRUE(fs::is_directory(root + "/data/Trash/files/gone/Files"));
    const std::string info = readBytes(root + "/data/Trash/info/gone.trashinfo");
    EXPECT_NE(info.find("[Trash Info]"), std::string::npos);
    EXPECT_NE(info.find("Path="), std::string::npos);
    EXPECT_EQ(recentLines(), std::vector<std::string>{keep});
}

TEST_F(HubDriver, TheRunningProgramsFolderIsNeverTrashed) {
    const std::string home = project("home");
    fs::create_directories(home + "/bin");
    writeRecent({home});
    // The program's folder is given as home/bin, inside the project to be deleted. Yes is already
    // queued, so only the refusal itself can keep the project, which must also stay in the list.
    const std::string out =
        run("frame\nrclick 300 200\nanswer-box yes\nclick 400 280\nframe\nprint status\nprint state recentProjects\n",
            home + "/bin");
    EXPECT_EQ(out, "status: Tuto slozku nejde smazat, protoze z ni bezi VizoRurovo.\n"
                   "{\"recentProjects\":[{\"name\":\"home\",\"folder\":\"" + home + "\"}]}\nexit: 0\n");
    EXPECT_TRUE(fs::is_directory(home + "/Files"));
    EXPECT_FALSE(fs::exists(root + "/data/Trash/files/home"));
}

}  // namespace

// Twelve remembered projects and six rows: the wheel over the list scrolls
// it by one entry a notch, within the list, and a press (left or right) acts
// on the entry drawn in the row it lands on.
TEST_F(HubDriver, TheWheelScrollsTheRecentListToEveryProject) {
    std::vector<std::string> lines;
    for (int i = 0; i < 12; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "P%02d", i);
        lines.push_back(project(name));
    }
    // With twelve entries and six rows the first row can show at most entry 6. Twenty notches down
    // therefore stop at 6, where the last row holds P11, and two notches back up give 4, not a
    // count from 20. In the right-click case, three notches and row 2 (y 356) give P05.
    const struct {
        const char* wheel;  // the wheel commands before the press
        const char* press;
        const char* expected;
    } cases[] = {
        {"", "click 300 200", "title: VizoRurovo - P00"},
        {"wheel 0 -1\n", "click 300 200", "title: VizoRurovo - P01"},
        {"wheel 0 -20\n", "click 300 600", "title: VizoRurovo - P11"},  // the last row shows the last project
        {"wheel 0 -20\nwheel 0 2\n", "click 300 200", "title: VizoRurovo - P04"},
        {"wheel 0 5\n", "click 300 200", "title: VizoRurovo - P00"},  // nothing above the first
        {"wheel 0 -3\n", "rclick 300 356", "status: Project menu: P05"},
        {"move 1200 400\nwheel 0 -3\n", "click 300 200", "title: VizoRurovo - P00"},  // not over the list
    };
    for (const auto& c : cases) {
        // Written again for each case, so that every run starts from the same order whatever the
        // one before left in the file.
        writeRecent(lines);
        // Puts the pointer over the list, as the wheel acts on what lies under it. The last case
        // moves it away again before scrolling.
        std::string script = "frame\nmove 400 300\n";
        script += c.wheel;
        script += "frame\n" + std::string(c.press) + "\nframe\n";
        // The expected text chooses the command: rfind with position 0 tests whether it starts
        // with "title", which is printed after opening a project, while a right press reports in
        // the status.
        script += std::string(c.expected).rfind("title", 0) == 0 ? "print title\n" : "print status\n";
        EXPECT_EQ(run(script), std::string(c.expected) + "\nexit: 0\n") << c.wheel << c.press;
    }
}

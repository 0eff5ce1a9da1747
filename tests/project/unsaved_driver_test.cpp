// The question before unsaved changes are thrown away, answered in the real
// program through the headless driver (one process per run, HOME and the XDG
// folders inside the test's temporary folder), with the files it leaves
// behind checked afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

class UnsavedRun : public ::testing::Test {
protected:
    std::string driver, dir;

    void SetUp() override {
        driver = std::string(VIZO_BINARY_DIR) + "/vizorurovo-headless";
        if (!fs::exists(driver)) GTEST_SKIP() << "no headless driver at " << driver;
        dir = (fs::temp_directory_path() / ("vizo_unsaved_" + std::to_string(std::random_device{}()))).string();
        for (const char* sub : {"home", "state", "work"}) fs::create_directories(dir + "/" + sub);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(project() + "/Files/Scenes", fs::perms::owner_all, ec);
        if (!dir.empty()) fs::remove_all(dir, ec);
    }

    // The driver's output for a script; @ stands for the temporary folder.
    std::string run(std::string script) {
        for (size_t at; (at = script.find('@')) != std::string::npos;) script.replace(at, 1, dir);
        std::ofstream(dir + "/s.vzs") << script;
        const std::string command = "HOME='" + dir + "/home' XDG_STATE_HOME='" + dir + "/state' '" + driver +
                                    "' --size 640x400 --workdir '" + dir + "/work' '" + dir + "/s.vzs' > '" + dir +
                                    "/out.txt' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return bytes(dir + "/out.txt");
    }
    static std::string bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string project() const { return dir + "/work/VizoRurovoProject"; }
    std::string scene() const { return project() + "/Files/Scenes/Main.scene"; }
    // Object lines of the saved scene.
    int savedObjects() const {
        const std::string text = bytes(scene());
        int count = 0;
        for (size_t at = 0; (at = text.find("\nO\t", at)) != std::string::npos; ++at) ++count;
        return count;
    }
    bool recoveryLeft() const {
        const fs::path folder = dir + "/state/VizoRurovo/recovery";
        return fs::exists(folder) && !fs::is_empty(folder);
    }
};

// A new basic project holds six objects; G adds a seventh. The frames after
// the change pass the quiet time, so a recovery copy exists when asked.
constexpr const char* kCreateAndChange = "answer-folder @/work\npress ctrl+N\nframe\npress G\nframe 200\n";

TEST_F(UnsavedRun, EachAnswerOnQuitLeavesTheFilesItPromises) {
    struct Case {
        const char* quit;
        const char* answer;
        int objectsOnDisk;
    };
    const Case cases[] = {
        {"press ESCAPE", "yes", 7},
        {"press ESCAPE", "no", 6},
        {"close", "yes", 7},
        {"close", "no", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quit) + " answered " + c.answer);
        fs::remove_all(dir + "/work");
        fs::remove_all(dir + "/state");
        fs::create_directories(dir + "/work");
        const std::string out = run(std::string(kCreateAndChange) + "answer-box " + c.answer + "\n" + c.quit +
                                    "\nframe\npress G\nframe\n");
        // The program ended at the quit: the key after it reached nothing.
        EXPECT_NE(out.find("the program has quit"), std::string::npos) << out;
        EXPECT_EQ(out.find("no queued answer"), std::string::npos) << out;
        EXPECT_EQ(savedObjects(), c.objectsOnDisk);
        EXPECT_FALSE(recoveryLeft());
    }
}

// The scene file cannot be written: its folder is read-only, or the file is
// a link that leads out of the project (refused even where permissions do
// not bind, as for root).
TEST_F(UnsavedRun, AFailedSaveOnAnoKeepsTheProgramAndTheChange) {
    const std::string scenes = project() + "/Files/Scenes";
    const std::function<bool()> breakings[] = {
        [&] {
            fs::permissions(scene(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            fs::permissions(scenes, fs::perms::owner_read | fs::perms::owner_exec);
            // Where a file can still be made in the folder, nothing is read-only.
            std::ofstream probe(scenes + "/probe");
            return !probe.is_open();
        },
        [&] {
            fs::rename(scene(), dir + "/outside.scene");
            fs::create_symlink(dir + "/outside.scene", scene());
            return true;
        },
    };
    for (size_t i = 0; i < std::size(breakings); ++i) {
        SCOPED_TRACE("breaking " + std::to_string(i));
        std::error_code ec;
        if (fs::exists(scenes)) fs::permissions(scenes, fs::perms::owner_all, ec);
        fs::remove_all(dir + "/work");
        fs::create_directories(dir + "/work");
        run("answer-folder @/work\npress ctrl+N\nframe\npress ESCAPE\nframe\n");
        ASSERT_TRUE(fs::exists(scene()));
        if (!breakings[i]()) continue;  // permissions do not bind here
        const std::string before = bytes(scene());
        const std::string out = run(
            "answer-folder @/work/VizoRurovoProject\npress ctrl+O\nframe\npress G\nframe\n"
            "answer-box yes\npress ESCAPE\nframe\nprint status\nprint title\nprint state undoDepth\n");
        EXPECT_NE(out.find("status: Projekt se nepodarilo ulozit."), std::string::npos) << out;
        EXPECT_NE(out.find("title: *VizoRurovo - VizoRurovoProject"), std::string::npos) << out;
        EXPECT_NE(out.find("{\"undoDepth\":1}"), std::string::npos) << out;
        EXPECT_EQ(out.find("the program has quit"), std::string::npos) << out;
        EXPECT_EQ(bytes(scene()), before);
        fs::permissions(scenes, fs::perms::owner_all, ec);
    }
}

}  // namespace

// The remembered window and panel sizes: the file's lines, damaged files,
// and a session that resizes, quits and starts again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/window_settings.h"

namespace fs = std::filesystem;

namespace {

// All six values differ from one another and from the panel sizes 230, 320 and 132 of a fresh
// session, so a field that is dropped, swapped or left at its default shows up.
TEST(WindowSettingsFile, KeepsEveryValueThroughItsLines) {
    WindowSettings s;
    s.windowWidth = 1600;
    s.windowHeight = 900;
    s.maximised = true;
    s.hierarchyWidth = 300;
    s.inspectorWidth = 410;
    s.bottomPanelHeight = 200;
    const std::optional<WindowSettings> back = parseSettingsLines(settingsLines(s));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->windowWidth, 1600);
    EXPECT_EQ(back->windowHeight, 900);
    EXPECT_TRUE(back->maximised);
    EXPECT_EQ(back->hierarchyWidth, 300);
    EXPECT_EQ(back->inspectorWidth, 410);
    EXPECT_EQ(back->bottomPanelHeight, 200);
}

// The unchanged lines must parse first; otherwise every refusal below would prove nothing. They
// are the header, the window, the maximised flag and the panels, in that order, and each case
// spoils one thing about them. The answer must be an empty optional, not settings with the bad
// part defaulted.
TEST(WindowSettingsFile, RefusesADamagedFileWhole) {
    const std::vector<std::string> good = settingsLines(WindowSettings{});
    ASSERT_TRUE(parseSettingsLines(good).has_value());
    struct Case {
        const char* what;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"empty", {}},
        {"another header", {"VizoRurovo settings 2", good[1], good[2], good[3]}},
        {"no panels", {good[0], good[1], good[2]}},
        {"no window", {good[0], good[2], good[3]}},
        {"a repeated line", {good[0], good[1], good[1], good[2], good[3]}},
        {"an unknown line", {good[0], good[1], good[2], good[3], "colour\t3"}},
        {"a negative panel", {good[0], good[1], good[2], "panels\t-5\t320\t132"}},
        {"a huge window", {good[0], "window\t99999\t820", good[2], good[3]}},
        {"a tiny window", {good[0], "window\t10\t10", good[2], good[3]}},
        {"text for a number", {good[0], "window\twide\t820", good[2], good[3]}},
        {"a number with a tail", {good[0], "window\t1360px\t820", good[2], good[3]}},
        {"a missing field", {good[0], "window\t1360", good[2], good[3]}},
        {"an extra field", {good[0], good[1], good[2], "panels\t230\t320\t132\t4"}},
        {"maximised neither 0 nor 1", {good[0], good[1], "maximised\tyes", good[3]}},
    };
    for (const Case& c : cases) EXPECT_FALSE(parseSettingsLines(c.lines).has_value()) << c.what;
}

// Runs the driver twice or more in one sandbox, as a user starts the editor
// again on the same account.
class RememberedSession : public ::testing::Test {
protected:
    // The test's name keeps the tests of this fixture apart, and removing the folder first clears
    // what an interrupted run left, since a leftover settings file would change the sizes a
    // session starts with.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vizo-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        for (const char* sub : {"home", "state", "data", "config", "work"}) fs::create_directories(dir / sub);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Settings pass from one call to the next within a test because all calls share dir, while
    // HOME and the XDG variables keep the driver away from the user's own files. The result holds
    // stdout and stderr together, and it is returned even when the exit status is wrong.
    std::string run(const std::string& script, const std::string& options = "") {
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the driver starts.
        std::ofstream(dir / "script.vzs") << script;
        const std::string d = dir.string();
        const std::string command = "cd '" + d + "' && WORK='" + d + "/work' HOME='" + d + "/home' XDG_STATE_HOME='" +
                                    d + "/state' XDG_DATA_HOME='" + d + "/data' XDG_CONFIG_HOME='" + d +
                                    "/config' '" VIZO_BINARY_DIR "/vizorurovo-headless' --workdir work " + options +
                                    " script.vzs > out.txt 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::stringstream out;
        out << std::ifstream(dir / "out.txt").rdbuf();
        return out.str();
    }

    fs::path settingsFile() const { return dir / "config" / "VizoRurovo" / "settings.txt"; }

    fs::path dir;
};

// The print comes before anything a test appends, so it reports the sizes a session starts with.
// The text ends in a newline, so further commands can follow directly.
const char* const kOpenAndPrint = R"(answer-folder ${WORK}
frame
press ctrl+N
frame 2
print state hierarchyWidth inspectorWidth bottomPanelHeight viewportRect
)";

TEST_F(RememberedSession, ComesBackAtTheSizesItWasLeftAt) {
    const std::string defaults = run(kOpenAndPrint);
    // The first drag takes the Hierarchy edge from x 230 to 290. The second takes the bottom
    // panel's edge from y 568, which is 700 - 132, up to 520, leaving 700 - 520 = 180 pixels.
    run(std::string(kOpenAndPrint) + R"(resize 1100 700
frame
down 230 300
frame
move 290 300
frame
up 290 300
frame
down 500 568
frame
move 500 520
frame
up 500 520
frame
print state hierarchyWidth bottomPanelHeight
close
frame
)");
    ASSERT_TRUE(fs::exists(settingsFile()));
    const std::string again = run(kOpenAndPrint);
    EXPECT_NE(again, defaults);
    // The viewport lies between the panels of a 1100 x 700 window.
    EXPECT_NE(again.find("{\"hierarchyWidth\":290,\"inspectorWidth\":320,\"bottomPanelHeight\":180,"
                         "\"viewportRect\":[290,42,780,520]}"),
              std::string::npos)
        << again;

    // The driver's own --size outranks the remembered window size, and a run
    // at a size of its own choosing leaves the file as it was.
    const std::string sized = run(kOpenAndPrint, "--size 1360x820");
    // The panels keep their remembered sizes in the larger window: the right edge is 1360 - 320 =
    // 1040 and the bottom is 820 - 180 = 640.
    EXPECT_NE(sized.find("\"viewportRect\":[290,42,1040,640]"), std::string::npos) << sized;
    EXPECT_NE(run(kOpenAndPrint).find("[290,42,780,520]"), std::string::npos);
}

// Both sides are raised separately to the minimum, so 120 x 90 is written as 200 x 200.
TEST_F(RememberedSession, ATinyWindowComesBackAtTheSmallestSizeKept) {
    run(std::string(kOpenAndPrint) + "resize 120 90\nframe\nclose\nframe\n");
    std::stringstream written;
    written << std::ifstream(settingsFile()).rdbuf();
    EXPECT_NE(written.str().find("window\t200\t200"), std::string::npos) << written.str();
}

TEST_F(RememberedSession, IgnoresADamagedFileAndReplacesItAtExit) {
    const std::string defaults = run(kOpenAndPrint);
    fs::create_directories(settingsFile().parent_path());
    // The last text is valid up to its missing panels line. Taking over its 1100 x 700 window
    // would change the printed viewport, so equal output shows that nothing of it was used.
    for (const char* damage : {"", "VizoRurovo settings 1\nwindow\t-1\t0\n", "\x89PNG garbage\n\n\n",
                               "VizoRurovo settings 1\nwindow\t1100\t700\nmaximised\t0\n"}) {
        // Truncating matters because the previous round's run has already written a whole file
        // here.
        std::ofstream(settingsFile(), std::ios::binary | std::ios::trunc) << damage;
        EXPECT_EQ(run(kOpenAndPrint), defaults) << "damage: " << damage;
    }
    // What the last run wrote back is whole again.
    std::stringstream written;
    written << std::ifstream(settingsFile()).rdbuf();
    EXPECT_NE(written.str().find("panels\t230\t320\t132"), std::string::npos) << written.str();
}

}  // namespace

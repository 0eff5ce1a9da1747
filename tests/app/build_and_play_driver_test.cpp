// A project built and then played, through the real program on the headless
// driver: one driver process builds (Ctrl+B with answered folders), another
// starts with --exe-dir on the build folder and so becomes the player. The
// files the build leaves and the frames the player shows are checked here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

std::string fileBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class BuildAndPlay : public ::testing::Test {
protected:
    void SetUp() override {
        driver = std::string(VIZO_BINARY_DIR) + "/vizorurovo-headless";
        player = std::string(VIZO_BINARY_DIR) + "/vizorurovo";
        if (!fs::exists(driver) || !fs::exists(player)) GTEST_SKIP() << "no driver or windowed build in " << VIZO_BINARY_DIR;
        std::random_device seed;
        root = (fs::temp_directory_path() / ("vizo_build_" + std::to_string(seed()))).string();
        for (const char* sub : {"xdg", "work", "exe", "projects", "out"}) fs::create_directories(root + "/" + sub);
    }
    void TearDown() override {
        std::error_code ec;
        if (!root.empty()) fs::remove_all(root, ec);
    }

    // The driver's output for the script (ROOT stands for the temporary
    // folder), started as if the executable lay in exeDir; the program and
    // the driver must exit with 0.
    std::string drive(std::string script, const std::string& exeDir) {
        for (size_t at; (at = script.find("ROOT")) != std::string::npos;) script.replace(at, 4, root);
        const std::string scriptFile = root + "/script.vzs";
        std::ofstream(scriptFile, std::ios::binary) << script;
        const std::string xdg = root + "/xdg";
        const std::string command = "HOME='" + xdg + "' XDG_STATE_HOME='" + xdg + "' XDG_DATA_HOME='" + xdg + "' '" +
                                    driver + "' --workdir '" + root + "/work' --exe-dir '" + exeDir + "' '" +
                                    scriptFile + "' > '" + root + "/out.txt' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command << "\n" << fileBytes(root + "/out.txt");
        return fileBytes(root + "/out.txt");
    }
    std::string editor(const std::string& script) { return drive(script, root + "/exe"); }

    std::string driver, player, root;
};

// Every regular file and folder under folder by its path relative to it,
// with its bytes (a folder's are empty).
std::map<std::string, std::string> treeOf(const std::string& folder) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        tree[fs::relative(entry.path(), folder).string()] = entry.is_regular_file() ? fileBytes(entry.path()) : "";
    return tree;
}

TEST_F(BuildAndPlay, TwoBuildsBesideEachOtherEachWithTheWholeProject) {
    editor("answer-folder ROOT/projects\nframe\npress ctrl+N\nframe\n"
           "answer-folder ROOT/out\npress ctrl+B\nframe\n");
    const std::string project = root + "/projects/VizoRurovoProject";
    const std::string first = root + "/out/VizoRurovoProject_Build";
    ASSERT_TRUE(fs::is_directory(first));
    const auto projectFilesThen = treeOf(project + "/Files");
    const auto firstTree = treeOf(first);
    const auto firstTime = fs::last_write_time(first + "/project.vorn");

    // A change, then the second build: the first stays as it was.
    const std::string out = editor("answer-folder ROOT/projects/VizoRurovoProject\npress ctrl+O\nframe\n"
                                   "press G\nframe\nanswer-folder ROOT/out\npress ctrl+B\nframe\nprint status\n");
    const std::string second = root + "/out/VizoRurovoProject_Build_01";
    EXPECT_EQ(linesOf(out)[0], "status: Projekt sestaven do: " + second);
    EXPECT_EQ(treeOf(first), firstTree);
    EXPECT_EQ(fs::last_write_time(first + "/project.vorn"), firstTime);
    EXPECT_NE(fileBytes(second + "/project.vorn").find("GameObject_06"), std::string::npos);

    // Files with the project's layout, byte for byte, as it was at each build.
    EXPECT_EQ(treeOf(first + "/Files"), projectFilesThen);
    EXPECT_EQ(treeOf(second + "/Files"), treeOf(project + "/Files"));
    for (const std::string& build : {first, second}) {
        EXPECT_NE(fileBytes(build + "/project.vorn").find("CURRENT_SCENE\tFiles/Scenes/Main.scene\r\n"),
                  std::string::npos);
        EXPECT_EQ(fileBytes(build + "/VornGame.exe"), fileBytes(player));
        EXPECT_TRUE(fs::exists(build + "/assets/ve.png"));
    }
}

TEST_F(BuildAndPlay, AProjectNamedWithSpacesBuildsUnderscoreBuild) {
    editor("answer-folder ROOT/projects\nframe\npress ctrl+N\nframe\n");
    fs::rename(root + "/projects/VizoRurovoProject", root + "/projects/   ");
    const std::string out = editor("answer-folder \"ROOT/projects/   \"\npress ctrl+O\nframe\n"
                                   "answer-folder ROOT/out\npress ctrl+B\nframe\nprint status\n");
    EXPECT_EQ(linesOf(out)[0], "status: Projekt sestaven do: " + root + "/out/_Build");
    EXPECT_TRUE(fs::exists(root + "/out/_Build/project.vorn"));
}

TEST_F(BuildAndPlay, TheEditorStaysOnItsProjectWhateverTheBuild) {
    const char* keys = "print state projectFolder filesRoot filesFolder currentScenePath fileEntries textures "
                       "meshes selectedObject objects title\n";
    fs::create_directories(root + "/readonly");
    std::ofstream(root + "/plain.txt") << "x";
    const std::string out = editor(std::string("answer-folder ROOT/projects\nframe\npress ctrl+N\nframe\n") + keys +
                                   "answer-folder ROOT/plain.txt\npress ctrl+B\nframe\nprint status\n" + keys +
                                   "answer-folder ROOT/out\npress ctrl+B\nframe\nprint status\n" + keys);
    const std::vector<std::string> lines = linesOf(out);
    ASSERT_GE(lines.size(), 5u) << out;
    EXPECT_EQ(lines[1], "status: Projekt se nepodarilo sestavit.");
    EXPECT_EQ(lines[2], lines[0]) << "after the failed build";
    EXPECT_EQ(lines[3], "status: Projekt sestaven do: " + root + "/out/VizoRurovoProject_Build");
    EXPECT_EQ(lines[4], lines[0]) << "after the build";
    EXPECT_NE(lines[0].find(root + "/projects/VizoRurovoProject/Files/Scenes/Main.scene"), std::string::npos);
}

TEST_F(BuildAndPlay, TheBuildPlaysFullWindowThroughItsFirstCamera) {
    editor("answer-folder ROOT/projects\nframe\npress ctrl+N\nframe\n"
           "answer-folder ROOT/out\npress ctrl+B\nframe\n"
           "frame\nshot ROOT/editor.png\n");
    const std::string build = root + "/out/VizoRurovoProject_Build";
    const std::string out = drive("print title\nframe\nshot ROOT/game.png\n"
                                  "print state gameRuntime playMode projectHubShown viewportRect score\n"
                                  "press ESCAPE\nframe\npress W\n",
                                  build);
    const std::vector<std::string> lines = linesOf(out);
    ASSERT_EQ(lines.size(), 4u) << out;
    EXPECT_EQ(lines[0], "title: VornGame");
    EXPECT_EQ(lines[1],
              R"({"gameRuntime":true,"playMode":true,"projectHubShown":false,"viewportRect":[0,0,1360,820],"score":0})");
    EXPECT_EQ(lines[2], "warning line 7: the program has quit; press ignored") << "Escape ends it at once";
    EXPECT_EQ(lines[3], "exit: 0");

    DecodedImage game, editorFrame;
    ASSERT_TRUE(platformDecodeImageFile(root + "/game.png", game));
    ASSERT_TRUE(platformDecodeImageFile(root + "/editor.png", editorFrame));
    ASSERT_EQ(game.width, 1360);
    ASSERT_EQ(game.height, 820);
    // The camera's background (the basic scene's 2D2219) reaches every
    // corner's top row: no menu bar, no panels, the view is the whole window.
    const uint32_t background = 0x2D2219;
    for (int x : {0, 200, 680, 1200, 1359}) EXPECT_EQ(game.argb[size_t(x)] & 0xFFFFFF, background) << x;
    EXPECT_NE(editorFrame.argb[0] & 0xFFFFFF, background) << "the editor's chrome is there";
    // Something of the scene is drawn, and none of the editor's grid.
    size_t drawn = 0;
    for (uint32_t p : game.argb) drawn += (p & 0xFFFFFF) != background;
    EXPECT_GT(drawn, 1000u);

    // The view is the camera object's: moved aside in the built scene, it
    // shows another picture.
    const std::string scene = build + "/Files/Scenes/Main.scene";
    std::string bytes = fileBytes(scene);
    const size_t at = bytes.find("Game Camera\t0.000000");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 20, "Game Camera\t1.500000");
    std::ofstream(scene, std::ios::binary) << bytes;
    drive("frame\nshot ROOT/moved.png\n", build);
    DecodedImage moved;
    ASSERT_TRUE(platformDecodeImageFile(root + "/moved.png", moved));
    EXPECT_NE(moved.argb, game.argb);
}

}  // namespace

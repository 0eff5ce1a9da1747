// The resting loop: when it must draw, and proof that resting changes no
// picture. The same scripted session runs through the driver once drawing
// every frame and once drawing only the frames the pacing asks for; every
// shot and every printed line must agree, and the idle stretches of the
// resting run must present nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/frame_pacing.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

TEST(FramePacing, DrawsWhenAnythingCanHaveChanged) {
    struct Case {
        const char* what;
        void (*change)(EditorState&);
    };
    const Case cases[] = {
        {"a held key", [](EditorState& s) { s.keyDown[size_t(vk::letter('W'))] = true; }},
        {"a held Shift", [](EditorState& s) { s.keyDown[size_t(vk::Shift)] = true; }},
        {"mouse look", [](EditorState& s) { s.mouseLookHeld = true; }},
        {"a gizmo drag", [](EditorState& s) { s.gizmoDragging = true; }},
        {"a hierarchy press", [](EditorState& s) { s.hierarchyPressed = true; }},
        {"a file drag", [](EditorState& s) { s.fileDragging = true; }},
        {"a panel resize", [](EditorState& s) { s.panelResizing = true; }},
        {"a node drag", [](EditorState& s) { s.blueprintNodeDragging = true; }},
        {"Play mode", [](EditorState& s) { s.playMode = true; }},
        {"the game runtime", [](EditorState& s) { s.gameRuntime = true; }},
        {"a menu", [](EditorState& s) { s.createMenuOpen = true; }},
        {"the hub menu", [](EditorState& s) { s.hubMenuOpen = true; }},
        {"a rename", [](EditorState& s) { s.renameOpen = true; }},
        {"a number edit", [](EditorState& s) { s.numberEditOpen = true; }},
        {"the component search", [](EditorState& s) { s.componentSearchOpen = true; }},
        {"a new status", [](EditorState& s) { s.statusLine = "Jiny text."; }},
    };
    for (const Case& c : cases) {
        EditorState state;
        FramePacing pacing;
        noteFrameDrawn(pacing, state, 800, 600);
        ASSERT_FALSE(frameMustBeDrawn(state, pacing, false, 800, 600)) << "before " << c.what;
        c.change(state);
        EXPECT_TRUE(frameMustBeDrawn(state, pacing, false, 800, 600)) << c.what;
    }
}

TEST(FramePacing, RestsOnlyWhenTheLastFrameStillHolds) {
    EditorState state;
    FramePacing pacing;
    EXPECT_TRUE(frameMustBeDrawn(state, pacing, false, 800, 600)) << "nothing drawn yet";
    noteFrameDrawn(pacing, state, 800, 600);
    EXPECT_FALSE(frameMustBeDrawn(state, pacing, false, 800, 600));
    EXPECT_TRUE(frameMustBeDrawn(state, pacing, true, 800, 600)) << "a message was handled";
    EXPECT_TRUE(frameMustBeDrawn(state, pacing, false, 801, 600)) << "wider";
    EXPECT_TRUE(frameMustBeDrawn(state, pacing, false, 800, 0)) << "minimised";
    // A key released again leaves nothing moving.
    state.keyDown[size_t(vk::Left)] = true;
    state.keyDown[size_t(vk::Left)] = false;
    EXPECT_FALSE(frameMustBeDrawn(state, pacing, false, 800, 600));
}

// A session over the Hub, the editor, picking, flying by keys and by mouse
// look, a panel drag, a resize, a rename, the create menu and Play mode, with
// idle stretches between; a shot after each step, and in the middle of held
// keys, where the last message lies frames back.
const char* const kSession = R"(answer-folder ${WORK}
frame
shot s01.png
frame 5
print presented
frame 10
print presented
press ctrl+N
frame 3
shot s02.png
move 400 300
frame
frame 6
shot s03.png
click 481 323
frame 2
print status
frame 8
shot s04.png
key W
key LEFT
frame 7
shot s12.png
keyup W
keyup LEFT
frame 4
shot s05.png
rdown 600 300
frame
move 640 320
frame 3
rup 640 320
frame 5
shot s06.png
down 230 300
frame
move 280 300
frame 2
up 280 300
frame 5
shot s07.png
resize 1100 700
frame 4
shot s08.png
press F2
frame 2
type Kostka
frame 2
press RETURN
frame 4
shot s09.png
press P
frame 9
shot s10.png
key W
frame 5
shot s13.png
keyup W
frame
press P
frame 4
print presented
frame 12
print presented
shot s11.png
print state selectedObject camera hierarchyWidth objects
)";

class RestingSession : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vizo-rest-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the session in a fresh folder (the same path for both runs, as
    // the project's path shows on screen) and keeps its shots under `name`.
    std::string run(const std::string& name, const std::string& options) {
        const fs::path d = dir / "run";
        fs::remove_all(d);
        for (const char* sub : {"home", "state", "data", "config", "work"}) fs::create_directories(d / sub);
        std::ofstream(d / "session.vzs") << kSession;
        const std::string s = d.string();
        const std::string command = "cd '" + s + "/work' && WORK='" + s + "/work' HOME='" + s + "/home' XDG_STATE_HOME='" +
                                    s + "/state' XDG_DATA_HOME='" + s + "/data' XDG_CONFIG_HOME='" + s +
                                    "/config' '" VIZO_BINARY_DIR "/vizorurovo-headless' " + options +
                                    " ../session.vzs > ../out.txt 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << name;
        std::stringstream out;
        out << std::ifstream(d / "out.txt").rdbuf();
        fs::create_directories(dir / name);
        for (const auto& entry : fs::directory_iterator(d / "work"))
            if (entry.path().extension() == ".png") fs::copy_file(entry.path(), dir / name / entry.path().filename());
        return out.str();
    }

    static std::string bytesOf(const fs::path& file) {
        std::stringstream s;
        s << std::ifstream(file, std::ios::binary).rdbuf();
        return s.str();
    }

    // The printed lines other than the present counts, which differ by design.
    static std::string withoutCounts(const std::string& text, std::vector<long>& counts) {
        std::istringstream in(text);
        std::string line, kept;
        while (std::getline(in, line)) {
            if (line.rfind("presented: ", 0) == 0) counts.push_back(std::stol(line.substr(11)));
            else kept += line + "\n";
        }
        return kept;
    }

    fs::path dir;
};

TEST_F(RestingSession, GivesTheSamePicturesAndPresentsNothingWhileIdle) {
    const std::string continuous = run("continuous", "");
    const std::string resting = run("resting", "--rest");
    std::vector<long> continuousCounts, restingCounts;
    EXPECT_EQ(withoutCounts(continuous, continuousCounts), withoutCounts(resting, restingCounts));
    for (int n = 1; n <= 13; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "s%02d.png", n);
        const std::string a = bytesOf(dir / "continuous" / name);
        ASSERT_FALSE(a.empty()) << name;
        EXPECT_TRUE(a == bytesOf(dir / "resting" / name)) << name << " differs";
    }
    ASSERT_EQ(continuousCounts.size(), 4u);
    ASSERT_EQ(restingCounts.size(), 4u);
    // The continuous loop presents every frame; the resting one nothing in
    // the idle stretches (10 frames on the Hub, 12 in the editor).
    EXPECT_EQ(continuousCounts[1] - continuousCounts[0], 10);
    EXPECT_EQ(continuousCounts[3] - continuousCounts[2], 12);
    EXPECT_EQ(restingCounts[1] - restingCounts[0], 0);
    EXPECT_EQ(restingCounts[3] - restingCounts[2], 0);
    EXPECT_LT(restingCounts[3], continuousCounts[3]);
}

}  // namespace

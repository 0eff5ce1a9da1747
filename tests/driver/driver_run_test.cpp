/*
 * Starts the built headless driver as a separate process through the shell and checks its exit
 * code, its standard output and the PNG files it leaves. The fixture gives each test a fresh
 * folder; run() writes the script there, redirects the output into files beside it and reads them
 * back into a Result. Pictures are checked by their header with pngSize(), or by their pixels with
 * platformDecodeImageFile(). The last test stays in this process and calls parseDriverArguments()
 * directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "headless_driver/driver.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

// Runs the built driver in a temporary folder of its own, with HOME and the
// XDG folders inside it, and collects what it printed and its exit code.
class DriverRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vizo-driver-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder name can repeat from one run to the next, so whatever an interrupted run left
        // is removed before the folders are made.
        fs::remove_all(dir);
        for (const char* sub : {"home", "state", "data", "work"}) fs::create_directories(dir / sub);
    }
    void TearDown() override { fs::remove_all(dir); }

    struct Result {
        // Stays -1 when rc.txt is missing or empty, so a run that never reported cannot pass for
        // exit code 0.
        int code = -1;
        std::string out;
    };

    Result run(const std::string& options, const std::string& script, bool viaStdin = false) {
        // The stream is a temporary, closed at the end of this statement, so the script is
        // complete on disk before the shell starts the driver.
        std::ofstream(dir / "script.vzs") << script;
        std::string d = dir.string();
        // The options stand unquoted so that the shell splits "--size 640x360" into two arguments.
        // Errors go to err.txt and are not part of Result::out. The variables are set for the
        // driver's process alone.
        std::string command = "cd '" + d + "' && HOME='" + d + "/home' XDG_STATE_HOME='" + d + "/state' XDG_DATA_HOME='" +
                              d + "/data' '" VIZO_BINARY_DIR "/vizorurovo-headless' --workdir work " + options +
                              (viaStdin ? " - < script.vzs" : " script.vzs") + " > out.txt 2> err.txt; echo $? > rc.txt";
        // The last shell command is the echo, so this status only tells that the shell did its
        // work. The driver's own exit code travels through rc.txt, which lets a test expect a
        // failure such as 2.
        EXPECT_EQ(std::system(command.c_str()), 0);
        Result r;
        std::ifstream(dir / "rc.txt") >> r.code;
        std::stringstream out;
        out << std::ifstream(dir / "out.txt").rdbuf();
        r.out = out.str();
        return r;
    }

    fs::path dir;
};

// Width and height from a PNG's IHDR chunk, or {0, 0} when it is no PNG.
std::pair<int, int> pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then width at 16 and height at 20. A shorter file fails the read and gives {0, 0}.
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!in || std::memcmp(h, signature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return {0, 0};
    // PNG stores its numbers with the highest byte first: 00 00 05 50 gives 5 * 256 + 80 = 1360.
    auto be32 = [&](int at) { return int(h[at]) << 24 | int(h[at + 1]) << 16 | int(h[at + 2]) << 8 | int(h[at + 3]); };
    return {be32(16), be32(20)};
}

TEST_F(DriverRun, ShotWritesTheFrameAsAPngOfTheClientSize) {
    struct Case {
        const char* options;
        const char* script;
        int width, height;
    };
    const Case cases[] = {
        {"", "frame\nshot shot.png\n", 1360, 820},
        {"--size 640x360", "frame\nshot shot.png\n", 640, 360},
        // Minimised frames present nothing, so the shot is still the last
        // frame shown; the next size counts once a frame has shown it.
        {"", "frame\nresize 0 0\nframe 2\nshot shot.png\n", 1360, 820},
        {"", "frame\nresize 0 0\nframe\nresize 800 600\nframe\nshot shot.png\n", 800, 600},
    };
    for (const Case& c : cases) {
        // The cases share one folder, so a picture left by the previous case could otherwise
        // satisfy the size check.
        fs::remove(dir / "shot.png");
        // The relative name is taken from where the driver was started, not
        // from --workdir, which the driver changes into before start-up.
        Result r = run(c.options, c.script);
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_EQ(r.out, "exit: 0\n");
        EXPECT_FALSE(fs::exists(dir / "work" / "shot.png"));
        EXPECT_EQ(pngSize(dir / "shot.png"), std::make_pair(c.width, c.height)) << c.options << c.script;
    }
}

TEST_F(DriverRun, ShotBeforeAnyFrameWritesNothing) {
    Result r = run("", "shot early.png\n");
    EXPECT_EQ(r.out, "warning line 1: no frame has been presented yet; nothing written\nexit: 0\n");
    EXPECT_FALSE(fs::exists(dir / "early.png"));
}

TEST_F(DriverRun, AMalformedScriptRunsNothing) {
    Result r = run("", "frame\nshot ran.png\nframe twice\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "error line 3: the frame count must be an integer of at least 0\n");
    EXPECT_FALSE(fs::exists(dir / "ran.png"));
}

TEST_F(DriverRun, TheScriptCanComeFromStandardInput) {
    Result r = run("", "frame\nprint title\n", true);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "title: VizoRurovo - Projects\nexit: 0\n");
}

// While the in-app picker is up, `shot` sees it over the darkened last
// frame, and the frames of the script are the picker's until it closes.
TEST_F(DriverRun, ThePickerIsDrivenByTheScriptAndSeenByShot) {
    // The picker answer is queued before ctrl+N, because the folder request takes whatever answer
    // is waiting when it is made. ESCAPE then cancels the picker, and the frames after it let the
    // program show its status and redraw.
    Result r = run("",
                   "frame\nshot before.png\nanswer-folder --picker\nkey ctrl+N\nframe\nshot picker.png\n"
                   "print state projectHubShown\npress ESCAPE\nframe 3\nprint picker\nprint status\nshot after.png\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out,
              "{\"projectHubShown\":true}\n"
              "picker: null\n"
              "status: Vytvoreni noveho projektu zruseno.\n"
              "exit: 0\n");
    DecodedImage before, picker, after;
    ASSERT_TRUE(platformDecodeImageFile((dir / "before.png").string(), before));
    ASSERT_TRUE(platformDecodeImageFile((dir / "picker.png").string(), picker));
    ASSERT_TRUE(platformDecodeImageFile((dir / "after.png").string(), after));
    ASSERT_EQ(picker.width, 1360);
    ASSERT_EQ(picker.height, 820);
    // Drops the top byte, so that only the colour is compared.
    auto rgb = [](const DecodedImage& image, int x, int y) { return image.argb[size_t(y) * image.width + x] & 0xFFFFFF; };
    // Outside the box: half the old frame and half the backdrop colour.
    for (int x : {5, 300, 1300}) {
        // Clearing the lowest bit of each channel before the shift keeps it from sliding into the
        // channel below. A white pixel halves to 0x7F7F7F and the backdrop to 0x0C0A09, which add
        // up to 0x8B8988 with no carry between channels.
        const uint32_t p = rgb(before, x, 5);
        EXPECT_EQ(rgb(picker, x, 5), ((p & 0xFEFEFE) >> 1) + ((0x181412u & 0xFEFEFE) >> 1)) << x;
    }
    EXPECT_EQ(rgb(picker, 360, 160), 0x786A60u);  // the box's corner
    // The Hub is back once the picker is gone (a frame ran after it).
    EXPECT_EQ(rgb(after, 5, 5), rgb(before, 5, 5));
    EXPECT_EQ(rgb(after, 360, 160), rgb(before, 360, 160));
}

TEST_F(DriverRun, APickerLeftOpenIsCancelledWhenTheScriptEnds) {
    Result r = run("", "frame\nanswer-folder --picker\nkey ctrl+N\nframe\nprint picker\n");
    EXPECT_EQ(r.code, 0) << r.out;
    // The picker starts in HOME, which SetUp() has just created, hence the empty folder list. The
    // field holds the path plus a slash with the cursor behind it: a path of 20 characters puts
    // the cursor at 21.
    const std::string home = (dir / "home").string();
    EXPECT_EQ(r.out,
              "picker: {\"title\":\"Vyber slozku, kde se vytvori novy VizoRurovo projekt\",\"folders\":[],"
              "\"readable\":true,\"cut\":false,\"selected\":-1,\"scroll\":0,\"focus\":\"field\","
              "\"fieldAllSelected\":false,\"message\":\"\",\"shown\":\"" + home + "\",\"field\":\"" + home +
                  "/\",\"cursor\":" + std::to_string(home.size() + 1) + "}\n"
              "warning: the script ended with the folder picker open; it is cancelled\n"
              "exit: 0\n");
}

TEST(DriverArguments, OptionsAreCheckedBeforeAnythingRuns) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        const char* error;  // the start of the message when not ok
    };
    const Case cases[] = {
        {{"s.vzs"}, true, ""},
        {{"--size", "800x600", "--dt", "0.02", "--exe-dir", "e", "--workdir", "w", "-"}, true, ""},
        {{}, false, "error: no script given"},
        {{"a.vzs", "b.vzs"}, false, "error: more than one script given"},
        {{"--size", "800", "s.vzs"}, false, "error: --size wants WxH"},
        {{"--size", "0x600", "s.vzs"}, false, "error: --size wants WxH"},
        {{"--size", "800x600x2", "s.vzs"}, false, "error: --size wants WxH"},
        {{"--dt", "-1", "s.vzs"}, false, "error: --dt wants a number"},
        {{"--dt", "nan", "s.vzs"}, false, "error: --dt wants a number"},
        {{"--dt"}, false, "error: --dt needs a value"},
        {{"--fast", "s.vzs"}, false, "error: unknown option --fast"},
        {{"--workdir", "", "s.vzs"}, false, "error: --workdir wants a folder"},
        {{"--rest", "s.vzs"}, true, ""},
        {{"s.vzs", "--rest"}, true, ""},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so no option accepted by an earlier row carries over.
        DriverOptions options;
        std::string error;
        EXPECT_EQ(parseDriverArguments(c.args, options, error), c.ok) << error;
        if (!c.ok) {
            // rfind() with position 0 can match only at the very start, which makes this a prefix
            // test; the rest of the message is free to change.
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
    // The table only tells accepted from refused; from here on the stored values are checked.
    DriverOptions options;
    std::string error;
    ASSERT_TRUE(parseDriverArguments({"--size", "800x600", "--dt", "0.02", "-"}, options, error));
    EXPECT_EQ(options.width, 800);
    EXPECT_EQ(options.height, 600);
    EXPECT_DOUBLE_EQ(options.frameSeconds, 0.02);
    EXPECT_EQ(options.script, "-");
    EXPECT_TRUE(options.sizeGiven);
    EXPECT_FALSE(options.resting);
    // A new object is needed, because the one above already has sizeGiven set.
    DriverOptions resting;
    ASSERT_TRUE(parseDriverArguments({"--rest", "s.vzs"}, resting, error));
    EXPECT_TRUE(resting.resting);
    EXPECT_FALSE(resting.sizeGiven);
}

}  // namespace

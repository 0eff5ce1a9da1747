#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "platform/common/folder_browser.h"
#include "platform/headless/headless_control.h"
#include "platform_common/image_test_support.h"

namespace {

// Every test starts from a fresh backend and captures what it prints.
class HeadlessPlatform : public ::testing::Test {
protected:
    void SetUp() override {
        headlessReset(640, 480, 0.25);
        headlessSetOutput(&printed);
    }
    // The backend holds a pointer to printed, which dies with the fixture, so the pointer has to
    // be cleared here or later output would go to a destroyed stream.
    void TearDown() override {
        headlessReset(1360, 820, 1.0 / 60.0);
        headlessSetOutput(nullptr);
    }
    std::ostringstream printed;
};

// Sets the kind and key code and leaves the other fields as a new WindowMessage has them.
WindowMessage key(MessageKind kind, int code) {
    WindowMessage m;
    m.kind = kind;
    m.key = code;
    return m;
}

TEST_F(HeadlessPlatform, ModifiersChangeWhenTheirKeyMessageIsDelivered) {
    // Control gets a key-up at the end but Shift does not, so Shift must still be held once the
    // queue is empty.
    headlessQueueMessage(key(MessageKind::KeyDown, vk::Control));
    headlessQueueMessage(key(MessageKind::KeyDown, vk::Shift));
    headlessQueueMessage(key(MessageKind::KeyDown, vk::letter('S')));
    headlessQueueMessage(key(MessageKind::KeyUp, vk::Control));
    // Queued is not pressed: a handler of an earlier message must not see it.
    EXPECT_FALSE(platformCtrlHeld());

    // Each row: what the poll hands out, then the modifiers right after it.
    struct Step {
        int key;
        bool ctrl, shift;
    };
    // The last row is the key-up of Control: it clears ctrl and leaves shift as it was.
    const Step steps[] = {
        {vk::Control, true, false},
        {vk::Shift, true, true},
        {vk::letter('S'), true, true},
        {vk::Control, false, true},
    };
    for (const Step& s : steps) {
        WindowMessage m;
        ASSERT_TRUE(platformPollMessage(m));
        EXPECT_EQ(m.key, s.key);
        EXPECT_EQ(platformCtrlHeld(), s.ctrl) << s.key;
        EXPECT_EQ(platformShiftHeld(), s.shift) << s.key;
    }
    WindowMessage none;
    EXPECT_FALSE(platformPollMessage(none));
}

TEST_F(HeadlessPlatform, QuitIsQueuedBehindWhatIsAlreadyWaiting) {
    WindowMessage move;
    move.kind = MessageKind::MouseMove;
    move.x = -5;
    move.y = 7;
    headlessQueueMessage(move);
    platformPostQuit();
    WindowMessage m;
    // The move was queued before the quit, so it is handed out first, with its negative x intact.
    ASSERT_TRUE(platformPollMessage(m));
    EXPECT_EQ(m.kind, MessageKind::MouseMove);
    EXPECT_EQ(m.x, -5);
    ASSERT_TRUE(platformPollMessage(m));
    EXPECT_EQ(m.kind, MessageKind::Quit);
    EXPECT_EQ(headlessQueuedMessageCount(), 0u);
}

TEST_F(HeadlessPlatform, TheClockMovesOnlyByTheFrameTime) {
    int64_t start = platformCounter();
    // Sleeping adds nothing to the counter, so a script gives the same times however long it
    // really takes.
    platformSleepMs(50);
    EXPECT_EQ(platformCounter(), start);
    headlessAdvanceClock();
    headlessAdvanceClock();
    EXPECT_EQ(platformCounter() - start, kHeadlessCounterFrequency / 2);  // two frames of 0.25 s
    // What the frame loop computes from it: exactly the frame time.
    headlessSetFrameSeconds(1.0 / 60.0);
    int64_t before = platformCounter();
    headlessAdvanceClock();
    // The counter holds whole ticks, so the frame time is rounded on the way in; the quotient must
    // still match 1/60 within float precision.
    float dt = float(platformCounter() - before) / float(platformCounterFrequency());
    EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f);
}

TEST_F(HeadlessPlatform, WindowSizeTitleAndCursorAreKeptForReading) {
    // The window flag starts false because SetUp has reset the backend.
    EXPECT_FALSE(headlessWindowCreated());
    ASSERT_TRUE(platformCreateWindow(1360, 820, "VizoRurovo", nullptr));
    EXPECT_TRUE(headlessWindowCreated());
    int w = 0, h = 0;
    platformClientSize(w, h);
    EXPECT_EQ(w, 640);  // the driver's size, not the program's request
    EXPECT_EQ(h, 480);
    headlessSetClientSize(0, 0);
    platformClientSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    headlessSetClientSize(300, 0);  // one side gone is minimised too
    platformClientSize(w, h);
    EXPECT_EQ(w, 0);
    platformSetWindowTitle("VizoRurovo - Demo");
    EXPECT_EQ(platformWindowTitle(), "VizoRurovo - Demo");
    platformSetCursor(CursorKind::SizeNS);
    EXPECT_EQ(headlessCursor(), CursorKind::SizeNS);
    platformCaptureMouse(true);
    EXPECT_TRUE(headlessMouseCaptured());
}

TEST_F(HeadlessPlatform, AMinimisedPresentKeepsTheLastFrame) {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    // Before the first present there is no frame to give, and the call says so by returning false.
    EXPECT_FALSE(headlessLastFrame(pixels, w, h));
    const uint32_t frame[6] = {1, 2, 3, 4, 5, 6};
    platformPresent(frame, 3, 2);
    // A zero size and a null buffer both count as presenting nothing, so the 3 by 2 frame from the
    // call before stays the last one.
    platformPresent(frame, 0, 0);
    platformPresent(nullptr, 3, 2);
    ASSERT_TRUE(headlessLastFrame(pixels, w, h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(pixels, std::vector<uint32_t>(frame, frame + 6));
}

TEST_F(HeadlessPlatform, AnswersAreTakenOldestFirstThenTheDefault) {
    headlessQueueBoxAnswer(BoxAnswer::No);
    headlessQueueBoxAnswer(BoxAnswer::Cancel);
    // The second Cancel is meant for the box without a Cancel button, where it is used up and
    // comes back as No.
    headlessQueueBoxAnswer(BoxAnswer::Cancel);
    EXPECT_EQ(platformMessageBox("t", "Smazat?", BoxButtons::YesNoCancel, BoxAnswer::Yes), BoxAnswer::No);
    EXPECT_EQ(platformMessageBox("t", "Smazat?", BoxButtons::YesNoCancel, BoxAnswer::Yes), BoxAnswer::Cancel);
    // A box without Cancel cannot answer it; closing it means No.
    EXPECT_EQ(platformMessageBox("t", "Smazat?", BoxButtons::YesNo, BoxAnswer::Yes), BoxAnswer::No);
    // Three boxes took three queued answers, so no warning has been printed yet.
    EXPECT_EQ(printed.str(), "");
    // With the queue empty the box returns No, the answer passed as the last argument, and a
    // warning names its text.
    EXPECT_EQ(platformMessageBox("t", "Smazat?", BoxButtons::YesNo, BoxAnswer::No), BoxAnswer::No);
    EXPECT_EQ(printed.str(), "warning: no queued answer for message box \"Smazat?\"\n");
}

TEST_F(HeadlessPlatform, FolderAnswersCancelByDefault) {
    headlessQueueFolderAnswer(std::string("/tmp/projekt"));
    // A queued nullopt is a deliberate cancel: it uses up an answer and prints nothing. Running
    // out of answers also cancels, but with a warning.
    headlessQueueFolderAnswer(std::nullopt);
    EXPECT_EQ(platformChooseFolder("Vyber"), "/tmp/projekt");
    EXPECT_EQ(platformChooseFolder("Vyber"), "");
    EXPECT_EQ(printed.str(), "");
    EXPECT_EQ(platformChooseFolder("Vyber slozku"), "");
    EXPECT_EQ(printed.str(), "warning: no queued answer for folder picker \"Vyber slozku\"\n");
    EXPECT_EQ(headlessQueuedFolderAnswers(), 0u);
}

// Every dialog, answered or not, leaves AllKeysUp first in the queue, before
// whatever waited behind it.
TEST_F(HeadlessPlatform, EveryDialogReleasesTheKeysWhenItCloses) {
    struct Dialog {
        std::function<void()> run;
        bool takesInput;  // the in-app picker takes the queued messages as its own
    };
    const Dialog dialogs[] = {
        {[] { platformChooseFolder("Vyber"); }, false},  // no answer queued
        {[] {
             headlessQueueFolderAnswer(std::string("/tmp"));
             platformChooseFolder("Vyber");
         },
         false},
        {[] {
             headlessQueueFolderPicker();  // no driver: the picker cancels once the queue is used up
             platformChooseFolder("Vyber");
         },
         true},
        {[] { platformMessageBox("t", "Smazat?", BoxButtons::YesNo, BoxAnswer::No); }, false},
        {[] {
             headlessQueueBoxAnswer(BoxAnswer::Yes);
             platformMessageBox("t", "Smazat?", BoxButtons::YesNo, BoxAnswer::No);
         },
         false},
    };
    for (size_t i = 0; i < std::size(dialogs); ++i) {
        headlessQueueMessage(key(MessageKind::KeyUp, vk::letter('O')));
        dialogs[i].run();
        WindowMessage m;
        ASSERT_TRUE(platformPollMessage(m)) << i;
        EXPECT_EQ(m.kind, MessageKind::AllKeysUp) << i;
        if (!dialogs[i].takesInput) {
            ASSERT_TRUE(platformPollMessage(m)) << i;
            EXPECT_EQ(m.kind, MessageKind::KeyUp) << i;
        }
        EXPECT_FALSE(platformPollMessage(m)) << i;
    }
    EXPECT_NE(printed.str().find("warning: nothing drives the folder picker \"Vyber\"; it is cancelled\n"),
              std::string::npos);
}

// The in-app picker takes the queued messages as the user's input and asks
// the wait for more once they are used up; each wait is one shown frame.
TEST_F(HeadlessPlatform, ThePickerRunsOnQueuedInputAndShowsItsFrames) {
    imagetest::TempFolder root;
    std::filesystem::create_directories(root.path / "hra");
    const uint32_t frame[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    platformPresent(frame, 2, 2);
    headlessQueueFolderPicker();
    rememberChosenFolder(root.path.string());
    auto charMessage = [](uint32_t c) {
        WindowMessage m;
        m.kind = MessageKind::Char;
        m.character = c;
        return m;
    };
    // Already queued when the picker opens: the release of the key that opened it.
    headlessQueueMessage(key(MessageKind::KeyUp, vk::letter('N')));
    int waits = 0;
    headlessSetModalWait([&] {
        ++waits;
        const FolderBrowser* picker = headlessOpenPicker();
        EXPECT_NE(picker, nullptr);
        std::vector<uint32_t> shown;
        int w = 0, h = 0;
        EXPECT_TRUE(headlessLastFrame(shown, w, h));
        EXPECT_EQ(w, 640);  // the picker over the old frame, at the window's size
        EXPECT_EQ(shown[0], 0x8B8988u);
        if (waits == 1) {
            EXPECT_EQ(headlessQueuedMessageCount(), 0u);  // the key's release was taken
            for (char c : std::string("hra")) headlessQueueMessage(charMessage(uint32_t(c)));
            headlessQueueMessage(key(MessageKind::KeyDown, vk::Return));  // shows hra
        } else {
            EXPECT_EQ(picker->shown, (root.path / "hra").string());
            headlessQueueMessage(key(MessageKind::KeyDown, vk::Return));  // answers it
        }
        return true;
    });
    EXPECT_EQ(platformChooseFolder("Vyber"), (root.path / "hra").string());
    EXPECT_EQ(waits, 2);
    EXPECT_EQ(headlessOpenPicker(), nullptr);
    EXPECT_EQ(folderBrowserStartFolder(), (root.path / "hra").string());  // remembered for the next picker

    // A close of the window cancels the picker and stays queued behind AllKeysUp.
    WindowMessage m;
    while (platformPollMessage(m)) {
    }
    headlessQueueFolderPicker();
    WindowMessage destroy;
    destroy.kind = MessageKind::Destroy;
    headlessQueueMessage(destroy);
    EXPECT_EQ(platformChooseFolder("Vyber"), "");
    ASSERT_TRUE(platformPollMessage(m));
    EXPECT_EQ(m.kind, MessageKind::AllKeysUp);
    ASSERT_TRUE(platformPollMessage(m));
    EXPECT_EQ(m.kind, MessageKind::Destroy);
    headlessSetModalWait(nullptr);
}

TEST_F(HeadlessPlatform, OpenRequestsArePrintedAndAnsweredWithoutLaunching) {
    // The one queued failure answers the first request. The second finds the queue empty, so it
    // succeeds and its open line is followed by the warning.
    headlessQueueOpenAnswer(false);
    EXPECT_FALSE(headlessOpenRequest("/p/Files/scripts/Player.cpp"));
    EXPECT_TRUE(headlessOpenRequest("/p/a b.txt"));
    EXPECT_EQ(printed.str(),
              "open: /p/Files/scripts/Player.cpp\n"
              "open: /p/a b.txt\n"
              "warning: no queued answer for open request\n");
}

TEST_F(HeadlessPlatform, TheExecutableFolderCanStandElsewhere) {
    std::string own = platformExecutableDir();
    EXPECT_FALSE(own.empty());
    // The path is normalised: build and the .. after it cancel out and the trailing slash goes,
    // leaving /tmp/game.
    headlessSetExecutableDir("/tmp/build/../game/");
    EXPECT_EQ(platformExecutableDir(), "/tmp/game");
    // Assets are still looked for beside the driver itself.
    std::vector<std::string> dirs = platformAssetSearchDirs();
    // Stops the test on a wrong size, as the lines below index into the list.
    ASSERT_EQ(dirs.size(), 3u);
    EXPECT_EQ(dirs[0], own);
    EXPECT_EQ(dirs[1], std::filesystem::path(own).parent_path().string() + "/share/vizorurovo");
    headlessSetExecutableDir("");
    EXPECT_EQ(platformExecutableDir(), own);
}

}  // namespace

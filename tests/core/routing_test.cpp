/*
 * Drives the editor's message routing and frame loop on the headless platform, without a real
 * window. Routing tests build a WindowMessage, pass it through the platform queue with deliver,
 * and then inspect EditorState. Frame loop tests instead call startUp, set the clock and queue by
 * hand, run single iterations and finish with shutDown. The queue, the clock and the modifier
 * state belong to the platform rather than to EditorState, so tests begin with headlessReset.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/app.h"
#include "platform/headless/headless_control.h"

namespace {

// Hands a message to the routing the way the frame loop does: through the
// platform's queue, so the modifier state follows the delivered keys.
void deliver(EditorState& state, WindowMessage m) {
    // Polling until the queue is empty means that nothing is left over for the next deliver call,
    // which may be given a different EditorState.
    headlessQueueMessage(m);
    WindowMessage out;
    while (platformPollMessage(out)) handleWindowMessage(state, out);  // a posted quit may be queued first
}

WindowMessage keyDown(int key, bool repeat = false) {
    WindowMessage m;
    m.kind = MessageKind::KeyDown;
    m.key = key;
    m.repeat = repeat;
    return m;
}

WindowMessage keyUp(int key) {
    WindowMessage m;
    m.kind = MessageKind::KeyUp;
    m.key = key;
    return m;
}

WindowMessage character(uint32_t c) {
    WindowMessage m;
    m.kind = MessageKind::Char;
    m.character = c;
    return m;
}

// Every test gets a fresh EditorState with the Hub turned off, because the Hub takes keys without
// recording them and the held-key checks would then fail.
class Routing : public ::testing::Test {
protected:
    void SetUp() override {
        headlessReset(1360, 820, 1.0 / 60.0);
        state.projectHubShown = false;
    }
    EditorState state;
};

TEST_F(Routing, HeldKeysFollowCtrlAndKeyUps) {
    const int W = vk::letter('W'), A = vk::letter('A');
    deliver(state, keyDown(W));
    // A repeat must leave an already held key held, not toggle it.
    deliver(state, keyDown(W, true));
    EXPECT_TRUE(state.keyDown[size_t(W)]);
    deliver(state, keyDown(vk::Control));
    deliver(state, keyDown(A));
    EXPECT_FALSE(state.keyDown[size_t(A)]) << "a key pressed while Ctrl is held is not recorded";
    deliver(state, keyUp(vk::Control));
    // A was never recorded, so its key-up has to be harmless. Ctrl is released first to show that
    // the order of releases does not matter for W.
    deliver(state, keyUp(A));
    deliver(state, keyUp(W));
    EXPECT_FALSE(state.keyDown[size_t(W)]);
    EXPECT_FALSE(state.quitRequested);
}

// Two separate records are involved: the keyDown table in the state, which AllKeysUp clears, and
// the platform's modifier state, which it leaves alone. The table can therefore be empty while
// Ctrl still blocks new entries.
TEST_F(Routing, AllKeysUpReleasesEveryHeldKeyButNotTheModifiers) {
    const int W = vk::letter('W'), O = vk::letter('O');
    deliver(state, keyDown(W));
    deliver(state, keyDown(O));
    deliver(state, keyDown(vk::Shift));
    deliver(state, keyDown(vk::Control));
    WindowMessage released;
    released.kind = MessageKind::AllKeysUp;
    deliver(state, released);
    for (size_t k = 0; k < state.keyDown.size(); ++k) EXPECT_FALSE(state.keyDown[k]) << k;
    // Whether Ctrl counts as held is the platform's to say, not the table's.
    EXPECT_TRUE(platformCtrlHeld());
    deliver(state, keyDown(W, true));  // a key still held repeats and is held again
    EXPECT_FALSE(state.keyDown[size_t(W)]) << "with Ctrl held it is not recorded";
    deliver(state, keyUp(vk::Control));
    // A repeat is enough to record the key again, so a key that stayed down through AllKeysUp
    // recovers without a new press.
    deliver(state, keyDown(W, true));
    EXPECT_TRUE(state.keyDown[size_t(W)]);
}

// Escape depends on the mode, so the three situations use separate states; a quit flag set in one
// cannot hide a wrong result in another.
TEST_F(Routing, EscapeQuitsTheSceneEditorAndTheHubButNotThePrefabEditor) {
    state.editorMode = kModePrefab;
    deliver(state, keyDown(vk::Escape));
    EXPECT_FALSE(state.quitRequested);

    EditorState scene;
    scene.projectHubShown = false;
    deliver(scene, keyDown(vk::Escape));
    EXPECT_TRUE(scene.quitRequested);

    EditorState hub;
    hub.projectHubShown = true;
    deliver(hub, keyDown(vk::letter('W')));
    EXPECT_FALSE(hub.keyDown[size_t(vk::letter('W'))]) << "the Hub takes keys without recording them";
    deliver(hub, keyDown(vk::Escape));
    EXPECT_TRUE(hub.quitRequested);
}

TEST_F(Routing, RenameOverlayTakesTextAndEscapeOnlyCancels) {
    state.renameOpen = true;
    state.renameTarget = 2;
    // One character more than the limit of 80, so the last one has to be dropped.
    for (int i = 0; i < 81; ++i) deliver(state, character('a' + i % 26));
    EXPECT_EQ(state.renameText.size(), 80u) << "the 81st character is ignored";
    deliver(state, character(0x7F));
    deliver(state, character('\t'));
    EXPECT_EQ(state.renameText.size(), 80u);
    deliver(state, keyDown(vk::Back));
    EXPECT_EQ(state.renameText.size(), 79u);
    // Cancelling also resets the target to -1 and empties the text, so the next rename starts
    // without remains of this one.
    deliver(state, keyDown(vk::Escape));
    EXPECT_FALSE(state.quitRequested);
    EXPECT_FALSE(state.renameOpen);
    EXPECT_EQ(state.renameTarget, -1);
    EXPECT_TRUE(state.renameText.empty());
    EXPECT_EQ(state.statusLine, "Prejmenovani zruseno.");
}

TEST_F(Routing, NumberOverlayAcceptsNumberCharactersAndTurnsCommaIntoPoint) {
    state.numberEditOpen = true;
    // The comma is stored as a point, while x and the space are dropped, which leaves 1.5.
    for (uint32_t c : {U'1', U',', U'5', U'x', U' '}) deliver(state, character(c));
    EXPECT_EQ(state.numberText, "1.5");
    // Fills the text to its limit of 32 directly; one more valid digit must then be refused.
    state.numberText = std::string(32, '9');
    deliver(state, character('1'));
    EXPECT_EQ(state.numberText.size(), 32u);
}

TEST_F(Routing, SearchOverlayCountsCodePointsAndClosesOnEscape) {
    state.componentSearchOpen = true;
    // The limit counts code points, not bytes: 40 of the 45 characters fit and take 40 * 2 = 80
    // bytes. Backspace then leaves 39 * 2 = 78; removing a single byte would leave broken UTF-8.
    for (int i = 0; i < 45; ++i) deliver(state, character(0x10D));  // č, two bytes each
    EXPECT_EQ(state.componentSearchText.size(), 80u) << "40 code points";
    deliver(state, keyDown(vk::Back));
    EXPECT_EQ(state.componentSearchText.size(), 78u) << "Backspace removes a whole code point";
    deliver(state, keyDown(vk::Escape));
    EXPECT_FALSE(state.componentSearchOpen);
    EXPECT_EQ(state.statusLine, "Add Component hledani zavreno.");
}

// Start-up reads the recent-projects list: keep it in a folder of the test's own.
void isolateStateFolder() {
    const auto dir = std::filesystem::temp_directory_path() / "vizo_routing_state";
    std::filesystem::create_directories(dir);
    // Has to run before startUp. The last argument replaces a value that is already set, and the
    // change lasts for the rest of the process.
    setenv("XDG_STATE_HOME", dir.c_str(), 1);
}

// A step of 10 seconds is cut to 0.05, so a long stall cannot make the editor's time jump. A step
// of 0 is passed on as it is, with no lower limit applied.
TEST(FrameLoop, LongPauseAdvancesTheClockByTheClampOnly) {
    isolateStateFolder();
    headlessReset(640, 480, 10.0);
    EditorState state;
    ASSERT_TRUE(startUp(state));
    headlessAdvanceClock();
    EXPECT_TRUE(runFrameIteration(state));
    EXPECT_FLOAT_EQ(state.time, 0.05f);
    headlessSetFrameSeconds(0.0);
    EXPECT_TRUE(runFrameIteration(state));
    EXPECT_FLOAT_EQ(state.time, 0.05f) << "dt may be 0";
    shutDown(state);
}

TEST(FrameLoop, TheFrameThatSeesTheQuitStillRunsWhole) {
    isolateStateFolder();
    headlessReset(640, 480, 0.02);
    EditorState state;
    ASSERT_TRUE(startUp(state));
    EXPECT_EQ(platformWindowTitle(), "VizoRurovo - Projects");
    EXPECT_EQ(state.statusLine, "Vyber existujici projekt nebo vytvor novy.");
    WindowMessage destroy;
    destroy.kind = MessageKind::Destroy;
    // Queued directly rather than through deliver, because the frame iteration itself has to find
    // the message.
    headlessQueueMessage(destroy);
    headlessAdvanceClock();
    // False tells the caller to stop, yet the same iteration has already added its 0.02 seconds,
    // which is below the clamp, and sized the frame.
    EXPECT_FALSE(runFrameIteration(state));
    EXPECT_FLOAT_EQ(state.time, 0.02f);
    EXPECT_EQ(state.frame.width, 640) << "the frame was still rendered";
    shutDown(state);
}

}  // namespace

// The overlays and the search through the window messages the program gets:
// presses, typed characters and keys, with a frame drawn between them.
#include <gtest/gtest.h>

#include "app/app.h"
#include "app/frame_composition.h"
#include "editor/inline_editors.h"
#include "platform/headless/headless_control.h"
#include "scene/templates.h"

namespace {

class OverlayRouting : public ::testing::Test {
protected:
    EditorState state;
    void SetUp() override {
        headlessReset(1360, 820, 1.0 / 60.0);
        resetToTemplate(state, SceneTemplate::Basic);
        state.projectHubShown = false;
        renderFrame(state);
    }
    void deliver(WindowMessage m) {
        headlessQueueMessage(m);
        WindowMessage out;
        while (platformPollMessage(out)) handleWindowMessage(state, out);
        renderFrame(state);
    }
    void key(int code, bool down = true) {
        WindowMessage m;
        m.kind = down ? MessageKind::KeyDown : MessageKind::KeyUp;
        m.key = code;
        deliver(m);
    }
    void press(int code) {
        key(code);
        key(code, false);
    }
    void type(const std::string& text) {
        for (char c : text) {
            WindowMessage m;
            m.kind = MessageKind::Char;
            m.character = uint32_t(static_cast<unsigned char>(c));
            deliver(m);
        }
    }
    void mouse(MessageKind kind, int x, int y) {
        WindowMessage m;
        m.kind = kind;
        m.x = x;
        m.y = y;
        deliver(m);
    }
    void doubleClick(int x, int y) { mouse(MessageKind::LeftDoubleClick, x, y); }
    // Backspace n times, the new text, Enter.
    void retype(int backspaces, const std::string& text) {
        for (int i = 0; i < backspaces; ++i) press(vk::Back);
        type(text);
        press(vk::Return);
    }
    void click(int x, int y) {
        mouse(MessageKind::LeftDown, x, y);
        mouse(MessageKind::LeftUp, x, y);
    }
};

TEST_F(OverlayRouting, TextObjectTextEditedThroughItsValueBox) {
    SceneObject label;
    label.name = "Label";
    label.isText = true;
    label.hasShape = false;
    label.meshIndex = -1;
    state.objects.push_back(label);
    state.selectedObject = int(state.objects.size()) - 1;
    renderFrame(state);
    // Transform at 162 (136 high), Text at 298: its Text row at 332.
    click(1250, 338);
    ASSERT_TRUE(state.renameOpen);
    EXPECT_EQ(state.renameText, "Text");
    retype(4, " Skore: 0 ");
    EXPECT_FALSE(state.renameOpen);
    EXPECT_EQ(state.objects.back().text, " Skore: 0 ");
    EXPECT_EQ(state.statusLine, "Text objektu byl upraven.");
    EXPECT_EQ(state.undoLabels, std::vector<std::string>{"Edit text object"});
    // The size box at row 360: a size of 2 is raised to 4.
    click(1250, 366);
    ASSERT_TRUE(state.numberEditOpen);
    EXPECT_EQ(state.numberText, "18.00");
    retype(5, "2");
    EXPECT_EQ(state.objects.back().textSize, 4.0f);
    EXPECT_EQ(state.undoLabels.back(), "Edit text size");
}

TEST_F(OverlayRouting, OverlayKeysAreNotHeldAndEscapeDoesNotQuit) {
    doubleClick(1100, 103);  // the name field
    ASSERT_TRUE(state.renameOpen);
    EXPECT_EQ(state.renameTarget, 2);
    key(vk::letter('W'));
    key(vk::Left);
    EXPECT_FALSE(state.keyDown[size_t(vk::letter('W'))]);
    EXPECT_FALSE(state.keyDown[size_t(vk::Left)]);
    key(vk::letter('W'), false);
    key(vk::Left, false);
    // Delete and G would delete or add an object outside the overlay.
    const size_t count = state.objects.size();
    press(vk::Delete);
    press(vk::letter('G'));
    EXPECT_EQ(state.objects.size(), count);
    press(vk::Escape);
    EXPECT_FALSE(state.renameOpen);
    EXPECT_FALSE(state.quitRequested);
    EXPECT_EQ(state.objects[2].name, "PlayerCube");
}

TEST_F(OverlayRouting, DoubleClickOnTheNameFieldNeedsASelection) {
    state.selectedObject = -1;
    renderFrame(state);
    doubleClick(1100, 103);  // the name field
    EXPECT_FALSE(state.renameOpen);
}

TEST_F(OverlayRouting, PressesWhileAnEntryIsOpenChangeNothing) {
    click(1180, 200);  // Position X
    ASSERT_TRUE(state.numberEditOpen);
    const std::vector<SceneObject> before = state.objects;
    click(100, 241);   // a Hierarchy row
    click(1060, 170);  // the Transform fold
    click(1100, 585);  // Add Component
    click(600, 400);   // the Scene view
    EXPECT_EQ(state.selectedObject, 2);
    EXPECT_TRUE(state.objects[2].transformExpanded);
    EXPECT_FALSE(state.componentSearchOpen);
    EXPECT_TRUE(state.numberEditOpen);
    EXPECT_EQ(state.objects.size(), before.size());
    // Drawn over everything: the Inspector is hidden under the overlay.
    EXPECT_EQ(state.frame.pixels[size_t(170) * 1360 + 1250], 0x181412u);
}

}  // namespace

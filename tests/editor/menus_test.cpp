#include "editor/menus.h"

#include "app/app.h"

#include "editor/drag_drop.h"
#include "editor/editor_input.h"
#include "editor_fixture.h"
#include "render/frame_buffer.h"

namespace {

class MenusTest : public EditorFixture {
protected:
    void SetUp() override {
        resize(1280, 720);
        clearFrame(state.frame, 0x000000);
    }
    void rightClick(int x, int y) {
        WindowMessage m;
        m.x = x;
        m.y = y;
        m.kind = MessageKind::RightDown;
        handleWindowMessage(state, m);
        m.kind = MessageKind::RightUp;
        handleWindowMessage(state, m);
    }
};

// Opened by a right click in the corner, the Create menu's corner is pulled
// to (W - 180, H - 188) and its box is cut at H - 6.
TEST_F(MenusTest, CreateMenuInTheCornerIsCutAtTheWindowEdge) {
    rightClick(1279, 719);
    ASSERT_TRUE(state.createMenuOpen);
    EXPECT_EQ(state.createMenuX, 1100);
    EXPECT_EQ(state.createMenuY, 532);
    drawFrame();
    // The box: (1100, 532) .. (1270, 714); item i at (1108, 566 + 28 i) .. (1262, 590 + 28 i).
    expectProbes({
        {1150, 532, 0x786A60, "first row"},
        {1100, 600, 0x786A60, "first column"},
        {1150, 533, 0x443B36, "second row"},
        {1101, 545, 0x312924, "fill"},
        {1269, 600, 0x14100D, "last column"},
        {1104, 713, 0x14100D, "last row, cut at H - 6"},
        {1104, 714, 0x211B18, "below the cut: the bottom panel"},
        {1150, 716, 0x342C27, "the Text item is not cut"},
        {1108, 567, 0x564A42, "item 0 first column"},
        {1150, 566, 0x564A42, "item 0 first row"},
        {1150, 567, 0x443B36, "item 0 second row"},
        {1261, 570, 0x14100D, "item 0 last column"},
        {1150, 589, 0x14100D, "item 0 last row"},
        {1110, 592, 0x312924, "between items 0 and 1"},
        {1110, 610, 0x342C27, "item 1 fill"},
    });
}

TEST_F(MenusTest, ProjectMenuBoxAndItems) {
    state.icons[kIconApplication] = Icon{};
    editorLeftPress(state, 60, 20);
    ASSERT_TRUE(state.projectMenuOpen);
    drawFrame();
    expectProbes({
        {100, 38, 0x786A60, "first row"},
        {12, 100, 0x786A60, "first column"},
        {100, 39, 0x443B36, "second row"},
        {150, 60, 0x312924, "fill beside the name"},
        {197, 100, 0x14100D, "last column"},
        {100, 185, 0x14100D, "last row"},
        {20, 80, 0x564A42, "item 0 first column"},
        {189, 80, 0x14100D, "item 0 last column"},
        {180, 90, 0x342C27, "item 0 fill"},
        {180, 98, 0x312924, "between items 0 and 1"},
        {100, 156, 0x564A42, "item 3 first row"},
        {100, 179, 0x14100D, "item 3 last row"},
    });
}

// The press rules of the ProjectMenu: the title button toggles it; inside
// it, the strip above the items keeps it; a press elsewhere closes it and
// goes on through the dispatch.
TEST_F(MenusTest, ProjectMenuPresses) {
    const struct {
        int x, y;
        bool openAfter;
        const char* what;
    } cases[] = {
        {125, 37, false, "the title button's last pixel toggles it closed"},
        {100, 60, true, "above the items"},
        {197, 60, true, "the last column"},
        {198, 60, false, "one past the last column"},
        {100, 37, false, "the title button's row"},
        {100, 186, false, "below the box"},
    };
    for (const auto& c : cases) {
        state.projectMenuOpen = true;
        state.createMenuOpen = c.y == 37 && c.x == 100;  // toggling closes the others
        editorLeftPress(state, c.x, c.y);
        EXPECT_EQ(state.projectMenuOpen, c.openAfter) << c.what;
        EXPECT_FALSE(state.createMenuOpen) << c.what;
    }
}

// The Create menu's press rows end 2 pixels below its drawn boxes (a row
// is 28 pixels from top + 32, the title strip takes everything above top +
// 34); a press past its last item keeps it open, in its title strip too.
TEST_F(MenusTest, CreateMenuRowsAreTwoPixelsLower) {
    const struct {
        int dy;              // below the menu's top
        const char* made;    // the name the new object starts with, or null
        bool openAfter;
    } cases[] = {
        {33, nullptr, true},        // title strip
        {34, "GameObject_", false}, // the first item's first row
        {59, "GameObject_", false}, // 2 below the first item's box
        {60, "Entity_", false},
        {197, "Text_", false},      // the Text box's last row
        {199, "Text_", false},      // 2 below it
        {200, nullptr, true},       // past the last item
        {205, nullptr, true},
        {206, nullptr, false},      // outside the menu: closed
    };
    for (const auto& c : cases) {
        state.objects.clear();
        state.createMenuOpen = true;
        state.createMenuX = 400;
        state.createMenuY = 100;
        editorLeftPress(state, 420, 100 + c.dy);
        EXPECT_EQ(state.createMenuOpen, c.openAfter) << c.dy;
        if (!c.made) {
            EXPECT_TRUE(state.objects.empty()) << c.dy;
            continue;
        }
        ASSERT_EQ(state.objects.size(), 1u) << c.dy;
        EXPECT_EQ(state.objects[0].name.rfind(c.made, 0), 0u) << c.dy << " made " << state.objects[0].name;
    }
}

// The label follows the pointer 12 pixels off and sticks at (W - 210, H - 42).
TEST_F(MenusTest, DragLabelStaysInTheWindow) {
    state.fileEntries.push_back(FileEntry{"stone.png", "/p/stone.png", "/p", kFileImage});
    state.draggedFileEntry = 0;
    state.fileDragging = true;
    const struct {
        int x, y;
        Rect label;
    } cases[] = {
        {100, 100, {112, 112, 312, 146}},
        {1279, 719, {1070, 678, 1270, 712}},
        {-50, -50, {0, 0, 200, 34}},
    };
    for (const auto& c : cases) {
        state.mouseX = c.x;
        state.mouseY = c.y;
        EXPECT_EQ(fileDragLabelRect(state), c.label) << c.x << "," << c.y;
    }
    state.mouseX = 1279;
    state.mouseY = 719;
    drawFrame();
    expectProbes({
        {1100, 678, 0xFFAA69, "label highlight row"},
        {1070, 690, 0xFFAA69, "label highlight column"},
        {1250, 700, 0x3A3026, "label fill"},
        {1269, 700, 0x14100D, "label last column"},
    });
}

}  // namespace

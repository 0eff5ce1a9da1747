/*
 * Drives the Blueprint editor with presses, drags and releases at window positions, then compares
 * EditorState, the saved file and single pixels of the drawn frame. Two coordinate systems meet
 * here: nodes store canvas positions, while the mouse and the probes use window positions, with
 * the canvas starting at (230, 44). A node stored at (130, 120) is therefore drawn at (360, 164).
 * A press picks a node, moves change its position, and the release writes the graph to
 * state.blueprintPath, which normally lies in a project folder made for the test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>

#include "app/frame_composition.h"
#include "blueprint/blueprint_canvas.h"
#include "blueprint/blueprint_file.h"
#include "editor/editor_fixture.h"
#include "render/frame_buffer.h"

namespace {

namespace fs = std::filesystem;

// A Blueprint editor on a blueprint file in a temporary project.
class CanvasTest : public EditorFixture {
protected:
    void SetUp() override {
        // The random number in the folder name keeps test processes that run side by side out of
        // each other's files.
        std::random_device seed;
        project = (fs::temp_directory_path() / ("vizo_canvas_" + std::to_string(seed()))).string();
        // Only the folder is made, not Flow.blueprint, so the file's existence tells whether a
        // save has happened.
        fs::create_directories(project + "/Files");
        state.projectFolder = project;
        state.editorMode = kModeBlueprint;
        state.blueprintPath = project + "/Files/Flow.blueprint";
        state.blueprintName = "Flow.blueprint";
        state.blueprintNodes = defaultBlueprintGraph();
        show(1360, 820);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(project, ec);
    }

    // Resizes the frame and keeps the size in w and h, which the tests hand to the press, drag and
    // menu functions. Calling resize alone would leave the two apart.
    void show(int width, int height) {
        resize(width, height);
        w = width;
        h = height;
    }
    void draw() { drawBlueprintEditor(state); }
    std::vector<BlueprintNode> onDisk() const {
        std::vector<BlueprintNode> nodes;
        // The result is not checked: a file that cannot be read leaves the vector empty, so back()
        // on the result needs a save before it.
        readBlueprintFile(state.blueprintPath, nodes);
        return nodes;
    }
    // Drags node `index` by its point (20, 10) to the pointer (x, y) and lets go.
    void dragTo(size_t index, int x, int y) {
        const Rect r = blueprintNodeRect(state.blueprintNodes[index]);
        // A failed ASSERT leaves this helper only; the calling test goes on with its own checks.
        ASSERT_TRUE(blueprintPress(state, r.left + 20, r.top + 10, w, h));
        ASSERT_TRUE(state.blueprintNodeDragging);
        blueprintDragMove(state, x, y, w, h);
        blueprintRelease(state);
    }

    std::string project;
    int w = 0, h = 0;
};

TEST_F(CanvasTest, WideWindowShowsBarsNodesAndDetails) {
    // Probes on both sides of a border fix it to the pixel: column 229 is the palette's last and
    // 230 the canvas's first; 1079 is the canvas's last and 1080 the first of the Details panel.
    draw();
    // canvasRight = 1360 - 280 = 1080; node 1 covers (360, 164, 550, 246).
    expectProbes({
        {5, 5, 0x2A2625, "top bar"},
        {5, 43, 0x483E3A, "top bar last row"},
        {14, 20, 0x494340, "Scene button first column"},
        {90, 33, 0x36312F, "Scene button fill"},
        {95, 20, 0x161413, "Scene button last column"},
        {180, 30, 0xD2792D, "Save button, nothing unsaved"},
        {100, 400, 0x282321, "palette"},
        {229, 400, 0x483E3A, "palette last column"},
        {200, 150, 0x322C29, "palette box"},
        {18, 140, 0x4E423C, "palette box first column"},
        {211, 140, 0x161413, "palette box last column"},
        {240, 301, 0x1D1918, "canvas"},
        {262, 301, 0x2A2422, "vertical grid line"},
        {240, 300, 0x2A2422, "horizontal grid line"},
        {230, 301, 0x483E3A, "canvas first column"},
        {240, 44, 0x483E3A, "canvas first row"},
        {1079, 301, 0x1D1918, "canvas last column"},
        {540, 170, 0x4A3D36, "node header band"},
        {361, 200, 0xEB8A3D, "node accent bar"},
        {450, 240, 0x302A28, "node fill"},
        {549, 240, 0x161413, "node last column"},
        {450, 245, 0x161413, "node last row"},
        {375, 229, 0x7DBE4B, "node input pin"},
        {535, 229, 0x7DBE4B, "node output pin"},
        {551, 247, 0x181514, "node near shadow"},
        {553, 250, 0x131110, "node far shadow"},
        {600, 229, 0x7DBE4B, "link from node 1 to node 2"},
        {600, 230, 0x1D1918, "beside the link"},
        {1080, 400, 0x483E3A, "Details first column"},
        {1200, 400, 0x282321, "Details"},
        {1300, 150, 0x322C29, "Details file box"},
        {1098, 140, 0x4E423C, "Details file box first column"},
    });
}

TEST_F(CanvasTest, LinksJoinConsecutiveNodesWhereverTheyStand) {
    // Node 3 stands left of node 1: the links still run 1 -> 2 -> 3.
    state.blueprintNodes = {{1, "A", 100, 100}, {2, "B", 400, 300}, {3, "C", 50, 500}};
    draw();
    // Node 1 is drawn from (330, 144) and its pins lie 65 pixels down, at y = 209. Links run from
    // 10 pixels inside the right edge, 520 - 10 = 510, to 10 pixels inside the next node's left
    // edge, 630 + 10 = 640, and bend halfway between, whether the next node stands to the right or
    // to the left.
    expectProbes({
        {550, 209, 0x7DBE4B, "1 -> 2 first leg"},
        {575, 300, 0x7DBE4B, "1 -> 2 middle leg at x = (510 + 640) / 2"},
        {610, 409, 0x7DBE4B, "1 -> 2 last leg"},
        {550, 500, 0x7DBE4B, "2 -> 3 middle leg at x = (810 + 290) / 2"},
        {500, 609, 0x7DBE4B, "2 -> 3 last leg"},
        {576, 301, 0x1D1918, "beside the middle leg"},
        {330, 301, 0x1D1918, "no link from 3 back to 1"},
    });
}

TEST_F(CanvasTest, At800PixelsTheDetailsPanelStartsAt520AndCoversTheCanvasBeyond) {
    show(800, 700);
    state.blueprintNodes = {{1, "A", 100, 100}, {2, "B", 400, 300}};
    draw();
    // The canvas ends 280 pixels before the window's right edge but not before 520. At 800 both
    // rules give 520; at 400 the first would give 120, so the 520 holds.
    EXPECT_EQ(blueprintCanvasRight(800), 520);
    expectProbes({
        {519, 301, 0x1D1918, "canvas last column"},
        {520, 301, 0x483E3A, "Details first column"},
        {575, 300, 0x282321, "a link past the canvas is cut off"},
        {700, 380, 0x282321, "a node past the canvas is covered"},
        {780, 150, 0x322C29, "Details file box"},
        {781, 140, 0x161413, "Details file box last column"},
        {550, 209, 0x282321, "the first leg stops at the canvas edge"},
    });
    // Narrower still, the canvas keeps 520 and runs past the window's edge.
    show(400, 300);
    draw();
    EXPECT_EQ(blueprintCanvasRight(400), 520);
    expectProbes({{399, 250, 0x1D1918, "canvas at the right edge"}});
}

TEST_F(CanvasTest, SaveButtonAndMenuShowTheirState) {
    state.blueprintDirty = true;
    blueprintRightPress(state, 700, 400, w, h);
    draw();
    // The menu (700, 400, 890, 522), its first item (708, 436, 882, 460).
    expectProbes({
        {180, 30, 0xE18836, "Save button with unsaved changes"},
        {104, 20, 0xF5A85C, "its highlight"},
        {880, 415, 0x2C2725, "menu fill"},
        {870, 450, 0x342C27, "item fill"},
        {708, 450, 0x564A42, "item first column"},
        {881, 450, 0x14100D, "item last column"},
        {889, 500, 0x161413, "menu last column"},
    });
}

TEST_F(CanvasTest, DraggedNodesStayInsideTheCanvas) {
    struct Case {
        int width, height, x, y, nodeX, nodeY;
        const char* what;
    };
    // The grab point is (20, 10) inside the node.
    for (const Case& c : {
             Case{1360, 820, 500, 300, 250, 246, "a free move"},
             Case{1360, 820, -500, -500, 8, 8, "past the top-left corner"},
             Case{1360, 820, 5000, 5000, 648, 682, "past the bottom-right corner"},
             Case{800, 600, 5000, 5000, 88, 462, "a window 800 wide"},
             Case{400, 100, 5000, 5000, 88, 8, "a window smaller than the node"},
             Case{1360, 820, INT32_MAX, INT32_MIN, 648, 8, "pointer positions at the ends of the range"},
         }) {
        // The limits follow from the window: the node is 190 by 82, the smallest position is 8,
        // and 12 pixels stay free at the far sides. For 1360 by 820 that is 1080 - 230 - 190 - 12
        // = 648 and 820 - 44 - 82 - 12 = 682. At a height of 100 the second sum is -38, and the
        // lower limit 8 wins.
        show(c.width, c.height);
        // With the node at (20, 20) the grab point is at (270, 74) in the window, inside even the
        // 400 by 100 one.
        state.blueprintNodes = {{1, "A", 20, 20}};
        // INT32_MIN less the grab offset does not fit in 32 bits, so the last case holds only if
        // the move avoids that overflow.
        dragTo(0, c.x, c.y);
        EXPECT_EQ(state.blueprintNodes[0].x, c.nodeX) << c.what;
        EXPECT_EQ(state.blueprintNodes[0].y, c.nodeY) << c.what;
        EXPECT_FALSE(state.blueprintNodeDragging);
        EXPECT_EQ(state.draggedBlueprintNode, -1);
    }
}

TEST_F(CanvasTest, AFinishedDragSavesAtOnce) {
    state.blueprintNodes = {{1, "A", 20, 20}, {2, "B", 300, 300}};
    // Pressed where the two overlap, the later (topmost) node is taken.
    state.blueprintNodes[0] = {1, "A", 300, 300};
    const Rect r = blueprintNodeRect(state.blueprintNodes[1]);
    ASSERT_TRUE(blueprintPress(state, r.left + 5, r.top + 5, w, h));
    EXPECT_EQ(state.draggedBlueprintNode, 1);
    EXPECT_EQ(state.statusLine, "Tahni Blueprint node mysi.");
    // The pointer moves by (100, 50) from the press, so node 2 goes from (300, 300) to (400, 350).
    // The move marks the graph dirty but writes nothing; the write waits for the release.
    blueprintDragMove(state, r.left + 105, r.top + 55, w, h);
    EXPECT_TRUE(state.blueprintDirty);
    EXPECT_FALSE(fs::exists(state.blueprintPath));
    blueprintRelease(state);
    EXPECT_EQ(state.statusLine, "Blueprint ulozen: Flow.blueprint");
    EXPECT_FALSE(state.blueprintDirty);
    EXPECT_EQ(onDisk(), (std::vector<BlueprintNode>{{1, "A", 300, 300}, {2, "B", 400, 350}}));
    // A release with no drag saves nothing more.
    state.statusLine.clear();
    blueprintRelease(state);
    EXPECT_TRUE(state.statusLine.empty());
}

TEST_F(CanvasTest, AddedNodesFollowTheLargestIdAndLandInside) {
    struct Case {
        std::vector<BlueprintNode> nodes;
        int anchorX, anchorY, id, x, y;
        const char* what;
    };
    for (const Case& c : {
             Case{{{7, "A", 0, 0}, {2, "B", 0, 0}}, 500, 300, 8, 270, 256, "after 7, ids 1 to 6 missing"},
             Case{{}, 500, 300, 1, 270, 256, "the first node"},
             Case{{{-3, "A", 0, 0}}, 500, 300, 1, 270, 256, "at least 1"},
             Case{{{1, "A", 0, 0}}, 100, 10, 2, 12, 12, "12 pixels inside the top-left corner"},
             Case{{{1, "A", 0, 0}}, 5000, 5000, 2, 640, 676, "inside the bottom-right limits"},
         }) {
        state.blueprintNodes = c.nodes;
        // The anchor is a window position: 500 - 230 = 270 and 300 - 44 = 256. The new id is one
        // above the largest, counted from 0, so -3 alone gives 1. The far limits, 640 and 676, are
        // tighter than the 648 and 682 of a drag.
        addBlueprintNode(state, "Branch", c.anchorX, c.anchorY, w, h);
        ASSERT_EQ(state.blueprintNodes.size(), c.nodes.size() + 1) << c.what;
        const BlueprintNode& added = state.blueprintNodes.back();
        EXPECT_EQ(added, (BlueprintNode{c.id, "Branch", c.x, c.y})) << c.what;
        EXPECT_EQ(state.statusLine, "Blueprint ulozen: Flow.blueprint") << c.what;
        EXPECT_EQ(onDisk().back(), added) << c.what;
    }
}

TEST_F(CanvasTest, AFailedSaveKeepsTheChangeAndTheFlag) {
    state.blueprintPath = (fs::temp_directory_path() / "outside_the_project.blueprint").string();
    // The path lies beside the project folder, so the write is refused. The node stays in the
    // graph and the dirty flag stays set, so the change is still known to be unsaved.
    addBlueprintNode(state, "Event", 500, 300, w, h);
    EXPECT_EQ(state.statusLine, "Blueprint se nepodarilo ulozit.");
    EXPECT_TRUE(state.blueprintDirty);
    EXPECT_EQ(state.blueprintNodes.size(), 3u);
    EXPECT_FALSE(fs::exists(state.blueprintPath));
}

TEST_F(CanvasTest, RightPressesOpenTheMenuOnlyOnTheCanvas) {
    struct Case {
        int x, y;
        bool opens;
        const char* what;
    };
    for (const Case& c : {Case{230, 44, true, "the canvas corner"}, Case{1079, 819, true, "the far canvas corner"},
                          Case{229, 300, false, "the palette"}, Case{1080, 300, false, "the Details panel"},
                          Case{600, 43, false, "the top bar"}}) {
        // Starts open, so a press off the canvas has to close the menu and not just fail to open
        // it.
        state.blueprintPaletteOpen = true;
        state.statusLine.clear();
        blueprintRightPress(state, c.x, c.y, w, h);
        EXPECT_EQ(state.blueprintPaletteOpen, c.opens) << c.what;
        EXPECT_EQ(state.statusLine, c.opens ? "Blueprint: vyber node k pridani." : "") << c.what;
        if (c.opens) {
            EXPECT_EQ(state.blueprintPaletteX, c.x);
        }
    }
}

TEST_F(CanvasTest, MenuRowsAddTheirNodeAtTheAnchor) {
    // The menu at anchor (700, 400) spans (700, 400, 890, 522).
    struct Case {
        int y;
        const char* added;  // null: nothing added
        const char* what;
    };
    for (const Case& c : {Case{440, "Event", "row 0"}, Case{470, "Print String", "row 1"},
                          Case{500, "Branch", "row 2"}, Case{412, "Event", "the lower title strip counts as row 0"},
                          Case{405, nullptr, "the upper title strip adds nothing"},
                          Case{521, nullptr, "below the last row"}}) {
        state.blueprintNodes = defaultBlueprintGraph();
        blueprintRightPress(state, 700, 400, w, h);
        EXPECT_TRUE(blueprintPress(state, 800, c.y, w, h));
        EXPECT_FALSE(state.blueprintPaletteOpen) << c.what;
        EXPECT_FALSE(state.blueprintNodeDragging) << c.what;
        if (!c.added) {
            EXPECT_EQ(state.blueprintNodes.size(), 2u) << c.what;
            continue;
        }
        ASSERT_EQ(state.blueprintNodes.size(), 3u) << c.what;
        // The position comes from the anchor, 700 - 230 = 470 and 400 - 44 = 356, and not from the
        // press at x = 800.
        EXPECT_EQ(state.blueprintNodes.back(), (BlueprintNode{3, c.added, 470, 356})) << c.what;
    }
}

TEST_F(CanvasTest, APressOutsideTheMenuClosesItAndGoesOn) {
    // The menu is kept in the window: anchored near the bottom it moves up.
    blueprintRightPress(state, 1070, 800, w, h);
    // The menu is 190 by 122 and ends at least 8 pixels inside the window: 820 - 8 = 812, and 812
    // - 122 = 690. The left edge stays at 1070, as 1260 still fits.
    EXPECT_EQ(addNodeMenuRect(state, w, h), (Rect{1070, 690, 1260, 812}));
    // Node 1 lies under (400, 200), outside the menu.
    EXPECT_TRUE(blueprintPress(state, 400, 200, w, h));
    EXPECT_FALSE(state.blueprintPaletteOpen);
    EXPECT_TRUE(state.blueprintNodeDragging);
    EXPECT_EQ(state.draggedBlueprintNode, 0);
    blueprintRelease(state);
    // In a window narrower than the canvas allows it moves left as well.
    show(600, 400);
    blueprintRightPress(state, 519, 390, w, h);
    EXPECT_EQ(addNodeMenuRect(state, w, h), (Rect{402, 270, 592, 392}));
}

TEST_F(CanvasTest, TheFrameIsTheCanvasOnlyOutsideTheRuntime) {
    renderFrame(state);
    expectProbes({{240, 301, 0x1D1918, "canvas"}, {100, 400, 0x282321, "palette"}});
    state.gameRuntime = true;
    renderFrame(state);
    // gameRuntime wins over the editor mode, which is still Blueprint here.
    EXPECT_NE(pixel(100, 400), 0x282321u);
}

TEST_F(CanvasTest, TopBarButtonsSaveAndLeave) {
    state.blueprintDirty = true;
    EXPECT_TRUE(blueprintPress(state, 185, 35, w, h));  // the Save button's last pixel
    EXPECT_EQ(state.statusLine, "Blueprint ulozen: Flow.blueprint");
    EXPECT_EQ(state.editorMode, kModeBlueprint);
    EXPECT_TRUE(blueprintPress(state, 96, 20, w, h));  // between the buttons
    EXPECT_EQ(state.editorMode, kModeBlueprint);
    EXPECT_TRUE(blueprintPress(state, 95, 20, w, h));  // the Scene button's last column
    EXPECT_EQ(state.editorMode, kModeScene);
    EXPECT_EQ(state.statusLine, "Zpet do Scene editoru.");
    // The mode is Scene since the press before, so the same point is no longer taken.
    EXPECT_FALSE(blueprintPress(state, 95, 20, w, h));  // not taken outside the editor
    state.editorMode = kModeBlueprint;
    state.gameRuntime = true;
    // In the runtime the press is refused even with the mode set back to Blueprint.
    EXPECT_FALSE(blueprintPress(state, 95, 20, w, h));
}

}  // namespace

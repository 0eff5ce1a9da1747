/*
 * Draws the editor's chrome into an in-memory frame and compares chosen pixels with expected
 * colours. Each test sets fields of the fixture's state, draws, and then reads both the frame and
 * the lists and rectangles that drawing rebuilt, so a draw must come before any probe. Four tests
 * draw the chrome alone through drawFrame; the last composes a whole frame with renderFrame. Probe
 * coordinates are tied to the 1360 x 820 size set up here, so a change to that size or to a
 * default panel size moves them.
 */
#include "app/frame_composition.h"
#include "assets/icons.h"
#include "editor/editor_input.h"
#include "editor_fixture.h"
#include "render/frame_buffer.h"
#include "scene/templates.h"

namespace {

// Replaces the fixture's 1280 x 720 set-up instead of extending it: resize alone resets the
// headless platform, the frame and the viewport to the new size.
class ChromeTest : public EditorFixture {
protected:
    void SetUp() override {
        resize(1360, 820);
        // Starts from a known colour, so a probe on a spot that nothing painted reads 0 and not
        // leftover memory.
        clearFrame(state.frame, 0x000000);
    }
};

TEST_F(ChromeTest, FrameColoursAt1360x820) {
    drawFrame();
    // Default sizes: Hierarchy to 230, Inspector from 1040, bottom from 688.
    const Rect& v = state.viewportRect;
    // Rect holds left, top, right, bottom. The defaults give an Inspector 1360 - 1040 = 320 wide
    // and a bottom panel 820 - 688 = 132 high. This is an ASSERT because the literal coordinates
    // below mean nothing if the layout differs.
    ASSERT_EQ(v, (Rect{230, 42, 1040, 688}));
    // Each edge marker is probed on both sides of its border: columns 229 and 230 straddle the
    // Hierarchy edge at 230, and rows 687 and 688 the bottom edge at 688.
    expectProbes({
                     {600, 0, 0x4A3E36, "top bar row 0"},
                     {600, 1, 0x443B36, "top bar row 1"},
                     {600, 20, 0x1F1A17, "top bar fill"},
                     {600, 41, 0x14100D, "top bar row 41"},
                     {0, 20, 0x4A3E36, "top bar column 0"},
                     {1359, 20, 0x14100D, "top bar last column"},
                     {100, 42, 0x4A3E36, "Hierarchy first row"},
                     {100, 43, 0x443B36, "Hierarchy second row"},
                     {100, 400, 0x251F1C, "Hierarchy fill"},
                     {0, 400, 0x4A3E36, "Hierarchy first column"},
                     {1200, 400, 0x251F1C, "Inspector fill"},
                     {1359, 400, 0x14100D, "Inspector last column"},
                     {600, 700, 0x211B18, "bottom fill"},
                     {600, 819, 0x14100D, "bottom last row"},
                     {229, 300, 0x544941, "Hierarchy edge marker"},
                     {230, 300, 0x544941, "Hierarchy edge marker"},
                     {1039, 300, 0x544941, "Inspector edge marker"},
                     {1040, 300, 0x544941, "Inspector edge marker"},
                     {600, 687, 0x544941, "bottom edge marker"},
                     {600, 688, 0x544941, "bottom edge marker"},
                 });
}

TEST_F(ChromeTest, TabsAndToolPaletteShowWhatIsActive) {
    drawFrame();
    // Top of the bottom panel, equal to v.bottom in the default layout; tab and path bar probes
    // are offsets from it.
    const int bt = 688;
    const Rect& v = state.viewportRect;
    expectProbes({
                     // Files inactive, Console active (the start-up tab).
                     {60, bt + 10, 0x564A42, "Files top row"},
                     {60, bt + 30, 0x342C27, "Files fill"},
                     {113, bt + 20, 0x5CD2FF, "Console active bar"},
                     {200, bt + 10, 0xE6AA50, "Console top row"},
                     {200, bt + 30, 0x805C30, "Console fill"},
                     {215, bt + 30, 0x14100D, "Console last column"},
                     // The palette box with Move active.
                     {v.left + 60, v.top + 8, 0x6C5E54, "palette first row"},
                     {v.left + 60, v.top + 9, 0x443B36, "palette second row"},
                     {v.left + 60, v.top + 115, 0x14100D, "palette last row"},
                     {v.left + 121, v.top + 60, 0x14100D, "palette last column"},
                     {v.left + 60, v.top + 110, 0x2A231E, "palette fill"},
                     {v.left + 15, v.top + 30, 0x5CD2FF, "Move active bar"},
                     {v.left + 100, v.top + 36, 0x805C30, "Move fill"},
                     {v.left + 100, v.top + 68, 0x342C27, "Rotate fill"},
                     {v.left + 100, v.top + 100, 0x342C27, "Scale fill"},
                 });

    // Switches both the tool and the tab, then probes the old and the new choice, so a highlight
    // that stayed on the previous button would fail too. The reference v remains valid across the
    // redraw because it names the state's own rectangle.
    state.transformTool = kToolScale;
    state.bottomTab = kTabFiles;
    drawFrame();
    expectProbes({
                     {60, bt + 30, 0x805C30, "Files fill"},
                     {200, bt + 30, 0x342C27, "Console fill"},
                     {v.left + 100, v.top + 36, 0x342C27, "Move fill"},
                     {v.left + 100, v.top + 100, 0x805C30, "Scale fill"},
                     {300, bt + 44, 0x5E5249, "path bar first row"},
                     {1347, bt + 60, 0x14100D, "path bar last column"},
                     {19, bt + 66, 0x342C27, "back button fill"},
                 });
}

TEST_F(ChromeTest, DraggedEdgeMarkerTurnsAmber) {
    drawFrame();
    // Grabs the Inspector edge exactly at x 1040. Moving to x 1000 widens the panel by 40, from
    // 320 to 360, and the marker must follow to columns 999 and 1000.
    ASSERT_TRUE(beginPanelResize(state, 1040, 300, 1360, 820));
    updatePanelResize(state, 1000, 300);
    drawFrame();
    EXPECT_EQ(inspectorPanelLeft(state, 1360), 1000);
    EXPECT_EQ(pixel(999, 300), 0xE6AA50u);
    EXPECT_EQ(pixel(1000, 300), 0xE6AA50u);
    // The Hierarchy marker keeps the idle colour: only the edge being dragged is highlighted.
    EXPECT_EQ(pixel(229, 300), 0x544941u);
    endPanelResize(state);
    drawFrame();
    // Ending the drag restores the colour on the next draw but keeps the new position, so the idle
    // marker is now at 999.
    EXPECT_EQ(pixel(999, 300), 0x544941u);
}

TEST_F(ChromeTest, SelectedFileTileIsFramed) {
    state.bottomTab = kTabFiles;
    state.filesFolder = "/p/Files";
    state.fileEntries.push_back(FileEntry{"a.scene", "/p/Files/a.scene", "/p/Files", kFileScene});
    state.fileEntries.push_back(FileEntry{"b.cpp", "/p/Files/b.cpp", "/p/Files", kFileScript});
    // Selects the second entry, leaving the first as the unselected tile to compare with.
    state.selectedFileEntry = 1;
    state.bottomPanelHeight = 200;  // the default panel cuts the tiles' last two rows
    drawFrame();
    // The tile list is filled by drawing, so its size is checked before it is indexed.
    ASSERT_EQ(state.fileTiles.size(), 2u);
    const Rect box = fileTileRect(state.fileTiles[1]);
    // Probes one pixel on each side of the frame. Right and bottom are exclusive, hence the - 1
    // for the last column and row; the point 2 in from the corner already shows the fill.
    EXPECT_EQ(pixel(box.left, box.top + 20), 0xFFAA69u);
    EXPECT_EQ(pixel(box.right - 1, box.top + 20), 0xFFAA69u);
    EXPECT_EQ(pixel(box.left + 50, box.top), 0xFFAA69u);
    EXPECT_EQ(pixel(box.left + 50, box.bottom - 1), 0xFFAA69u);
    EXPECT_EQ(pixel(box.left + 2, box.top + 2), 0x684A36u);
    const Rect other = fileTileRect(state.fileTiles[0]);
    EXPECT_NE(pixel(other.left, other.top + 20), 0xFFAA69u);
    // Hit testing uses the same boxes as drawing: 3 inside gives the entry's index, 3 past the
    // right side gives -1.
    EXPECT_EQ(fileTileAt(state, box.left + 3, box.top + 3), 1);
    EXPECT_EQ(fileTileAt(state, box.right + 3, box.top + 3), -1);
}

TEST_F(ChromeTest, BasicProjectFrameAt1360x820) {
    // The whole frame as the program composes it: the scene view first, the
    // chrome over it, with the icons and the basic scene.
    resetToTemplate(state, SceneTemplate::Basic);
    loadIcons(state);
    renderFrame(state);
    ASSERT_EQ(state.frame.width, 1360);
    ASSERT_EQ(state.viewportRect, (Rect{230, 42, 1040, 688}));
    // One row per object is needed below, where a row's position is worked out from an object
    // index.
    ASSERT_EQ(state.hierarchyRows.size(), state.objects.size());
    const int bt = 688;
    const Rect& v = state.viewportRect;
    expectProbes({
        {700, 0, 0x4A3E36, "top bar row 0"},
        {700, 30, 0x1F1A17, "top bar fill"},
        {700, 41, 0x14100D, "top bar row 41"},
        {150, 42, 0x4A3E36, "Hierarchy first row"},
        {150, 43, 0x443B36, "Hierarchy second row"},
        {0, 500, 0x4A3E36, "Hierarchy first column"},
        {228, 500, 0x251F1C, "Hierarchy fill beside its marker"},
        {1100, 42, 0x4A3E36, "Inspector first row"},
        {1359, 500, 0x14100D, "Inspector last column"},
        {229, 400, 0x544941, "Hierarchy edge marker"},
        {1040, 400, 0x544941, "Inspector edge marker"},
        {700, 687, 0x544941, "bottom edge marker"},
        {700, 810, 0x211B18, "bottom fill"},
        {60, bt + 30, 0x342C27, "Files tab, inactive"},
        {200, bt + 30, 0x805C30, "Console tab, active"},
        {v.left + 8, v.top + 60, 0x6C5E54, "palette first column"},
        {v.left + 100, v.top + 36, 0x805C30, "Move button, active"},
        {v.left + 100, v.top + 68, 0x342C27, "Rotate button"},
        {v.left + 15, v.top + 30, 0x5CD2FF, "Move active bar"},
    });
    // The start-up selection, PlayerCube, is the third row.
    const int selectedTop = 92 + 28 * state.selectedObject;
    // Rows are 28 apart with the first text top at 92, so index 2 gives 92 + 56 = 148. The bar is
    // read at y 158 and the band at y 144, 4 above the text.
    EXPECT_EQ(pixel(11, selectedTop + 10), 0xE6AA50u);
    EXPECT_EQ(pixel(200, selectedTop - 4), 0x62482Eu);
    // The camera row carries its icon: not the panel fill inside the mark.
    if (state.icons[kIconCamera].loaded()) {
        // Counts pixels in an 18 x 18 window on the first row that differ from the panel fill.
        // More than 20 of the 324 must differ, which tolerates changes in the icon's artwork.
        int iconPixels = 0;
        for (int y = 90; y < 108; ++y)
            for (int x = 20; x < 38; ++x) iconPixels += pixel(x, y) != 0x251F1Cu;
        EXPECT_GT(iconPixels, 20);
    }
}

}  // namespace

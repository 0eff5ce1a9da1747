#include "editor/editor_input.h"
#include "editor/hierarchy.h"
#include "editor_fixture.h"

namespace {

struct LayoutCase {
    int width, height;
    Rect hierarchy, inspector, bottom, viewport;
};

class LayoutTest : public EditorFixture {};

TEST_F(LayoutTest, PanelsAndViewportForWindowSizes) {
    const LayoutCase cases[] = {
        {1280, 720, {0, 42, 230, 588}, {960, 42, 1280, 588}, {0, 588, 1280, 720}, {230, 42, 960, 588}},
        // 280 pixels for both side panels: both stay at their minimum and
        // overlap; the Scene view keeps 20 pixels.
        {500, 720, {0, 42, 170, 588}, {180, 42, 500, 588}, {0, 588, 500, 720}, {170, 42, 190, 588}},
        // The bottom panel's minimum of 96 wins over H - 162.
        {1280, 200, {0, 42, 230, 104}, {960, 42, 1280, 104}, {0, 104, 1280, 200}, {230, 42, 960, 104}},
        // Narrower than the Scene view's share: side panels of width 0.
        {200, 720, {0, 42, 0, 588}, {200, 42, 200, 588}, {0, 588, 200, 720}, {0, 42, 200, 588}},
    };
    for (const LayoutCase& c : cases) {
        EditorState fresh;
        computeViewportRect(fresh, c.width, c.height);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(hierarchyPanelRect(fresh, c.width, c.height), c.hierarchy);
        EXPECT_EQ(inspectorPanelRect(fresh, c.width, c.height), c.inspector);
        EXPECT_EQ(bottomPanelRect(fresh, c.width, c.height), c.bottom);
        EXPECT_EQ(fresh.viewportRect, c.viewport);
    }
}

TEST_F(LayoutTest, GameRuntimeViewportIsTheWholeWindow) {
    state.gameRuntime = true;
    computeViewportRect(state, 1280, 720);
    EXPECT_EQ(state.viewportRect, (Rect{0, 0, 1280, 720}));
    EXPECT_EQ(hitPanelEdge(state, 230, 100, 1280, 720), kEdgeNone);
}

TEST_F(LayoutTest, EdgeBandsAreThreePixelsEachSide) {
    struct Probe {
        int x, y;
        PanelEdge edge;
    };
    const Probe probes[] = {
        {227, 100, kEdgeHierarchy}, {232, 100, kEdgeHierarchy}, {226, 100, kEdgeNone}, {233, 100, kEdgeNone},
        {230, 41, kEdgeNone},       {957, 300, kEdgeInspector}, {962, 300, kEdgeInspector},
        {600, 585, kEdgeBottom},    {600, 590, kEdgeBottom},    {600, 584, kEdgeNone},
        {600, 591, kEdgeNone},      {230, 587, kEdgeHierarchy},  // where the bands cross, the side edge wins
        {230, 588, kEdgeBottom},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(hitPanelEdge(state, p.x, p.y, 1280, 720), p.edge) << p.x << "," << p.y;
}

TEST_F(LayoutTest, DraggingEdgesResizesWithinLimits) {
    // Hierarchy edge far right: the Inspector is already at its minimum, so
    // the Hierarchy grows until both fill all but 220 pixels.
    ASSERT_TRUE(beginPanelResize(state, 230, 300, 1280, 720));
    EXPECT_EQ(state.statusLine, "Tahni hranu panelu pro zmenu velikosti.");
    EXPECT_TRUE(headlessMouseCaptured());
    updatePanelResize(state, 2000, 300);
    EXPECT_EQ(state.hierarchyWidth, 1280 - 220 - 320);
    EXPECT_EQ(state.inspectorWidth, 320);
    EXPECT_EQ(headlessCursor(), CursorKind::SizeWE);
    endPanelResize(state);
    EXPECT_EQ(state.statusLine, "Velikost panelu upravena.");
    EXPECT_FALSE(headlessMouseCaptured());
    EXPECT_FALSE(state.panelResizing);

    // A wide Inspector gives way first when the Hierarchy grows.
    EditorState wide;
    wide.inspectorWidth = 500;
    wide.hierarchyWidth = 400;
    fitPanelSizes(wide, 1280, 720);  // 1060 available
    EXPECT_EQ(wide.inspectorWidth, 500);
    wide.hierarchyWidth = 700;
    fitPanelSizes(wide, 1280, 720);
    EXPECT_EQ(wide.inspectorWidth, 360);
    EXPECT_EQ(wide.hierarchyWidth, 700);

    // Bottom edge dragged up by 1000 stops at H - 162.
    const int bottomTop = bottomPanelTop(state, 720);
    ASSERT_TRUE(beginPanelResize(state, 600, bottomTop, 1280, 720));
    updatePanelResize(state, 600, bottomTop - 1000);
    EXPECT_EQ(state.bottomPanelHeight, 720 - 162);
    EXPECT_EQ(headlessCursor(), CursorKind::SizeNS);
    endPanelResize(state);

    // Inspector edge dragged right shrinks it, never below 320.
    ASSERT_TRUE(beginPanelResize(state, inspectorPanelLeft(state, 1280), 100, 1280, 720));
    updatePanelResize(state, 1270, 100);
    EXPECT_EQ(state.inspectorWidth, 320);
    endPanelResize(state);
}

TEST_F(LayoutTest, PressNextToHierarchyEdgeResizesInsteadOfSelecting) {
    add("Ground");
    add("Cube");
    state.selectedObject = 0;
    drawFrame();
    // Row 0 spans y 88..113 and reaches to x 220; the press lands 2 pixels
    // right of the edge, inside the band.
    editorLeftPress(state, 232, 95);
    EXPECT_TRUE(state.panelResizing);
    EXPECT_EQ(state.panelEdge, kEdgeHierarchy);
    EXPECT_FALSE(state.hierarchyPressed);
    EXPECT_EQ(state.statusLine, "Tahni hranu panelu pro zmenu velikosti.");
}

TEST_F(LayoutTest, HoverOverAnEdgeOnlySetsTheCursor) {
    add("Cube");
    drawFrame();
    editorMouseMove(state, 229, 300);
    EXPECT_EQ(headlessCursor(), CursorKind::SizeWE);
    editorMouseMove(state, 600, 589);
    EXPECT_EQ(headlessCursor(), CursorKind::SizeNS);
    editorMouseMove(state, 600, 300);
    EXPECT_EQ(headlessCursor(), CursorKind::Arrow);
}

TEST_F(LayoutTest, TabsAndToolPaletteSwitchByPress) {
    drawFrame();
    const int bottomTop = bottomPanelTop(state, 720);
    struct PressCase {
        int x, y;
        int tab, tool;
        const char* status;
    };
    const Rect& v = state.viewportRect;
    const PressCase cases[] = {
        {20, bottomTop + 20, kTabFiles, kToolMove, "Prepnuto na Files."},
        {120, bottomTop + 37, kTabConsole, kToolMove, "Prepnuto na Console."},
        {v.left + 14, v.top + 46, kTabConsole, kToolRotate, "Tool prepnut na Rotate."},
        {v.left + 109, v.top + 103, kTabConsole, kToolScale, "Tool prepnut na Scale."},
        {v.left + 20, v.top + 20, kTabConsole, kToolMove, "Tool prepnut na Move."},
        // Between the buttons: the palette takes the press and changes nothing.
        {v.left + 50, v.top + 43, kTabConsole, kToolMove, "Tool prepnut na Move."},
    };
    for (const PressCase& c : cases) {
        editorLeftPress(state, c.x, c.y);
        EXPECT_EQ(state.bottomTab, c.tab) << c.x << "," << c.y;
        EXPECT_EQ(state.transformTool, c.tool) << c.x << "," << c.y;
        EXPECT_EQ(state.statusLine, c.status) << c.x << "," << c.y;
    }
}

TEST_F(LayoutTest, PressOnToolPaletteNeverPicksThrough) {
    // An object right under the palette box would be picked by a press there.
    add("Cube");
    state.selectedObject = -1;
    drawFrame();
    const Rect box = toolPaletteRect(state.viewportRect);
    editorLeftPress(state, box.right - 2, box.bottom - 2);
    EXPECT_EQ(state.selectedObject, -1);
}

TEST_F(LayoutTest, FileTilesWrapAndShortenNames) {
    state.filesFolder = "/p/Files";
    for (int i = 0; i < 14; ++i)
        state.fileEntries.push_back(FileEntry{"f" + std::to_string(i), "/p/Files/f" + std::to_string(i), "/p/Files", kFileOther});
    state.fileEntries.push_back(FileEntry{"deep", "/p/Files/sub/deep", "/p/Files/sub", kFileOther});
    const std::vector<FileTile> tiles = layoutFileTiles(state, 1280, 720);
    ASSERT_EQ(tiles.size(), 14u);  // the entry of another folder is not shown
    const int top = bottomPanelTop(state, 720) + 82;
    // 11 tiles fit in a row: the 11th ends at 18 + 10 * 108 + 98 = 1196 <= 1262.
    EXPECT_EQ(tiles[10].left, 18 + 10 * 108);
    EXPECT_EQ(tiles[10].top, top);
    EXPECT_EQ(tiles[11].left, 18);
    EXPECT_EQ(tiles[11].top, top + 60);
    EXPECT_EQ(fileTileRect(tiles[0]), (Rect{18, top - 6, 116, top + 52}));

    EXPECT_EQ(fileTileCaption("abcdefghijklm"), "abcdefghijklm");
    EXPECT_EQ(fileTileCaption("abcdefghijklmn"), "abcdefghijkl...");
    EXPECT_EQ(fileTileCaption("ščřžýáíéúůďťňö"), "ščřžýáíéúůďť...");  // counted in characters
}

TEST_F(LayoutTest, BreadcrumbSplitsAtBothSeparators) {
    EXPECT_EQ(filesBreadcrumb("Project/Files"), "VizoRurovo > Project > Files");
    EXPECT_EQ(filesBreadcrumb("/home/u//p\\Files/"), "VizoRurovo > home > u > p > Files");
    EXPECT_EQ(filesBreadcrumb(""), "VizoRurovo");
}

TEST_F(LayoutTest, ConsoleTabShownAtStartAndFilesPressesDoNothing) {
    EXPECT_EQ(state.bottomTab, kTabConsole);
    state.filesFolder = "/p/Files/sub";
    state.filesRoot = "/p/Files";
    state.fileEntries.push_back(FileEntry{"a.txt", "/p/Files/sub/a.txt", "/p/Files/sub", kFileOther});
    drawFrame();
    EXPECT_TRUE(state.fileTiles.empty());
    const int bottomTop = bottomPanelTop(state, 720);
    editorLeftPress(state, 30, bottomTop + 55);  // where the back button would be
    EXPECT_EQ(state.filesFolder, "/p/Files/sub");
}

}  // namespace

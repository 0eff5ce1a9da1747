/*
 * Checks the project hub in two stages: pure layout arithmetic first, then presses and drawing on
 * an EditorState. The geometry tests pass window sizes to the layout functions and compare the
 * rectangles they return. The Hub tests fill the recent list, press at window coordinates that
 * those layouts produce, and read the outcome from the status line, the list and the project
 * folder. An answer to a dialog has to be queued before the press that raises the dialog. The
 * drawing tests render into state.frame at a chosen mouse position and compare single pixels, so
 * layout and painting are checked against the same numbers.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/text_file.h"
#include "platform/headless/headless_control.h"
#include "project/project.h"
#include "project/project_hub.h"
#include "project/recent_projects.h"
#include "project_fixture.h"
#include "render/frame_buffer.h"

namespace fs = std::filesystem;

namespace {

// The panel starts at y 96 and stops 32 pixels short of the window's right edge and 36 short of
// its bottom. The rows end 28 pixels left of the panel unless that makes them narrower than 300:
// at width 956 the result is 594 - 28 = 566, while at 900 it would be 504, so 196 + 32 + 300 = 528
// is used. Widths 955 and 956 sit on either side of the switch between the two panel width rules.
TEST(HubGeometry, CreatePanelFollowsTheWindowWidth) {
    const struct {
        int w, h;
        Rect panel;
        int sidebar;
        int rowRight;
    } cases[] = {
        {1360, 820, {943, 96, 1328, 784}, 226, 915},
        {900, 600, {532, 96, 868, 564}, 196, 528},   // narrow: P = C - 360
        {955, 600, {563, 96, 923, 564}, 196, 535},   // C = 759: P = 399 clamped to 360
        {956, 600, {594, 96, 924, 564}, 196, 566},   // C = 760: 34 % = 258 raised to 330
        {1920, 1080, {1458, 96, 1888, 1044}, 246, 1430},  // 34 % capped at 430
        {400, 300, {116, 96, 368, 264}, 196, 528},   // the rows keep their minimum width
    };
    for (const auto& c : cases) {
        const HubLayout l = hubLayout(c.w, c.h, 0);
        // The panel is available both from its own function and inside the full layout, and the
        // two must agree.
        EXPECT_EQ(createPanelRect(c.w, c.h), c.panel) << c.w << "x" << c.h;
        EXPECT_EQ(l.createPanel, c.panel) << c.w;
        EXPECT_EQ(l.sidebarWidth, c.sidebar) << c.w;
        EXPECT_EQ(l.rowRight, c.rowRight) << c.w;
    }
}

// Rows are 64 pixels high and repeat every 78, which leaves a gap of 14: row 5 starts at 188 + 5 *
// 78 = 578. Their left edge is the sidebar's 226 plus 32.
TEST(HubGeometry, RowsCardsAndButton) {
    const HubLayout l = hubLayout(1360, 820, 8);
    EXPECT_EQ(l.rowCount, 6);  // eight in the list, six shown
    EXPECT_EQ(l.rows[0], (Rect{258, 188, 915, 252}));
    EXPECT_EQ(l.rows[5], (Rect{258, 578, 915, 642}));
    EXPECT_EQ(l.basicCard, (Rect{965, 222, 1306, 304}));
    EXPECT_EQ(l.emptyCard, (Rect{965, 316, 1306, 398}));
    EXPECT_EQ(l.openButton, (Rect{1140, 20, 1328, 54}));
    EXPECT_EQ(l.noteBox, (Rect{965, 690, 1306, 756}));

    // Left and top edges belong to a row, right and bottom edges do not, so x 914 hits and 915
    // misses. A seventh row would begin at 188 + 6 * 78 = 656, which must miss although the list
    // has eight entries.
    const struct {
        int x, y, row;
    } hits[] = {
        {258, 188, 0}, {914, 251, 0}, {915, 200, -1}, {257, 200, -1}, {300, 252, -1},  // the gap between rows
        {300, 266, 1}, {300, 641, 5}, {300, 656, -1},  // no seventh row
    };
    for (const auto& h : hits) EXPECT_EQ(hitRecentRow(l, h.x, h.y), h.row) << h.x << "," << h.y;
    // y 344 is where row 2 would start, 188 + 2 * 78, so a hit here would return an index past the
    // two entries.
    EXPECT_EQ(hitRecentRow(hubLayout(1360, 820, 2), 300, 344), -1);  // only as many rows as entries
}

// The menu opens with its corner at the press, 246 by 112 pixels, and keeps 8 pixels from the
// window edges. A press at 1300,800 moves the whole menu back to end at 1352,812. A press at 0,0
// raises just the left and top edges to 8 while the right and bottom stay at 246 and 112.
TEST(HubGeometry, MenuStaysInsideTheWindow) {
    const struct {
        int x, y;
        Rect menu;
    } cases[] = {
        {300, 200, {300, 200, 546, 312}},
        {1300, 800, {1106, 700, 1352, 812}},
        {0, 0, {8, 8, 246, 112}},
    };
    for (const auto& c : cases) {
        const HubMenuLayout m = hubMenuLayout(1360, 820, c.x, c.y);
        EXPECT_EQ(m.menu, c.menu) << c.x << "," << c.y;
        // The item rectangles follow the adjusted menu and not the press point, so drawing and hit
        // testing still line up after the menu has been moved.
        EXPECT_EQ(m.removeRow, (Rect{c.menu.left + 8, c.menu.top + 36, c.menu.right - 8, c.menu.top + 62}));
        EXPECT_EQ(m.deleteRow, (Rect{c.menu.left + 8, c.menu.top + 68, c.menu.right - 8, c.menu.top + 96}));
    }
}

// A label holds at most 64 characters. A longer path loses its beginning, because the end tells
// projects apart: of 70 characters the first 9 go, and three dots plus the remaining 61 make 64
// again.
TEST(HubGeometry, FolderLabel) {
    const std::string p64 = "/" + std::string(63, 'a');
    const std::string p70 = "/" + std::string(59, 'b') + "0123456789";
    EXPECT_EQ(hubFolderLabel(p64), p64);
    EXPECT_EQ(hubFolderLabel(p70), "..." + p70.substr(9));
    // Counted in code points: 64 two-byte letters are shown whole.
    std::string wide;
    for (int i = 0; i < 64; ++i) wide += "\xC3\xA9";
    EXPECT_EQ(hubFolderLabel(wide), wide);
    // 65 code points: three dots, 60 of the two-byte letters and the x make 64. Four letters are
    // cut, which is 8 bytes; cutting by bytes could split a letter.
    EXPECT_EQ(hubFolderLabel(wide + "x"), "..." + wide.substr(2 * 4) + "x");
}

class Hub : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        // The press handlers ignore a hub that is not shown, so without this flag the tests below
        // would press on nothing.
        state.projectHubShown = true;
    }
    // The newest entry goes to the front, so tests add projects in the reverse of the order they
    // want to see as rows.
    void addRecent(const std::string& name) {
        makeProject("projects/" + name);
        rememberProject(state, path("projects/" + name));
    }
    uint32_t pixel(int x, int y) const { return state.frame.pixels[size_t(y) * size_t(state.frame.width) + size_t(x)]; }
    // Hover is worked out from the mouse position held in the state, so it has to be set before
    // the drawing call. The buffer is sized first because the hub takes its window size from
    // there.
    void draw(int w, int h, int mouseX, int mouseY) {
        ensureFrameBuffer(state.frame, w, h);
        state.mouseX = mouseX;
        state.mouseY = mouseY;
        drawProjectHub(state);
    }
};

TEST_F(Hub, PressesReachMenuButtonCardsAndRows) {
    addRecent("b");
    addRecent("a");  // list: a, b

    handleHubRightPress(state, 1360, 820, 300, 210);
    EXPECT_TRUE(state.hubMenuOpen);
    EXPECT_EQ(state.hubMenuTarget, 0);
    EXPECT_EQ(state.statusLine, "Project menu: a");
    // y 260 lies in the gap between row 0, which ends at 252, and row 1, which starts at 266. A
    // right press that hits no row also closes a menu that was open.
    handleHubRightPress(state, 1360, 820, 300, 260);  // beside the rows
    EXPECT_FALSE(state.hubMenuOpen);
    EXPECT_EQ(state.hubMenuTarget, -1);

    // A press inside the menu but on neither item does nothing.
    handleHubRightPress(state, 1360, 820, 300, 280);  // row 1 ("b")
    const HubMenuLayout m = hubMenuLayout(1360, 820, 300, 280);
    // This point, 320,285, also lies over row 1. The open menu has to take the press first, or the
    // project beneath it would be opened.
    handleHubPress(state, 1360, 820, m.menu.left + 20, m.menu.top + 5);
    EXPECT_TRUE(state.hubMenuOpen);
    EXPECT_EQ(state.recentProjects.size(), 2u);
    // The delete item asks first; No keeps everything.
    headlessQueueBoxAnswer(BoxAnswer::No);
    handleHubPress(state, 1360, 820, m.deleteRow.left, m.deleteRow.top);
    EXPECT_EQ(state.statusLine, "Smazani projektu zruseno.");
    EXPECT_TRUE(isProjectFolder(path("projects/b")));
    // The remove item.
    handleHubRightPress(state, 1360, 820, 300, 280);
    // The last pixel inside the item, since right and bottom are exclusive; together with the
    // corner press on the delete item this covers both ends of the hit test.
    handleHubPress(state, 1360, 820, m.removeRow.right - 1, m.removeRow.bottom - 1);
    EXPECT_EQ(state.statusLine, "Projekt odebran ze seznamu: b");
    ASSERT_EQ(state.recentProjects.size(), 1u);

    // A press outside the open menu closes it and is then an ordinary press.
    handleHubRightPress(state, 1360, 820, 600, 190);
    headlessQueueFolderAnswer(std::nullopt);
    handleHubPress(state, 1360, 820, 1140, 53);  // the last row of "Open other project"
    EXPECT_FALSE(state.hubMenuOpen);
    EXPECT_EQ(state.statusLine, "Otevreni projektu zruseno.");
    // Clears the message of the cancelled dialog, so that a still empty line proves the next two
    // presses did nothing.
    setStatus(state, "");
    handleHubPress(state, 1360, 820, 1140, 54);  // just below it
    handleHubPress(state, 1360, 820, 1328, 30);  // just right of it
    EXPECT_EQ(state.statusLine, "");
    // The one queued answer was used up by the press on the button.
    EXPECT_EQ(headlessQueuedFolderAnswers(), 0u);

    // The empty template card creates a project in the picked folder.
    makeFolder("newParent");
    headlessQueueFolderAnswer(path("newParent"));
    // The card's own top left pixel; the basic card above it ends at y 304.
    handleHubPress(state, 1360, 820, 965, 316);
    EXPECT_EQ(state.statusLine, "Prazdny projekt vytvoren: " + path("newParent/VizoRurovoProject"));
    EXPECT_FALSE(state.projectHubShown);
}

// A listed folder can vanish while the hub is open. Pressing its row must report that, drop the
// entry and save the shorter list at once, and the remaining row must then open normally from
// position 0.
TEST_F(Hub, ARowOpensItsProjectOrDropsOut) {
    addRecent("gone");
    addRecent("alive");  // list: alive, gone
    fs::remove_all(path("projects/gone"));

    handleHubPress(state, 1360, 820, 300, 266);  // row 1
    EXPECT_EQ(state.statusLine, kNotAProjectMessage);
    ASSERT_EQ(state.recentProjects.size(), 1u);
    EXPECT_EQ(state.recentProjects[0].name, "alive");
    std::vector<std::string> saved;
    ASSERT_TRUE(readTextFileLines(recentFile(), saved));
    EXPECT_EQ(saved, std::vector<std::string>{path("projects/alive")});

    handleHubPress(state, 1360, 820, 300, 200);
    EXPECT_EQ(state.projectFolder, path("projects/alive"));
    EXPECT_FALSE(state.projectHubShown);
}

TEST_F(Hub, IgnoresInputWhenNotShown) {
    addRecent("a");
    // Two separate reasons to ignore input: in the first pass the hub is hidden, in the second it
    // is shown but the game runtime flag is set.
    for (bool runtime : {false, true}) {
        state.projectHubShown = runtime;
        state.gameRuntime = runtime;
        handleHubRightPress(state, 1360, 820, 300, 200);
        EXPECT_FALSE(state.hubMenuOpen);
        // The same point over row 0 would open the project if the hub were accepting input.
        handleHubPress(state, 1360, 820, 300, 200);
        EXPECT_NE(state.projectFolder, path("projects/a"));
    }
}

struct Probe {
    int x, y;
    uint32_t color;
    const char* what;
};

// Pixels are stored row by row, so the index is y times the frame width plus x. The index is not
// checked, so probes must lie inside the last drawn frame. The switch to hex comes after the
// coordinates in the message, which keeps those decimal.
void expectProbes(const EditorState& state, const std::vector<Probe>& probes, const char* where) {
    for (const Probe& p : probes) {
        const uint32_t got = state.frame.pixels[size_t(p.y) * size_t(state.frame.width) + size_t(p.x)];
        EXPECT_EQ(got, p.color) << where << ": " << p.what << " at " << p.x << "," << p.y << " is " << std::hex << got;
    }
}

TEST_F(Hub, DrawnAt1360x820) {
    addRecent("b");
    addRecent("a");
    // The corner 0,0 is over no row, card or button, which gives the idle colours that the hover
    // passes below are compared with.
    draw(1360, 820, 0, 0);  // nothing hovered
    expectProbes(state,
                 {
                     {5, 300, 0x262322, "sidebar"},
                     {225, 300, 0x3A3432, "sidebar's last column"},
                     {1350, 60, 0x2A2625, "header"},
                     {1350, 71, 0x3E3734, "header's last row"},
                     {700, 700, 0x221F1E, "background"},
                     {180, 138, 0x3A3330, "sidebar entry"},
                     {19, 120, 0xEB8A3D, "sidebar accent"},
                     {1320, 48, 0x36312F, "open button"},
                     {1140, 40, 0x494340, "open button's left column"},
                     {1327, 40, 0x161413, "open button's right column"},
                     {800, 248, 0x2D2826, "row 0"},
                     {259, 220, 0x4A423E, "row 0 accent"},
                     {916, 220, 0x221F1E, "no shadow beside an idle row"},
                     {914, 220, 0x161413, "row 0 right column"},
                     {800, 326, 0x2D2826, "row 1"},
                     {800, 400, 0x221F1E, "no third row"},
                     {943, 150, 0x443C38, "create panel's left column"},
                     {942, 150, 0x221F1E, "left of the create panel"},
                     {1000, 110, 0x292524, "create panel"},
                     {1329, 785, 0x181514, "create panel's near shadow"},
                     {1331, 787, 0x131110, "create panel's far shadow"},
                     {1200, 300, 0x2E2927, "basic card"},
                     {967, 250, 0xEB8A3D, "basic card accent"},
                     {1200, 394, 0x2E2927, "empty card"},
                     {967, 350, 0x75675E, "empty card accent"},
                     {1300, 750, 0x272220, "note box"},
                     {1000, 690, 0x3E3632, "note box's first row"},
                 },
                 "idle");

    // Hovering changes the fill, accent and highlight and adds a shadow just right of the row; at
    // 916,220 the idle frame showed plain background. Row 1 is probed too, so that a highlight on
    // the wrong row is noticed.
    draw(1360, 820, 500, 200);  // over row 0
    expectProbes(state,
                 {
                     {800, 248, 0x36302D, "hovered row"},
                     {259, 220, 0xEB8A3D, "hovered row accent"},
                     {500, 188, 0x6C5C52, "hovered row highlight"},
                     {916, 220, 0x181514, "hovered row shadow"},
                     {800, 326, 0x2D2826, "other row"},
                 },
                 "row hover");

    draw(1360, 820, 1200, 250);  // over the basic card
    expectProbes(state, {{1200, 300, 0x37312E, "hovered basic card"}, {1200, 394, 0x2E2927, "empty card"}},
                 "card hover");
    // The two cards swap colours, which shows that each frame is painted afresh and no earlier
    // hover is left behind.
    draw(1360, 820, 1200, 350);
    expectProbes(state, {{1200, 394, 0x37312E, "hovered empty card"}, {1200, 300, 0x2E2927, "basic card"}},
                 "card hover");
    draw(1360, 820, 1200, 30);
    expectProbes(state, {{1320, 48, 0x443F3D, "hovered open button"}, {1140, 40, 0x5E5652, "its highlight"}},
                 "button hover");

    // The menu on row 1, with its rows hovered.
    handleHubRightPress(state, 1360, 820, 300, 280);
    const HubMenuLayout m = hubMenuLayout(1360, 820, 300, 280);
    draw(1360, 820, m.removeRow.right - 2, m.removeRow.top + 2);
    expectProbes(state,
                 {
                     {m.menu.right - 3, m.menu.top + 20, 0x2C2725, "menu"},
                     {m.removeRow.right - 2, m.removeRow.top + 2, 0x3E3632, "hovered remove row"},
                     {m.deleteRow.right - 2, m.deleteRow.top + 2, 0x2C2725, "idle delete row"},
                 },
                 "menu");
    draw(1360, 820, m.deleteRow.right - 2, m.deleteRow.top + 2);
    expectProbes(state, {{m.deleteRow.right - 2, m.deleteRow.top + 2, 0x2C2A4B, "hovered delete row"}}, "menu");
}

TEST_F(Hub, DrawnAt900x600) {
    // With an empty list a card takes the place of the rows. It has the same left, top and right
    // edges as they would, 228, 188 and 528, so its shadow shows at x 529.
    draw(900, 600, 0, 0);  // no recent project: the empty card
    expectProbes(state,
                 {
                     {195, 300, 0x3A3432, "sidebar's last column"},
                     {196, 300, 0x221F1E, "background right of the sidebar"},
                     {500, 310, 0x2D2826, "no-project card"},
                     {228, 188, 0x463E3A, "no-project card's top row"},
                     {529, 200, 0x181514, "no-project card's shadow"},
                     {531, 400, 0x221F1E, "left of the create panel"},
                     {532, 300, 0x443C38, "create panel's left column"},
                     {867, 300, 0x161413, "create panel's right column"},
                     {600, 563, 0x161413, "create panel's bottom row"},
                     {600, 110, 0x292524, "create panel"},
                     {800, 300, 0x2E2927, "basic card"},
                     {556, 350, 0x75675E, "empty card accent"},
                 },
                 "empty list");
    addRecent("a");
    // Rows end at 528, so 527 must still count as hovered. The probe at 400,300 lies where the
    // no-project card was before and must be background now.
    draw(900, 600, 527, 230);  // the last column of the only row
    expectProbes(state,
                 {
                     {400, 248, 0x36302D, "hovered row"},
                     {529, 230, 0x181514, "hovered row's shadow"},
                     {400, 300, 0x221F1E, "background below the row"},
                 },
                 "one row");
}

}  // namespace

// The Project Hub: the start screen that covers the window while
// state.projectHubShown is set (and the game runtime is not running). A
// sidebar, a header, up to six recent-project rows, the "Open other project"
// button, the create panel with its two template cards, and a small menu on a
// recent row.
//
// Every rectangle comes from hubLayout / hubMenuLayout, which the drawing and
// the press handlers share, so a click lands on exactly what was drawn.
#pragma once

#include <array>

#include "core/editor_state.h"
#include "core/rect.h"

constexpr int kHubMaxRows = 6;

struct HubLayout {
    int width = 0, height = 0;
    int sidebarWidth = 0;   // W / 6 clamped to 196 .. 246
    Rect sidebar;           // (0, 0, S, H)
    Rect header;            // (S, 0, W, 72)
    Rect sidebarEntry;      // the "Projects" entry
    Rect openButton;        // "Open other project"
    Rect createPanel;       // the two template cards and the note
    Rect basicCard;         // template 0
    Rect emptyCard;         // template 1
    Rect noteBox;
    int rowRight = 0;       // right edge of the recent rows: left of the create panel
    int rowCount = 0;       // min(6, recent list size)
    int firstRow = 0;       // the recent entry shown in rows[0] (the list scrolled by the wheel)
    std::array<Rect, kHubMaxRows> rows{};
    Rect noProjectsCard;    // drawn instead of the rows when the list is empty
};

// The Hub's geometry for a W x H client area and a list of recentCount
// entries, the list scrolled to show entry firstRow (clamped so the rows stay
// full) first.
HubLayout hubLayout(int width, int height, int recentCount, int firstRow = 0);
// The recent entry under (x, y) (firstRow counted in), or -1.
int hitRecentEntry(const HubLayout& layout, int x, int y);
// Wheel notches over the Hub: the recent list scrolls by one entry a notch
// when more projects are remembered than its rows show.
void hubWheel(EditorState& state, int width, int height, int x, int y, int notches);

struct HubMenuLayout {
    Rect menu;       // 246 x 112 at the menu position, kept 8 pixels inside the window
    Rect removeRow;  // "Odebrat ze seznamu"
    Rect deleteRow;  // "Smazat projekt z disku"
};
HubMenuLayout hubMenuLayout(int width, int height, int menuX, int menuY);

Rect createPanelRect(int width, int height);
// The recent row under (x, y) as drawn (0 the top row), or -1.
int hitRecentRow(const HubLayout& layout, int x, int y);

// A left press or double click while the Hub is shown, in client pixels of a
// width x height client area: the menu, "Open other project", a template
// card, a recent row (a row that fails to open is dropped from the list).
void handleHubPress(EditorState& state, int width, int height, int x, int y);
// A right press: opens the menu on a recent row, closes it anywhere else.
void handleHubRightPress(EditorState& state, int width, int height, int x, int y);
// Draws the whole Hub into state.frame, hover states from state.mouseX/Y.
void drawProjectHub(EditorState& state);
// A folder as a row shows it: "..." and the last 61 code points when it is
// longer than 64.
std::string hubFolderLabel(const std::string& folder);

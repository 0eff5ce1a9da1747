/*
 * Turns the window size and the panel sizes kept in EditorState into the rectangles the editor
 * draws and hit-tests. fitPanelSizes brings the stored sizes within bounds, and
 * computeViewportRect runs it before it writes viewportRect; the other panel functions read those
 * sizes as they stand, so they agree with the viewport only after that step. File tiles flow in
 * rows below the bottom panel's top, shifted by filesScroll, which clampFilesScroll keeps in
 * range.
 */
#include "editor/layout.h"

#include <algorithm>

#include "platform/platform.h"

void fitPanelSizes(EditorState& state, int width, int height) {
    if (width < 1 || height < 1) return;
    // The second max keeps the upper bound from falling under 96: a height of 720 allows up to
    // 558, a height of 200 just 96.
    state.bottomPanelHeight = std::min(std::max(state.bottomPanelHeight, 96), std::max(height - 162, 96));
    // 220 pixels always stay for the Scene view; the side panels share the rest.
    const int available = std::max(width - 220, 0);
    if (available < 1) {
        state.hierarchyWidth = 0;
        state.inspectorWidth = 0;
        return;
    }
    state.inspectorWidth = std::min(std::max(state.inspectorWidth, 320), std::max(available, 320));
    state.hierarchyWidth = std::min(std::max(state.hierarchyWidth, 170), std::max(available, 170));
    // At width 700, with 300 and 400 stored, 480 are available and 220 too many: the Inspector
    // gives 80 and stops at 320, the Hierarchy stops at 170. The minimums win, leaving 210 between
    // them.
    int excess = state.hierarchyWidth + state.inspectorWidth - available;
    if (excess > 0) {
        // The Inspector gives way first, down to its minimum; then the Hierarchy.
        const int cut = std::min(std::max(state.inspectorWidth - 320, 0), excess);
        state.inspectorWidth -= cut;
        excess -= cut;
        if (excess > 0) state.hierarchyWidth = std::max(state.hierarchyWidth - excess, 170);
    }
}

void computeViewportRect(EditorState& state, int width, int height) {
    if (state.gameRuntime) {
        state.viewportRect = Rect{0, 0, width, height};
        return;
    }
    fitPanelSizes(state, width, height);
    Rect& v = state.viewportRect;
    v.left = state.hierarchyWidth;
    v.top = kTopBarHeight;
    v.right = std::max(state.hierarchyWidth + 20, std::max(width - state.inspectorWidth, 0));
    v.bottom = std::max(std::max(height - state.bottomPanelHeight, kTopBarHeight), 62);
}

void layoutSize(const EditorState& state, int& width, int& height) {
    platformClientSize(width, height);
    // Without a client area to report, the size of the frame stands in.
    if (width < 1 || height < 1) {
        width = state.frame.width;
        height = state.frame.height;
    }
}

int bottomPanelTop(const EditorState& state, int height) {
    return std::max(height - state.bottomPanelHeight, kTopBarHeight);
}

int inspectorPanelLeft(const EditorState& state, int width) { return std::max(width - state.inspectorWidth, 0); }

Rect hierarchyPanelRect(const EditorState& state, int width, int height) {
    (void)width;
    return Rect{0, kTopBarHeight, state.hierarchyWidth, bottomPanelTop(state, height)};
}

Rect inspectorPanelRect(const EditorState& state, int width, int height) {
    return Rect{inspectorPanelLeft(state, width), kTopBarHeight, width, bottomPanelTop(state, height)};
}

Rect bottomPanelRect(const EditorState& state, int width, int height) {
    return Rect{0, bottomPanelTop(state, height), width, height};
}

PanelEdge hitPanelEdge(const EditorState& state, int x, int y, int width, int height) {
    if (state.gameRuntime) return kEdgeNone;
    const int bottomTop = bottomPanelTop(state, height);
    const bool besideSides = y >= kTopBarHeight && y < bottomTop;
    const int hierarchyEdge = state.hierarchyWidth;
    const int inspectorEdge = inspectorPanelLeft(state, width);
    // Each edge answers in a band of six pixels: a hierarchyWidth of 200 is hit from 197 to 202.
    // The side edges are tested first and so win over the bottom edge where the bands cross.
    if (besideSides && x >= hierarchyEdge - 3 && x < hierarchyEdge + 3) return kEdgeHierarchy;
    if (besideSides && x >= inspectorEdge - 3 && x < inspectorEdge + 3) return kEdgeInspector;
    if (x >= 0 && x < width && y >= bottomTop - 3 && y < bottomTop + 3) return kEdgeBottom;
    return kEdgeNone;
}

Rect edgeMarkerRect(const EditorState& state, PanelEdge edge, int width, int height) {
    const int bottomTop = bottomPanelTop(state, height);
    switch (edge) {
        case kEdgeHierarchy:
            return Rect{state.hierarchyWidth - 1, kTopBarHeight, state.hierarchyWidth + 1, bottomTop};
        case kEdgeInspector: {
            const int left = inspectorPanelLeft(state, width);
            return Rect{left - 1, kTopBarHeight, left + 1, bottomTop};
        }
        case kEdgeBottom:
            return Rect{0, bottomTop - 1, width, bottomTop + 1};
        default:
            return Rect{};
    }
}

Rect bottomTabRect(int bottomTop, BottomTab tab) {
    if (tab == kTabFiles) return Rect{16, bottomTop + 10, 106, bottomTop + 38};
    return Rect{112, bottomTop + 10, 216, bottomTop + 38};
}

Rect toolPaletteRect(const Rect& viewport) {
    // Tall enough for three buttons: tool 2 ends 104 below the viewport's top, the palette 116.
    return Rect{viewport.left + 8, viewport.top + 8, viewport.left + 122, viewport.top + 116};
}

Rect toolButtonRect(const Rect& viewport, int tool) {
    // Buttons of 96 x 26, 32 pixels apart, Move on top.
    const int top = viewport.top + 14 + 32 * tool;
    return Rect{viewport.left + 14, top, viewport.left + 110, top + 26};
}

Rect filesPathBarRect(int width, int bottomTop) { return Rect{12, bottomTop + 44, width - 12, bottomTop + 74}; }

Rect filesBackButtonRect(int bottomTop) { return Rect{18, bottomTop + 48, 54, bottomTop + 70}; }

namespace {
constexpr int kTileStartX = 18;
constexpr int kTileStepX = 108;
constexpr int kTileStepY = kFileTileRowStep;
constexpr int kTileWidth = 98;
// fileTileRect begins 6 above this, at 76, which clears the path bar ending at 74.
constexpr int kFirstTileTop = 82;  // below the bottom panel's top

// Every tile of the folder, unscrolled; `rows` is the number of tile rows.
std::vector<FileTile> allFileTiles(const EditorState& state, int width, int height, int& rows) {
    std::vector<FileTile> tiles;
    int x = kTileStartX;
    int y = bottomPanelTop(state, height) + kFirstTileTop;
    rows = 0;
    for (size_t i = 0; i < state.fileEntries.size(); ++i) {
        if (state.fileEntries[i].folder != state.filesFolder) continue;
        // Counted when a row gets its first tile, so a wrap after the last tile adds no empty row.
        if (x == kTileStartX) ++rows;
        // Keeps the index into fileEntries, not the place within the folder, so a hit leads back
        // to the entry.
        tiles.push_back(FileTile{int(i), x, y});
        // At width 800 the seventh tile starts at 666 and an eighth would end at 872, past 782, so
        // it wraps. The check follows the placing, so even a narrow window gets one tile per row.
        x += kTileStepX;
        // A tile that would reach into the right margin starts the next row.
        if (x + kTileWidth > width - 18) {
            x = kTileStartX;
            y += kTileStepY;
        }
    }
    return tiles;
}

// The rows of tiles the bottom panel shows whole (at least one).
int visibleTileRows(const EditorState& state, int height) {
    const int room = height - (bottomPanelTop(state, height) + kFirstTileTop - 6);
    return std::max(room / kTileStepY, 1);
}
}  // namespace

int filesMaxScroll(const EditorState& state, int width, int height) {
    int rows = 0;
    allFileTiles(state, width, height, rows);
    // Scrolling is counted in whole rows: 5 rows with 2 visible give 3 steps.
    return std::max(rows - visibleTileRows(state, height), 0) * kTileStepY;
}

void clampFilesScroll(EditorState& state, int width, int height) {
    // Another folder starts at its top.
    if (state.filesScrolledFolder != state.filesFolder) {
        state.filesScrolledFolder = state.filesFolder;
        state.filesScroll = 0;
    }
    // Pulls the offset back when the folder loses entries or the panel grows; the upper bound is
    // never below 0, as std::clamp requires.
    state.filesScroll = std::clamp(state.filesScroll, 0, filesMaxScroll(state, width, height));
}

std::vector<FileTile> layoutFileTiles(const EditorState& state, int width, int height) {
    int rows = 0;
    const std::vector<FileTile> tiles = allFileTiles(state, width, height, rows);
    // Rows scrolled up past the first row's place are neither drawn nor hit
    // (those below the window are out of every press's reach).
    const int firstTop = bottomPanelTop(state, height) + kFirstTileTop;
    std::vector<FileTile> shown;
    for (FileTile tile : tiles) {
        tile.top -= std::max(state.filesScroll, 0);
        // A row is dropped as soon as it lies one pixel above the first row's place, so it
        // disappears whole, never in part.
        if (tile.top >= firstTop) shown.push_back(tile);
    }
    return shown;
}

Rect fileTileRect(const FileTile& tile) {
    return Rect{tile.left, tile.top - 6, tile.left + kTileWidth, tile.top + 52};
}

int fileTileAt(const EditorState& state, int x, int y) {
    // Tests the tiles stored in state, not a fresh layout, so the answer is only as current as
    // that list.
    for (const FileTile& tile : state.fileTiles)
        if (fileTileRect(tile).contains(x, y)) return tile.entryIndex;
    return -1;
}

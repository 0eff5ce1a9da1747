/*
 * Draws the Blueprint editor into state.frame and turns mouse input into changes of
 * state.blueprintNodes. A press goes to the top bar buttons, then to an open Add Node menu, then
 * to the topmost node, where it starts a drag. That drag lives in state between calls:
 * blueprintPress records the node and the grab offset, blueprintDragMove moves the node, and
 * blueprintRelease ends the drag and saves. A right press only sets the menu's anchor; the node is
 * added by the next press on a menu row. The order of the node list matters, since it decides the
 * links, the stacking and the hit-testing.
 */
#include "blueprint/blueprint_canvas.h"

#include <algorithm>
#include <cstdint>

#include "assets/icons.h"
#include "blueprint/editor_modes.h"
#include "platform/platform.h"
#include "render/draw_helpers.h"
#include "render/frame_buffer.h"
#include "render/rasterizer.h"

namespace {

constexpr int kGridStep = 32;
constexpr uint32_t kEdgeLine = 0x483E3A;
constexpr uint32_t kBoxDark = 0x161413;
constexpr uint32_t kLinkColour = 0x7DBE4B;
// Indexed by menu row, and the chosen string is stored as the new node's title, so changing one
// changes what is saved, not just what is shown.
constexpr const char* kAddNodeTitles[kAddNodeItemCount] = {"Event", "Print String", "Branch"};
constexpr const char* kPaletteLabels[3] = {"Event BeginPlay", "Print String", "Branch"};

// Only blueprintPress asks this. The move, release and right press functions act in whatever mode
// they are called, so their caller has to choose when to forward input.
bool blueprintShown(const EditorState& s) { return s.editorMode == kModeBlueprint && !s.gameRuntime; }

// A box of the palette and the Details panel: light first row and column,
// dark last row and column.
void drawInsetBox(FrameBuffer& fb, Rect r) {
    fillRect(fb, Rect(r), 0x322C29);
    fillRect(fb, Rect{r.left, r.top, r.right, r.top + 1}, 0x4E423C);
    fillRect(fb, Rect{r.left, r.top, r.left + 1, r.bottom}, 0x4E423C);
    fillRect(fb, Rect{r.left, r.bottom - 1, r.right, r.bottom}, kBoxDark);
    fillRect(fb, Rect{r.right - 1, r.top, r.right, r.bottom}, kBoxDark);
}

void drawTopBar(EditorState& state, int width) {
    FrameBuffer& fb = state.frame;
    fillRect(fb, Rect{0, 0, width, 44}, 0x2A2625);
    fillRect(fb, Rect{0, 43, width, 44}, kEdgeLine);

    const Rect scene = kBlueprintSceneButton;
    fillRect(fb, Rect(scene), 0x36312F);
    fillRect(fb, Rect{scene.left, scene.top, scene.right, scene.top + 1}, 0x494340);
    fillRect(fb, Rect{scene.left, scene.top, scene.left + 1, scene.bottom}, 0x494340);
    fillRect(fb, Rect{scene.left, scene.bottom - 1, scene.right, scene.bottom}, kBoxDark);
    fillRect(fb, Rect{scene.right - 1, scene.top, scene.right, scene.bottom}, kBoxDark);
    drawText(fb, 28, 17, "Scene", 0xE2E5E9, 14, 600);

    if (state.blueprintDirty)
        drawButton(fb, kBlueprintSaveButton, 0xE18836, 0xF5A85C, true);
    else
        drawButton(fb, kBlueprintSaveButton, 0xD2792D, 0xE18E43, true);
    drawText(fb, 118, 17, "Save", 0xF8FAFC, 14, 600);

    drawImageAt(fb, state.icons[kIconApplication], 206, 10, 24);
    const std::string name = state.blueprintName.empty() ? "Untitled" : state.blueprintName;
    drawText(fb, 238, 12, "Blueprint: " + name, 0xECF0F4, 17, 600);
    // The hint keeps 390 pixels from the right edge but never starts left of 360: at width 1280 it
    // starts at 890, and below 750 it stays at 360.
    drawText(fb, std::max(width - 390, 360), 14, "Right click canvas: Add Node  |  Drag nodes  |  Ctrl+S save",
             0x919AA6, 13, 400);
}

void drawPalette(FrameBuffer& fb, int height) {
    fillRect(fb, Rect{0, 44, 230, height}, 0x282321);
    fillRect(fb, Rect{229, 44, 230, height}, kEdgeLine);
    drawText(fb, 18, 62, "Blueprint Palette", 0xE5E9EE, 17, 600);
    drawText(fb, 18, 96, "Flow", 0x8A93A0, 13, 400);
    for (int box = 0; box < 3; ++box) {
        const Rect r = blueprintPaletteBoxRect(box);
        drawInsetBox(fb, r);
        drawText(fb, r.left + 14, r.top + 10, kPaletteLabels[box], 0xDCE2E8, 13, 600);
    }
}

void drawCanvas(EditorState& state, int width, int height) {
    FrameBuffer& fb = state.frame;
    const Rect canvas = blueprintCanvasRect(width, height);
    fillRect(fb, Rect(canvas), 0x1D1918);
    const RasterTarget target = makeRasterTarget(fb, canvas);
    for (int x = canvas.left; x < canvas.right; x += kGridStep)
        drawLine2D(target, x, canvas.top, x, canvas.bottom, 0x2A2422);
    for (int y = canvas.top; y < canvas.bottom; y += kGridStep)
        drawLine2D(target, canvas.left, y, canvas.right, y, 0x2A2422);
    fillRect(fb, Rect{canvas.left, canvas.top, canvas.right, canvas.top + 1}, kEdgeLine);
    fillRect(fb, Rect{canvas.left, canvas.top, canvas.left + 1, canvas.bottom}, kEdgeLine);

    // Every node leads to the next in the list, wherever the two stand.
    const std::vector<BlueprintNode>& nodes = state.blueprintNodes;
    // Written as i + 1 < size because size - 1 would wrap around for an empty list. Links are
    // drawn before the nodes, so node boxes cover them.
    for (size_t i = 0; i + 1 < nodes.size(); ++i) {
        const Rect from = blueprintNodeRect(nodes[i]);
        const Rect to = blueprintNodeRect(nodes[i + 1]);
        // From the right edge of the Out pin to the left edge of the Exec pin, both at mid-height
        // of the pin, bending halfway. Nodes at x 0 and 300 give px 410, qx 540 and a vertical
        // part at 475. These offsets must follow the pin squares drawn below.
        const int px = from.left + 180, py = from.top + 65;
        const int qx = to.left + 10, qy = to.top + 65;
        const int mx = (px + qx) / 2;
        drawLine2D(target, px, py, mx, py, kLinkColour);
        drawLine2D(target, mx, py, mx, qy, kLinkColour);
        drawLine2D(target, mx, qy, qx, qy, kLinkColour);
    }

    for (const BlueprintNode& node : nodes) {
        const Rect r = blueprintNodeRect(node);
        const int nx = r.left, ny = r.top;
        drawButton(fb, r, 0x302A28, 0x60524A, true);
        fillRect(fb, Rect{nx, ny, nx + kNodeWidth, ny + 26}, 0x4A3D36);
        fillRect(fb, Rect{nx, ny, nx + 4, ny + kNodeHeight}, 0xEB8A3D);
        drawText(fb, nx + 14, ny + 6, node.title, 0xECF0F4, 14, 600);
        drawText(fb, nx + 14, ny + 40, "Exec", 0x98A2B0, 12, 400);
        drawText(fb, nx + 136, ny + 40, "Out", 0x98A2B0, 12, 400);
        fillRect(fb, Rect{nx + 10, ny + 60, nx + 20, ny + 70}, kLinkColour);
        fillRect(fb, Rect{nx + 170, ny + 60, nx + 180, ny + 70}, kLinkColour);
    }
}

void drawDetails(EditorState& state, int width, int height) {
    FrameBuffer& fb = state.frame;
    const Rect details = blueprintDetailsRect(width, height);
    const int left = details.left;
    fillRect(fb, Rect(details), 0x282321);
    fillRect(fb, Rect{left, 44, left + 1, height}, kEdgeLine);
    drawText(fb, left + 18, 62, "Details", 0xE5E9EE, 17, 600);
    drawText(fb, left + 18, 98, "Blueprint file", 0x8A93A0, 13, 400);
    drawInsetBox(fb, Rect{left + 18, 122, width - 18, 160});
    // Shows the bare name, so an unnamed blueprint leaves this box empty while the top bar says
    // "Untitled".
    drawText(fb, left + 30, 132, state.blueprintName, 0xDCE2E8, 13, 600);
    drawText(fb, left + 18, 182, "Nodes", 0x8A93A0, 13, 400);
    drawText(fb, left + 30, 208, std::to_string(state.blueprintNodes.size()), 0xDCE2E8, 16, 600);
}

void drawAddNodeMenu(EditorState& state, int width, int height) {
    FrameBuffer& fb = state.frame;
    const Rect menu = addNodeMenuRect(state, width, height);
    drawButton(fb, menu, 0x2C2725, 0x5A4E48, true);
    drawText(fb, menu.left + 12, menu.top + 10, "Add Node", 0xEEF2F6, 14, 600);
    for (int i = 0; i < kAddNodeItemCount; ++i) {
        const Rect item = addNodeMenuItemRect(menu, i);
        drawBevelPanel(fb, item, 0x342C27, 0x564A42);
        drawText(fb, menu.left + 16, item.top + 4, kAddNodeTitles[i], 0xD6DEE6, 14, 600);
    }
}

// The node under (x, y): the last drawn (topmost) first; -1 when none.
int nodeAt(const EditorState& state, int x, int y) {
    // Counts down in int so that i can reach -1 and end the loop; an unsigned index would wrap.
    // Going backwards matches drawCanvas, which paints later nodes over earlier ones.
    for (int i = int(state.blueprintNodes.size()) - 1; i >= 0; --i)
        if (blueprintNodeRect(state.blueprintNodes[size_t(i)]).contains(x, y)) return i;
    return -1;
}

// A press while the Add Node menu is open: true when the menu took it.
bool pressAddNodeMenu(EditorState& state, int x, int y, int width, int height) {
    const Rect menu = addNodeMenuRect(state, width, height);
    // Any press closes the menu, whether or not it hits. One outside returns false, so the same
    // press can still grab a node.
    state.blueprintPaletteOpen = false;
    if (!menu.contains(x, y)) return false;
    // Truncated toward zero, so the lower part of the title strip is row 0.
    const int row = (y - menu.top - 36) / 28;
    // A press 70 pixels below the menu's top gives (70 - 36) / 28 = 1, "Print String". The 4-pixel
    // gap under an item counts as that item. At 8 pixels or less the row is negative, and from 120
    // on it is 3; such presses add nothing, yet the menu still takes them.
    if (row >= 0 && row < kAddNodeItemCount)
        addBlueprintNode(state, kAddNodeTitles[row], state.blueprintPaletteX, state.blueprintPaletteY, width,
                         height);
    return true;
}

}  // namespace

int blueprintCanvasRight(int width) { return std::max(width - 280, 520); }

Rect blueprintCanvasRect(int width, int height) {
    return Rect{kCanvasLeft, kCanvasTop, blueprintCanvasRight(width), height};
}

Rect blueprintDetailsRect(int width, int height) { return Rect{blueprintCanvasRight(width), 44, width, height}; }

Rect blueprintNodeRect(const BlueprintNode& node) {
    // Widened so that a node dragged or written far out cannot overflow.
    const int64_t left = int64_t(kCanvasLeft) + node.x, top = int64_t(kCanvasTop) + node.y;
    // Clamped before the node size is added, so the rectangle stays 190 x 82 even at the limit.
    // The bound also leaves room for drawCanvas to add two such coordinates in an int.
    const auto fit = [](int64_t v) { return int(std::clamp<int64_t>(v, -(1 << 29), 1 << 29)); };
    return Rect{fit(left), fit(top), fit(left) + kNodeWidth, fit(top) + kNodeHeight};
}

Rect blueprintPaletteBoxRect(int box) { return Rect{18, 122 + 48 * box, 212, 160 + 48 * box}; }

Rect addNodeMenuRect(const EditorState& state, int width, int height) {
    // The anchor is the top left corner while there is room. Right and bottom are limited first
    // and the other corner follows: in a 1280-wide window an anchor at x 1200 gives right 1272 and
    // left 1082. In a very small window the minimum of 8 and 52 wins and the menu shrinks.
    const int right = std::min(width - 8, state.blueprintPaletteX + 190);
    const int bottom = std::min(height - 8, state.blueprintPaletteY + 122);
    const int left = std::max(right - 190, 8);
    const int top = std::max(bottom - 122, 52);
    return Rect{left, top, right, bottom};
}

Rect addNodeMenuItemRect(const Rect& menu, int item) {
    return Rect{menu.left + 8, menu.top + 36 + 28 * item, menu.right - 8, menu.top + 60 + 28 * item};
}

// Later parts paint over earlier ones: the Details panel covers whatever of a node reaches past
// the canvas's right edge, and the menu comes last to lie above everything.
void drawBlueprintEditor(EditorState& state) {
    const int width = state.frame.width, height = state.frame.height;
    if (width < 1 || height < 1) return;
    clearFrame(state.frame, 0x221F1E);
    drawTopBar(state, width);
    drawPalette(state.frame, height);
    drawCanvas(state, width, height);
    drawDetails(state, width, height);
    if (state.blueprintPaletteOpen) drawAddNodeMenu(state, width, height);
}

bool blueprintPress(EditorState& state, int x, int y, int width, int height) {
    if (!blueprintShown(state)) return false;
    // The buttons can be tested before the menu because they end at y 36 and the menu never starts
    // above 52. Neither button closes an open menu.
    if (kBlueprintSceneButton.contains(x, y)) {
        leaveBlueprintEditor(state);
        return true;
    }
    if (kBlueprintSaveButton.contains(x, y)) {
        saveBlueprint(state);
        return true;
    }
    if (state.blueprintPaletteOpen && pressAddNodeMenu(state, x, y, width, height)) return true;
    const int node = nodeAt(state, x, y);
    // Presses on empty canvas or on the panels are taken too, so they don't reach whatever the
    // caller would try next.
    if (node < 0) return true;
    const Rect r = blueprintNodeRect(state.blueprintNodes[size_t(node)]);
    state.blueprintNodeDragging = true;
    state.draggedBlueprintNode = node;
    // Where inside the node the pointer took hold; without it the node's corner would jump to the
    // pointer on the first move.
    state.blueprintGrabX = x - r.left;
    state.blueprintGrabY = y - r.top;
    platformCaptureMouse(true);
    setStatus(state, "Tahni Blueprint node mysi.");
    return true;
}

void blueprintDragMove(EditorState& state, int x, int y, int width, int height) {
    state.mouseX = x;
    state.mouseY = y;
    const int node = state.draggedBlueprintNode;
    // The index is checked again because the list may have changed since the press.
    if (state.blueprintNodeDragging && node >= 0 && node < int(state.blueprintNodes.size())) {
        BlueprintNode& n = state.blueprintNodes[size_t(node)];
        // The upper limits never fall below the lower ones, however small the
        // window; the sums are widened so no pointer position can overflow.
        const int64_t maxX = std::max(blueprintCanvasRight(width) - 432, 8), maxY = std::max(height - 138, 8);
        // With a grab offset of 20, a pointer at x 400 puts the node at 400 - 20 - 230 = 150. At
        // the upper limits the node ends 12 pixels short of the canvas's right and bottom edges.
        n.x = int(std::clamp(int64_t(x) - state.blueprintGrabX - kCanvasLeft, int64_t(8), maxX));
        n.y = int(std::clamp(int64_t(y) - state.blueprintGrabY - kCanvasTop, int64_t(8), maxY));
        state.blueprintDirty = true;
    }
    platformSetCursor(CursorKind::Arrow);
}

void blueprintRelease(EditorState& state) {
    // Makes a release without a drag harmless: nothing is saved and no capture is dropped. A press
    // and release on a node with no move between them does save.
    if (!state.blueprintNodeDragging) return;
    state.blueprintNodeDragging = false;
    state.draggedBlueprintNode = -1;
    platformCaptureMouse(false);
    saveBlueprint(state);
}

void blueprintRightPress(EditorState& state, int x, int y, int width, int height) {
    state.mouseX = x;
    state.mouseY = y;
    // Outside the canvas a right press only closes the menu; inside, it moves an open menu to the
    // new anchor.
    if (!blueprintCanvasRect(width, height).contains(x, y)) {
        state.blueprintPaletteOpen = false;
        return;
    }
    state.blueprintPaletteOpen = true;
    state.blueprintPaletteX = x;
    state.blueprintPaletteY = y;
    setStatus(state, "Blueprint: vyber node k pridani.");
}

void addBlueprintNode(EditorState& state, const std::string& title, int anchorX, int anchorY, int width, int height) {
    int largest = 0;
    for (const BlueprintNode& n : state.blueprintNodes) largest = std::max(largest, n.id);
    BlueprintNode node;
    // Ids 1, 2 and 7 give 8, so gaps are not refilled. An empty list gives 1, and at INT32_MAX the
    // id is repeated instead of overflowing.
    node.id = largest == INT32_MAX ? largest : largest + 1;
    node.title = title;
    const int64_t maxX = std::max(blueprintCanvasRight(width) - 440, 12), maxY = std::max(height - 144, 12);
    // The max with 12 above keeps the upper limit from falling below the lower one, which
    // std::clamp requires. In a 1280 x 720 window x is at most 560, so the node's right edge lies
    // at 980, 20 pixels inside the canvas.
    node.x = int(std::clamp(int64_t(anchorX) - kCanvasLeft, int64_t(12), maxX));
    node.y = int(std::clamp(int64_t(anchorY) - kCanvasTop, int64_t(12), maxY));
    // Appending makes the new node topmost and links the previously last node to it.
    state.blueprintNodes.push_back(std::move(node));
    state.blueprintDirty = true;
    saveBlueprint(state);
}

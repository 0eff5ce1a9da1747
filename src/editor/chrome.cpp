/*
 * Paints the editor's panels, bars and overlays into state.frame, back to front, so the order of
 * the calls in drawEditorChrome decides what covers what. Positions come from the layout helpers,
 * given the frame size, the panel top or state.viewportRect. Drawing is not read-only: the Files
 * tab clamps the scroll and stores its tile layout in state.fileTiles, and the Console tab empties
 * that list. The contents of the side panels, menus and text overlays are drawn by their own
 * modules.
 */
#include "editor/chrome.h"

#include "assets/icons.h"
#include "core/utf8.h"
#include "editor/drag_drop.h"
#include "editor/hierarchy.h"
#include "editor/inline_editors.h"
#include "editor/inspector.h"
#include "editor/layout.h"
#include "editor/menus.h"
#include "render/draw_helpers.h"

namespace {

// Colours shared by several panels.
constexpr uint32_t kSecondRow = 0x443B36;
constexpr uint32_t kDarkEdge = 0x14100D;
constexpr uint32_t kPanelLight = 0x4A3E36;
constexpr uint32_t kTitleText = 0xEBEEE6;
constexpr uint32_t kMarkerIdle = 0x544941;
constexpr uint32_t kMarkerDragged = 0xE6AA50;

const char* const kConsoleHelp =
    "Mys: tahni za hrany panelu pro resize, leve tahni za barevnou osu gizma pro posun.";
const char* const kFilesHint =
    "Dvojklik: otevrit  |  Levy klik prazdno: vytvorit  |  Pravy klik: menu  |  Drop: import";

// A box with the border every panel of the editor uses: light first row and
// first column, a dark second row, dark last row and last column.
void drawFramedBox(FrameBuffer& fb, Rect r, uint32_t fill, uint32_t light) {
    fillRect(fb, Rect(r), fill);
    drawFrameEdges(fb, r, light, kSecondRow, kDarkEdge, light, kDarkEdge);
}

void drawTopBar(EditorState& state, int width) {
    FrameBuffer& fb = state.frame;
    drawFramedBox(fb, Rect{0, 0, width, kTopBarHeight}, 0x1F1A17, kPanelLight);
    const Icon& appIcon = state.icons[kIconApplication];
    drawImageAt(fb, appIcon, 14, 8, 24);
    drawText(fb, 44, 11, "VizoRurovo", 0xEEF2EB, 18, 600);

    // The prefab buttons need both conditions; while gameRuntime is set, prefab mode falls through
    // to the play or edit label.
    if (state.editorMode == kModePrefab && !state.gameRuntime) {
        drawButton(fb, kPrefabSceneButton, 0x36312F, 0x494340, true);
        drawText(fb, 204, 16, "Scene", 0xE2E5E9, 14, 600);
        // Unsaved changes show as a slightly brighter Save button; the caption stays the same.
        if (state.prefabDirty)
            drawButton(fb, kPrefabSaveButton, 0xE18836, 0xF5A85C, true);
        else
            drawButton(fb, kPrefabSaveButton, 0xD2792D, 0xE18E43, true);
        drawText(fb, 282, 16, "Save", 0xF8FAFC, 14, 600);
        const std::string name = state.prefabName.empty() ? "Prefab" : state.prefabName;
        drawText(fb, 356, 12, "[PREFAB MODE] " + name, 0xFFE278, 16, 600);
        // The hint is anchored to the right edge and left out on narrow windows, where it would
        // come close to the prefab name: at width 761 it starts at x 481, while the title starts
        // at 356.
        if (width > 760) drawText(fb, width - 280, 13, "Ctrl+S save  |  Esc scene", 0x919AA6, 13, 400);
    } else if (state.playMode) {
        drawText(fb, 190, 12, "[PLAY MODE]", 0x69DC91, 16, 600);
    } else {
        drawText(fb, 190, 12, "[EDIT MODE]", 0xBEC6D2, 16, 600);
    }
}

void drawEdgeMarkers(EditorState& state, int width, int height) {
    for (PanelEdge edge : {kEdgeHierarchy, kEdgeInspector, kEdgeBottom}) {
        // panelEdge counts only while panelResizing is set, so a value left from an earlier drag
        // lights no marker.
        const bool dragged = state.panelResizing && state.panelEdge == edge;
        fillRect(state.frame, edgeMarkerRect(state, edge, width, height), dragged ? kMarkerDragged : kMarkerIdle);
    }
}

void drawFilesTab(EditorState& state, int width, int height) {
    FrameBuffer& fb = state.frame;
    const int bottomTop = bottomPanelTop(state, height);
    drawFramedBox(fb, filesPathBarRect(width, bottomTop), 0x2F2722, 0x5E5249);
    const Rect back = filesBackButtonRect(bottomTop);
    drawFramedBox(fb, back, 0x342C27, 0x564A42);
    drawText(fb, back.left + 8, back.top + 4, "<", 0xD6DEE6, 14, 600);
    drawText(fb, 64, bottomTop + 52, filesBreadcrumb(state.filesFolder), 0xD6DEE6, 15, 600);
    // Right-aligned until the window gets narrow: width 1000 puts the hint at 580, and anything
    // below 680 holds it at 260.
    drawText(fb, std::max(width - 420, 260), bottomTop + 52, kFilesHint, 0x9AA4B0, 13, 400);

    clampFilesScroll(state, width, height);  // the folder or the window may have changed
    // Laid out after the clamp, and kept in state together with the entry indices that the loop
    // below uses.
    state.fileTiles = layoutFileTiles(state, width, height);
    const int tilesTop = bottomTop + 76;
    const int maxScroll = filesMaxScroll(state, width, height);
    // The indicator takes the scroll position, the content height and the visible height. With
    // height 700, tilesTop 500 and maxScroll 100 these are the scroll, 300 and 200. When
    // everything fits, no indicator is drawn.
    if (maxScroll > 0)
        drawScrollIndicator(fb, Rect{0, tilesTop, width - 4, height}, state.filesScroll, height - tilesTop + maxScroll,
                            height - tilesTop);
    for (const FileTile& tile : state.fileTiles) {
        // entryIndex is used unchecked, so the tiles must come from the current fileEntries; the
        // fresh layout above sees to that.
        const FileEntry& entry = state.fileEntries[size_t(tile.entryIndex)];
        // The highlight is painted before the icon and caption, which would otherwise be hidden by
        // its fill.
        if (tile.entryIndex == state.selectedFileEntry) {
            const Rect box = fileTileRect(tile);
            fillRect(fb, Rect(box), 0x684A36);
            drawFrameEdges(fb, box, 0xFFAA69, 0x684A36, 0xFFAA69, 0xFFAA69, 0xFFAA69);
        }
        // A kind without an icon still gets its caption.
        if (const Icon* icon = iconForKind(state, entry.kind)) drawImageAt(fb, *icon, tile.left + 35, tile.top, 28);
        drawText(fb, tile.left + 7, tile.top + 32, fileTileCaption(entry.name), 0xD6DEE6, 13, 400);
    }
}

void drawBottomPanel(EditorState& state, int width, int height) {
    FrameBuffer& fb = state.frame;
    const int bottomTop = bottomPanelTop(state, height);
    drawToggleButton(fb, bottomTabRect(bottomTop, kTabFiles), "Files", state.bottomTab == kTabFiles);
    drawToggleButton(fb, bottomTabRect(bottomTop, kTabConsole), "Console", state.bottomTab == kTabConsole);
    if (state.bottomTab == kTabFiles) {
        drawFilesTab(state, width, height);
    } else {
        // No tiles are on screen in this tab, so none may remain in state from the last time Files
        // was drawn.
        state.fileTiles.clear();
        drawText(fb, 18, bottomTop + 50, state.statusLine, 0xBEC6D2, 15, 400);
        drawText(fb, 18, bottomTop + 78, kConsoleHelp, 0xBEC6D2, 15, 400);
    }
}

void drawToolPalette(EditorState& state) {
    FrameBuffer& fb = state.frame;
    const Rect& view = state.viewportRect;
    drawFramedBox(fb, toolPaletteRect(view), 0x2A231E, 0x6C5E54);
    drawText(fb, view.left + 18, view.top + 15, "Tools", kTitleText, 14, 600);
    static const char* const kToolNames[] = {"Move", "Rotate", "Scale"};
    // The tool number is also the index into kToolNames, so kToolMove must be 0 and the three
    // tools must stay consecutive and in the order of the names.
    for (int tool = kToolMove; tool <= kToolScale; ++tool)
        drawToggleButton(fb, toolButtonRect(view, tool), kToolNames[tool], state.transformTool == tool);
}

}  // namespace

// Empty parts are skipped, so "Files/Models//" gives "VizoRurovo > Files > Models" and an empty
// folder gives the root name alone. The loop ends because start becomes folder.size() + 1 after
// the last part.
std::string filesBreadcrumb(const std::string& folder) {
    std::string crumb = "VizoRurovo";
    size_t start = 0;
    while (start <= folder.size()) {
        size_t end = folder.find_first_of("/\\", start);
        if (end == std::string::npos) end = folder.size();
        if (end > start) crumb += " > " + folder.substr(start, end - start);
        start = end + 1;
    }
    return crumb;
}

// Names of up to 13 code points are shown whole: "character.obj" has 13 and stays,
// "background.png" has 14 and becomes "background.p...". Counting code points instead of bytes
// keeps accented letters from being cut in half.
std::string fileTileCaption(const std::string& name) {
    if (utf8::length(name) < 14) return name;
    return utf8::firstCodePoints(name, 12) + "...";
}

void drawEditorChrome(EditorState& state) {
    const int width = state.frame.width;
    const int height = state.frame.height;
    // A frame without any area is left alone, and so is state.fileTiles from the previous frame.
    if (width < 1 || height < 1) return;
    FrameBuffer& fb = state.frame;

    drawTopBar(state, width);
    // Both backgrounds are filled before either panel's content, since a later fill would paint
    // over it.
    for (const Rect& panel : {hierarchyPanelRect(state, width, height), inspectorPanelRect(state, width, height)})
        drawFramedBox(fb, panel, 0x251F1C, kPanelLight);
    drawText(fb, 16, 58, "Hierarchy", kTitleText, 18, 600);
    drawHierarchy(state);
    drawText(fb, inspectorPanelLeft(state, width) + 20, 58, "Inspector", kTitleText, 18, 600);
    drawInspector(state);
    // After the side panels' content, so whatever runs past their bottom is
    // covered: the side panels end at the bottom panel.
    drawBevelPanel(fb, bottomPanelRect(state, width, height), 0x211B18, kPanelLight);
    // The markers come after the panel backgrounds, which could otherwise cover them.
    drawEdgeMarkers(state, width, height);
    drawBottomPanel(state, width, height);
    drawToolPalette(state);
    // Menus and the drag label follow every panel, so they can extend over any of them.
    drawOpenMenus(state);
    drawFileDragLabel(state);
    // The overlays cover everything before them.
    if (state.renameOpen) drawRenameOverlay(state);
    // Drawn last, so it ends up on top if the rename overlay is open as well.
    if (state.numberEditOpen) drawNumberEditOverlay(state);
}

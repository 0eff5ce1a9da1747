// Panel geometry: the three user-sized panels fitted to the window, and the
// Scene view rectangle between them. Every other editor part derives its
// positions from these values.
#pragma once

#include "core/editor_state.h"

constexpr int kTopBarHeight = 42;

// Clamps the three panel sizes to a W x H window and stores the result, so a
// panel shrunk by a small window stays small when the window grows again.
void fitPanelSizes(EditorState& state, int width, int height);
// Fits the sizes and sets state.viewportRect (the whole window in the game runtime).
void computeViewportRect(EditorState& state, int width, int height);

// The size the window is laid out for: its client area, or the last frame's
// size while it reports none (minimised), so a minimised window never
// squeezes the panels to nothing.
void layoutSize(const EditorState& state, int& width, int& height);

int bottomPanelTop(const EditorState& state, int height);     // max(H - bottomPanelHeight, 42)
int inspectorPanelLeft(const EditorState& state, int width);  // max(W - inspectorWidth, 0)
Rect hierarchyPanelRect(const EditorState& state, int width, int height);
Rect inspectorPanelRect(const EditorState& state, int width, int height);
Rect bottomPanelRect(const EditorState& state, int width, int height);

// --- Hit areas shared by drawing and input -----------------------------------
// Every rectangle below is both where a piece of chrome is drawn and where a
// press on it lands; the draw and the dispatch call the same function.

// The edge under (x, y): the two side edges take a band of 3 pixels either
// side of the boundary, the bottom edge likewise. None in the game runtime.
PanelEdge hitPanelEdge(const EditorState& state, int x, int y, int width, int height);
// The 2-pixel marker drawn over an edge.
Rect edgeMarkerRect(const EditorState& state, PanelEdge edge, int width, int height);

Rect bottomTabRect(int bottomTop, BottomTab tab);
// The tool palette box at the top-left corner of the Scene view, and the
// button of one TransformTool inside it.
Rect toolPaletteRect(const Rect& viewport);
Rect toolButtonRect(const Rect& viewport, int tool);

// The Files tab: path bar, the back button inside it, and the tiles.
Rect filesPathBarRect(int width, int bottomTop);
Rect filesBackButtonRect(int bottomTop);
constexpr int kFileTileRowStep = 60;  // also the Files view's scroll per wheel notch
// Tiles of the entries that lie directly in filesFolder, in list order, as
// the Files tab lays them out for a window of the given width, moved up by
// filesScroll; the rows scrolled above the first row's place are left out.
std::vector<FileTile> layoutFileTiles(const EditorState& state, int width, int height);
// The largest filesScroll: whole tile rows, until the last row is shown.
int filesMaxScroll(const EditorState& state, int width, int height);
void clampFilesScroll(EditorState& state, int width, int height);
// The part of a tile that is drawn highlighted and answers presses.
Rect fileTileRect(const FileTile& tile);
// The last drawn tile holding (x, y); -1 when none.
int fileTileAt(const EditorState& state, int x, int y);

// The two buttons of the Prefab editor's top bar.
constexpr Rect kPrefabSceneButton{190, 8, 262, 36};
constexpr Rect kPrefabSaveButton{268, 8, 340, 36};

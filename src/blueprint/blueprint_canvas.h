// The Blueprint editor's window: a top bar with "Scene" and "Save", a
// palette on the left, the canvas with its grid, nodes and the links between
// consecutive nodes, a Details panel on the right, and the Add Node menu.
//
// A node at canvas position (x, y) covers the window rectangle
// (230 + x, 44 + y, 420 + x, 126 + y). Every rectangle below is both where a
// part is drawn and where a press lands: drawing and hit-testing call the
// same functions. Every added node and every finished drag saves the file.
#pragma once

#include <string>

#include "core/editor_state.h"
#include "core/rect.h"

constexpr int kCanvasLeft = 230;  // the canvas origin in the window
constexpr int kCanvasTop = 44;
constexpr int kNodeWidth = 190;
constexpr int kNodeHeight = 82;
constexpr Rect kBlueprintSceneButton{14, 9, 96, 36};
constexpr Rect kBlueprintSaveButton{104, 9, 186, 36};
constexpr int kAddNodeItemCount = 3;

// max(W - 280, 520): the canvas never narrows below 520, so in a narrow
// window it runs past the right edge and the Details panel is not seen.
int blueprintCanvasRight(int width);
Rect blueprintCanvasRect(int width, int height);
Rect blueprintDetailsRect(int width, int height);
Rect blueprintNodeRect(const BlueprintNode& node);
// The palette's three boxes (0 "Event BeginPlay", 1 "Print String", 2 "Branch").
Rect blueprintPaletteBoxRect(int box);
// The Add Node menu around its anchor, kept inside the window.
Rect addNodeMenuRect(const EditorState& state, int width, int height);
Rect addNodeMenuItemRect(const Rect& menu, int item);

// The whole frame while the Blueprint editor shows.
void drawBlueprintEditor(EditorState& state);

// Input in the Blueprint editor; W x H is the window the canvas is laid out
// for. blueprintPress takes every press there (double clicks too) and false
// only outside the Blueprint editor or in the game runtime.
bool blueprintPress(EditorState& state, int x, int y, int width, int height);
void blueprintDragMove(EditorState& state, int x, int y, int width, int height);
void blueprintRelease(EditorState& state);
void blueprintRightPress(EditorState& state, int x, int y, int width, int height);

// Appends a node after the largest id (at least 1), placed at the anchor at
// least 12 pixels inside the canvas, and saves the blueprint.
void addBlueprintNode(EditorState& state, const std::string& title, int anchorX, int anchorY, int width, int height);

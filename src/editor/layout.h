// Panel geometry: the three user-sized panels fitted to the window, and the
// Scene view rectangle between them. Every other editor part derives its
// positions from these values.
#pragma once

#include "app/editor_state.h"

constexpr int kTopBarHeight = 42;

// Clamps the three panel sizes to a W x H window and stores the result, so a
// panel shrunk by a small window stays small when the window grows again.
void fitPanelSizes(EditorState& state, int width, int height);
// Fits the sizes and sets state.viewportRect (the whole window in the game runtime).
void computeViewportRect(EditorState& state, int width, int height);

int bottomPanelTop(const EditorState& state, int height);     // max(H - bottomPanelHeight, 42)
int inspectorPanelLeft(const EditorState& state, int width);  // max(W - inspectorWidth, 0)
Rect hierarchyPanelRect(const EditorState& state, int width, int height);
Rect inspectorPanelRect(const EditorState& state, int width, int height);
Rect bottomPanelRect(const EditorState& state, int width, int height);

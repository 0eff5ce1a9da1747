// The Hierarchy panel: the scene's objects drawn as a tree from their parent
// links, selection by click, and reordering / re-parenting by drag.
//
// Press state: idle -> (press on a row) pressed -> (Manhattan move >= 6)
// dragging -> (release) idle. The selection changes on release, never on the
// press, so a drag leaves it alone until the drop lands.
#pragma once

#include "core/editor_state.h"

constexpr int kHierarchyFirstRowTop = 92;  // text top of the first row
constexpr int kHierarchyRowStep = 28;
constexpr int kHierarchyIndent = 18;       // per depth level
constexpr int kHierarchyDragThreshold = 6; // |dx| + |dy| that turns a press into a drag
constexpr int kHierarchyWheelRows = 2;     // rows scrolled per wheel notch

// Draws the rows below the panel title and rebuilds state.hierarchyRows with
// the rows drawn, at their drawn (scrolled) places: the rows scrolled above
// the first row's place or down past the panel are neither drawn nor hit.
// When the selection changed since the last draw its row is scrolled into view.
void drawHierarchy(EditorState& state);
// The largest hierarchyScroll for a list of rowCount rows: whole rows, so
// the last row's band ends inside the panel.
int hierarchyMaxScroll(const EditorState& state, int rowCount);

// The highlighted band of a drawn row: selection, as-child drop and hit area.
Rect hierarchyRowRect(const EditorState& state, const HierarchyRow& row);
// The first drawn row whose band (text top - 4 .. text top + 22) holds y;
// null when none.
const HierarchyRow* hierarchyRowUnder(const EditorState& state, int y);
// Its object index, or -1.
int hierarchyRowAt(const EditorState& state, int y);

// True when ancestor lies on the parent chain above candidate (the candidate
// itself does not count). False for an invalid or root candidate. Walks at
// most as many links as there are objects, so a corrupt cycle ends.
bool isAncestor(const EditorState& state, int candidate, int ancestor);

// A left press inside the Hierarchy panel. Taken (true) when it lands on a
// row: the press is remembered and the mouse captured; nothing is selected yet.
bool hierarchyPress(EditorState& state, int x, int y);
// A mouse move while pressed or dragging: starts the drag past the threshold
// and keeps the drop target up to date.
void hierarchyMove(EditorState& state, int x, int y);
// The left release while pressed or dragging: a click selects, a drag drops.
// The press state is cleared and the mouse released in every case.
void hierarchyRelease(EditorState& state, int x, int y);
// Ends a press or drag without acting on it.
void cancelHierarchyPress(EditorState& state);

// Moves object `dragged` next to `target`: as its child right after it, or as
// its sibling before / after it. World position is kept, every parent index
// is renumbered, one undo step is pushed and the moved object is selected.
// False (and no change, no undo step) when the move is not allowed.
bool reorderHierarchy(EditorState& state, int dragged, int target, bool asChild, bool after);

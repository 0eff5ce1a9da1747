// Value types of the editor's layout and of the lists rebuilt while drawing.
#pragma once

#include "core/rect.h"

// The Scene view rectangle, recomputed every frame and at every press.
using ViewportRect = Rect;

enum TransformTool : int { kToolMove = 0, kToolRotate = 1, kToolScale = 2 };
enum BottomTab : int { kTabFiles = 0, kTabConsole = 1 };
enum PanelEdge : int { kEdgeNone = 0, kEdgeHierarchy = 1, kEdgeInspector = 2, kEdgeBottom = 3 };

// One drawn Hierarchy row.
struct HierarchyRow {
    int objectIndex = -1;
    int depth = 0;
    int textTop = 0;
};

// One clickable Inspector region and the action it stands for.
struct ClickRegion {
    Rect rect;
    int action = 0;
};

// One drawn Files panel tile.
struct FileTile {
    int entryIndex = -1;
    int left = 0;
    int top = 0;
};

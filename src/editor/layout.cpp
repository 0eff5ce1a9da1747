#include "editor/layout.h"

#include <algorithm>

void fitPanelSizes(EditorState& state, int width, int height) {
    if (width < 1 || height < 1) return;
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

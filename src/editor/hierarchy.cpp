/*
 * Builds the visible rows of the object tree, draws them, and turns presses, moves and releases on
 * them into a selection or a move within the tree. Drawing rebuilds the row list, and hit tests
 * read that list, so they answer for the tree as last drawn. The press only records what was hit;
 * moves past a threshold make it a drag and keep the drop target current; the release selects,
 * assigns a reference or reorders, then clears the drag state. Reordering rewrites the object
 * list, so indices held from before it are stale afterwards.
 */
#include "editor/hierarchy.h"

#include <algorithm>
#include <cstdlib>

#include "editor/drag_drop.h"
#include "editor/layout.h"
#include "platform/platform.h"
#include "render/draw_helpers.h"
#include "render/frame_buffer.h"
#include "render/math3d.h"
#include "scene/undo.h"

namespace {

constexpr uint32_t kRowSelected = 0x62482E;
constexpr uint32_t kRowSelectedBar = 0xE6AA50;
constexpr uint32_t kDropAsChild = 0x4C5423;
constexpr uint32_t kDropLine = 0x5CD2FF;

// Parent index as the Hierarchy reads it: out-of-range links are roots.
int parentOf(const EditorState& state, int index) {
    const int parent = state.objects[size_t(index)].parentIndex;
    return isValidObjectIndex(state, parent) ? parent : -1;
}

// The kind mark of a row; false when the object has none.
bool drawKindMark(EditorState& state, const SceneObject& object, int x, int y) {
    // An object with several kinds shows one mark: camera wins over entity, entity over light, and
    // text counts only when none of these is set.
    int icon = -1;
    if (object.isCamera)
        icon = kIconCamera;
    else if (object.isEntity)
        icon = kIconEntity;
    else if (object.isLight)
        icon = kIconLight;
    if (icon >= 0) {
        drawImageAt(state.frame, state.icons[size_t(icon)], x, y, 18);
        return true;
    }
    if (object.isText) {
        fillRect(state.frame, Rect{x, y, x + 18, y + 18}, 0x4C423A);
        drawText(state.frame, x + 5, y, "T", 0xF5F8FC, 16, 600);
        return true;
    }
    return false;
}

void drawRow(EditorState& state, const HierarchyRow& row) {
    FrameBuffer& fb = state.frame;
    const SceneObject& object = state.objects[size_t(row.objectIndex)];
    const Rect band = hierarchyRowRect(state, row);
    const int x0 = row.depth * kHierarchyIndent;
    const int y = row.textTop;

    if (state.hierarchyDragging && state.hierarchyDropTarget == row.objectIndex) {
        if (state.hierarchyDropAsChild) {
            fillRect(fb, Rect(band), kDropAsChild);
        } else {
            // The line lies at the band's bottom edge when dropping after the row and at its top
            // edge when dropping before it.
            const int lineTop = state.hierarchyDropAfter ? y + 22 : y - 4;
            fillRect(fb, Rect{x0 + 14, lineTop, band.right, lineTop + 2}, kDropLine);
        }
    }
    const bool selected = row.objectIndex == state.selectedObject;
    if (selected) {
        fillRect(fb, Rect(band), kRowSelected);
        fillRect(fb, Rect{band.left, band.top, band.left + 3, band.bottom}, kRowSelectedBar);
    }
    const bool marked = drawKindMark(state, object, x0 + 20, y - 2);
    drawText(fb, marked ? x0 + 44 : x0 + 20, y, object.name, selected ? 0xFFE278 : 0xCDD5DC, 15, 400);
}

// The drop target for a pointer at (x, y) while dragging.
void updateDropTarget(EditorState& state, int x, int y) {
    state.hierarchyDropTarget = -1;
    state.hierarchyDropAsChild = false;
    state.hierarchyDropAfter = false;
    const HierarchyRow* row = hierarchyRowUnder(state, y);
    if (!row) return;
    const int target = row->objectIndex;
    const int dragged = state.hierarchyPressedObject;
    // An object cannot go onto itself or into its own subtree, which would close a parent cycle.
    // The target then stays -1, so no mark is drawn and a release changes nothing.
    if (!isValidObjectIndex(state, target) || target == dragged || isAncestor(state, target, dragged)) return;
    state.hierarchyDropTarget = target;
    state.hierarchyDropAfter = y > row->textTop + 9;
    // The thin top and bottom bands reorder, but only left of the name column;
    // everywhere else the row takes the dragged object as a child.
    const bool inEdgeBand = y < row->textTop + 3 || y > row->textTop + 15;
    const bool leftOfName = x < 52 + kHierarchyIndent * row->depth;
    state.hierarchyDropAsChild = !(inEdgeBand && leftOfName);
}

// Where the rows may be drawn: from the first row's band down to the bottom
// panel, the panel's width.
struct HierarchyView {
    int left = 0, top = 0, right = 0, bottom = 0;
};

HierarchyView hierarchyView(const EditorState& state) {
    // The bottom is never above the first band's top, so a very tall bottom panel gives an empty
    // view, not one of negative height.
    const int bottom = std::max(bottomPanelTop(state, state.frame.height), kHierarchyFirstRowTop - 4);
    return HierarchyView{0, kHierarchyFirstRowTop - 4, std::max(state.hierarchyWidth - 2, 0), bottom};
}

// Keeps the scroll within the content, and when the selection changed since
// the last draw brings its row into view.
void followSelection(EditorState& state, const std::vector<HierarchyRow>& listed, const HierarchyView& view) {
    const int maxScroll = hierarchyMaxScroll(state, int(listed.size()));
    // Done only when the selection changes; otherwise each draw would pull the list back and undo
    // the user's scrolling.
    if (state.selectedObject != state.hierarchyShownSelection) {
        // Recorded even if the row is not listed, as for an object hidden in play mode, so the
        // search is not repeated on each draw.
        state.hierarchyShownSelection = state.selectedObject;
        for (const HierarchyRow& row : listed) {
            if (row.objectIndex != state.selectedObject) continue;
            const int bandTop = row.textTop - 4 - state.hierarchyScroll;
            if (bandTop < view.top) {
                // Scrolling up puts the band's top exactly at the top of the view.
                state.hierarchyScroll -= view.top - bandTop;
            } else if (bandTop + 26 > view.bottom) {
                const int over = bandTop + 26 - view.bottom;
                // Scrolling down rounds up to whole rows: an overhang of 1 pixel moves one full
                // step, and one pixel more than a step moves two.
                state.hierarchyScroll += (over + kHierarchyRowStep - 1) / kHierarchyRowStep * kHierarchyRowStep;
            }
            break;
        }
    }
    // Runs on each draw, so it also corrects wheel overshoot and a scroll left too large after
    // objects were removed or a panel was resized.
    state.hierarchyScroll = std::clamp(state.hierarchyScroll, 0, maxScroll);
}

}  // namespace

Rect hierarchyRowRect(const EditorState& state, const HierarchyRow& row) {
    // The minimum of 46 keeps the band at least 36 pixels wide however narrow the panel gets.
    const int right = std::max(state.hierarchyWidth - 10, 46);
    return Rect{10, row.textTop - 4, right, row.textTop + 22};
}

// Must run before hit tests can see a changed tree, since it alone fills hierarchyRows. It works
// in two passes, because the scroll can be settled only once the full row count and the selected
// row's position are known.
void drawHierarchy(EditorState& state) {
    state.hierarchyRows.clear();
    const int count = int(state.objects.size());
    // Children of every object in list order, so the tree walk is linear.
    std::vector<std::vector<int>> children(static_cast<size_t>(count));
    std::vector<int> roots;
    for (int i = 0; i < count; ++i) {
        const int parent = parentOf(state, i);
        if (parent < 0)
            roots.push_back(i);
        else
            children[size_t(parent)].push_back(i);
    }
    // Depth-first with an explicit stack: a long parent chain cannot exhaust
    // the call stack. Objects caught in a corrupt parent cycle are unreachable
    // from the roots and simply not listed.
    struct Pending {
        int index;
        int depth;
    };
    std::vector<Pending> stack;
    // Pushed in reverse so that the first root is popped first.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back({*it, 0});
    // The listed rows first, as if unscrolled, then the visible window of them.
    std::vector<HierarchyRow> listed;
    int y = kHierarchyFirstRowTop;
    while (!stack.empty()) {
        const Pending item = stack.back();
        stack.pop_back();
        const SceneObject& object = state.objects[size_t(item.index)];
        if (state.playMode && !object.active) continue;  // hidden with its whole subtree
        listed.push_back(HierarchyRow{item.index, item.depth, y});
        y += kHierarchyRowStep;
        const std::vector<int>& kids = children[size_t(item.index)];
        // Also reversed: for children 4 and 7, 7 is pushed and then 4, so 4 and its whole subtree
        // are listed before 7.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({*it, item.depth + 1});
    }
    const HierarchyView view = hierarchyView(state);
    followSelection(state, listed, view);
    // Taken by value: the scroll is applied to the copy, and the listed positions stay unscrolled.
    for (HierarchyRow row : listed) {
        row.textTop -= state.hierarchyScroll;
        const int bandTop = row.textTop - 4;
        // A row whose top is above the view is dropped whole, while one that starts inside may run
        // past the bottom. Rows skipped here are not in hierarchyRows, so they cannot be clicked
        // or dropped on.
        if (bandTop < view.top || bandTop >= view.bottom) continue;
        state.hierarchyRows.push_back(row);
        drawRow(state, row);
    }
    const int content = int(listed.size()) * kHierarchyRowStep;
    drawScrollIndicator(state.frame, Rect{view.left, view.top, view.right, view.bottom}, state.hierarchyScroll, content,
                        view.bottom - view.top);
}

// Rows are a step apart but the last needs its full band: 10 rows take 9 steps plus 26 pixels. No
// rows means no content.
int hierarchyMaxScroll(const EditorState& state, int rowCount) {
    const HierarchyView view = hierarchyView(state);
    // The last band (26 pixels) ends inside the view.
    const int content = rowCount > 0 ? (rowCount - 1) * kHierarchyRowStep + 26 : 0;
    return maxScrollOffset(content, view.bottom - view.top, kHierarchyRowStep);
}

// Looks at y only, so callers check the panel themselves where x matters. The pointer refers into
// hierarchyRows and is invalid after the next drawHierarchy. Where two bands cover the same y, the
// earlier row wins.
const HierarchyRow* hierarchyRowUnder(const EditorState& state, int y) {
    for (const HierarchyRow& row : state.hierarchyRows)
        if (y >= row.textTop - 4 && y < row.textTop + 22) return &row;
    return nullptr;
}

int hierarchyRowAt(const EditorState& state, int y) {
    const HierarchyRow* row = hierarchyRowUnder(state, y);
    return row ? row->objectIndex : -1;
}

// Climbs from the candidate's parent, so an object is not its own ancestor in a sound tree. With 2
// under 1 and 1 under 0, candidate 2 reaches 1, then 0, and 0 is found.
bool isAncestor(const EditorState& state, int candidate, int ancestor) {
    if (!isValidObjectIndex(state, candidate)) return false;
    int current = state.objects[size_t(candidate)].parentIndex;
    // At most one step per object, so a corrupt parent cycle ends the loop instead of hanging it.
    for (size_t steps = 0; steps < state.objects.size(); ++steps) {
        if (!isValidObjectIndex(state, current)) return false;
        if (current == ancestor) return true;
        current = state.objects[size_t(current)].parentIndex;
    }
    return false;
}

bool hierarchyPress(EditorState& state, int x, int y) {
    const int target = hierarchyRowAt(state, y);
    if (!isValidObjectIndex(state, target)) return false;
    // The selection is left as it is until the release. It is remembered because a drag onto the
    // Inspector gives the reference to the object selected at this moment.
    state.hierarchySelectionAtPress = state.selectedObject;
    state.hierarchyPressed = true;
    state.hierarchyDragging = false;
    state.hierarchyPressedObject = target;
    state.hierarchyPressX = x;
    state.hierarchyPressY = y;
    state.hierarchyDropTarget = -1;
    state.hierarchyDropAsChild = false;
    state.hierarchyDropAfter = false;
    platformCaptureMouse(true);
    setStatus(state, "Hierarchy: pust mys pro vyber, nebo tahni pro presun.");
    return true;
}

void hierarchyMove(EditorState& state, int x, int y) {
    if (!state.hierarchyPressed && !state.hierarchyDragging) return;
    if (!state.hierarchyDragging) {
        const int distance = std::abs(x - state.hierarchyPressX) + std::abs(y - state.hierarchyPressY);
        // Small movements stay a click. Past the threshold the flag remains set until the press
        // ends, and the drop target is updated in the same call.
        if (distance < kHierarchyDragThreshold) return;
        state.hierarchyDragging = true;
        state.createMenuOpen = false;
        state.objectMenuOpen = false;
        setStatus(state, "Tahni v Hierarchy: stred radku udela potomka, horni/spodni okraj meni poradi.");
    }
    updateDropTarget(state, x, y);
}

// Call it only after the release has used the pressed object and the drop target, as both are
// reset here. Calling it when nothing is pressed is harmless: the capture is released only if it
// was active.
void cancelHierarchyPress(EditorState& state) {
    const bool wasActive = state.hierarchyPressed || state.hierarchyDragging;
    state.hierarchyPressed = false;
    state.hierarchyDragging = false;
    state.hierarchyPressedObject = -1;
    state.hierarchyDropTarget = -1;
    state.hierarchySelectionAtPress = -1;
    state.hierarchyDropAsChild = false;
    state.hierarchyDropAfter = false;
    if (wasActive) platformCaptureMouse(false);
}

void hierarchyRelease(EditorState& state, int x, int y) {
    if (!state.hierarchyPressed && !state.hierarchyDragging) return;
    // The release point is treated as a last move, so the drop target matches where the button
    // came up, not the last move message.
    hierarchyMove(state, x, y);
    const int dragged = state.hierarchyPressedObject;
    // Asked first, because a drag that ends on the Inspector must not also reorder the list.
    if (assignObjectReference(state, x, y)) {
        // A drag onto the Inspector names the dragged object there instead.
    } else if (!state.hierarchyDragging) {
        // Checked again because the object list may have changed since the press.
        if (isValidObjectIndex(state, dragged)) {
            state.selectedObject = dragged;
            setStatus(state, "Objekt vybran kliknutim v Hierarchy.");
        }
    } else {
        // With no valid target, hierarchyDropTarget is -1 and the call returns false without
        // touching the list.
        reorderHierarchy(state, dragged, state.hierarchyDropTarget, state.hierarchyDropAsChild,
                         state.hierarchyDropAfter);
    }
    cancelHierarchyPress(state);
}

// Moves only the dragged object within the list. Its descendants keep their places and follow
// through their remapped parent links. Refused moves return before the undo step is pushed.
bool reorderHierarchy(EditorState& state, int dragged, int target, bool asChild, bool after) {
    if (!isValidObjectIndex(state, dragged) || !isValidObjectIndex(state, target) || dragged == target ||
        isAncestor(state, target, dragged))
        return false;
    pushUndo(state, "Reorder hierarchy");

    // The world position is read while the old parent links still hold, then expressed relative to
    // the new parent, so the object stays where it was in the scene. Only its position is
    // converted.
    const Vec3 world = worldPosition(state.objects, dragged);
    // A drop before or after a row makes the object a sibling of the target, so it takes the
    // target's parent, which may be none.
    const int newParent = asChild ? target : parentOf(state, target);
    const Vec3 local = worldToLocal(state.objects, world, newParent);

    std::vector<int> order;
    order.reserve(state.objects.size());
    for (int i = 0; i < int(state.objects.size()); ++i)
        if (i != dragged) order.push_back(i);
    const auto targetAt = std::find(order.begin(), order.end(), target);
    // For objects 0 to 3, dragging 0 after 2 leaves 1, 2, 3 and inserts to give 1, 2, 0, 3. A new
    // child also goes directly behind its parent, ahead of siblings that stand later in the list.
    // The target is always found, since it differs from the dragged index.
    order.insert((asChild || after) ? targetAt + 1 : targetAt, dragged);

    std::vector<int> newIndexOf(state.objects.size(), -1);
    // Inverts the order into old index to new index. In the example above, old 1 becomes 0, 2
    // becomes 1, 0 becomes 2 and 3 stays 3.
    for (size_t i = 0; i < order.size(); ++i) newIndexOf[size_t(order[i])] = int(i);
    // Out-of-range parents become -1, so a broken link turns into a root.
    auto remap = [&](int oldIndex) { return isValidObjectIndex(state, oldIndex) ? newIndexOf[size_t(oldIndex)] : -1; };

    std::vector<SceneObject> reordered;
    reordered.reserve(order.size());
    for (int oldIndex : order) {
        SceneObject object = state.objects[size_t(oldIndex)];
        // Each parent link must be remapped, not just that of the dragged object, because the move
        // shifts the indices of the objects in between.
        object.parentIndex = oldIndex == dragged ? remap(newParent) : remap(object.parentIndex);
        if (oldIndex == dragged) object.position = local;
        reordered.push_back(std::move(object));
    }
    state.objects = std::move(reordered);
    // The old selection index may now name another object, so the selection is set to the dragged
    // object at its new place.
    state.selectedObject = newIndexOf[size_t(dragged)];
    setStatus(state, asChild ? "Objekt byl presunut jako potomek v Hierarchy." : "Objekt byl presunut v Hierarchy.");
    return true;
}

#include "editor/editor_input.h"
#include "editor/hierarchy.h"
#include "editor_fixture.h"
#include "render/math3d.h"
#include "scene/undo.h"

namespace {

class HierarchyTest : public EditorFixture {
protected:
    // Text top of the n-th drawn row.
    static int rowTop(int n) { return kHierarchyFirstRowTop + n * kHierarchyRowStep; }

    std::vector<int> drawnOrder() {
        std::vector<int> order;
        for (const HierarchyRow& row : state.hierarchyRows) order.push_back(row.objectIndex);
        return order;
    }

    // A full left drag from one point to another through the editor handlers.
    void dragRow(int x0, int y0, int x1, int y1) {
        drawFrame();
        editorLeftPress(state, x0, y0);
        editorMouseMove(state, x1, y1);
        hierarchyRelease(state, x1, y1);
    }
};

TEST_F(HierarchyTest, RowsFollowTheTreeWithDepth) {
    const int root = add("Root");
    add("Other");
    add("Child", {}, root);
    const int grandchild = add("Grandchild", {}, 2);
    (void)grandchild;
    drawFrame();
    EXPECT_EQ(drawnOrder(), (std::vector<int>{0, 2, 3, 1}));
    ASSERT_EQ(state.hierarchyRows.size(), 4u);
    EXPECT_EQ(state.hierarchyRows[2].depth, 2);
    EXPECT_EQ(state.hierarchyRows[3].textTop, rowTop(3));
}

TEST_F(HierarchyTest, RowBandsAndOutOfRangeParents) {
    add("A");
    add("B", {}, 57);  // a parent outside the list reads as a root
    drawFrame();
    ASSERT_EQ(state.hierarchyRows.size(), 2u);
    EXPECT_EQ(hierarchyRowAt(state, rowTop(0) - 4), 0);  // 4 above the text still hits
    EXPECT_EQ(hierarchyRowAt(state, rowTop(0) - 5), -1);
    EXPECT_EQ(hierarchyRowAt(state, rowTop(0) + 21), 0);
    EXPECT_EQ(hierarchyRowAt(state, rowTop(0) + 22), -1);  // the gap between rows
    EXPECT_EQ(hierarchyRowAt(state, rowTop(1) + 23), -1);  // 23 below the last text top
}

TEST_F(HierarchyTest, PlayModeHidesInactiveSubtrees) {
    const int parent = add("Parent");
    add("Child", {}, parent);
    add("Visible");
    state.objects[size_t(parent)].active = false;
    drawFrame();
    EXPECT_EQ(drawnOrder(), (std::vector<int>{0, 1, 2}));
    state.playMode = true;
    drawFrame();
    EXPECT_EQ(drawnOrder(), (std::vector<int>{2}));
    state.selectedObject = -1;
    editorLeftPress(state, 100, rowTop(0) + 5);
    hierarchyRelease(state, 100, rowTop(0) + 5);
    EXPECT_EQ(state.selectedObject, 2);
}

TEST_F(HierarchyTest, IsAncestorWalksParentsOnly) {
    add("A");
    add("B", {}, 0);
    add("C", {}, 1);
    add("D");
    struct Case {
        int candidate, ancestor;
        bool expected;
    };
    const Case cases[] = {{2, 0, true}, {2, 1, true}, {1, 0, true}, {0, 2, false}, {2, 3, false},
                          {0, 0, false},  // a root has no ancestors, not even itself
                          {2, 2, false}, {-1, 0, false}, {9, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(isAncestor(state, c.candidate, c.ancestor), c.expected) << c.candidate << " " << c.ancestor;

    // A corrupt cycle ends after as many steps as there are objects.
    state.objects[0].parentIndex = 2;
    EXPECT_FALSE(isAncestor(state, 2, 3));
}

TEST_F(HierarchyTest, ClickSelectsOnReleaseAndFiveStepsIsStillAClick) {
    add("A");
    add("B");
    state.selectedObject = 0;
    const int y = rowTop(1) + 5;
    drawFrame();
    editorLeftPress(state, 100, y);
    EXPECT_TRUE(state.hierarchyPressed);
    EXPECT_EQ(state.selectedObject, 0) << "the press alone does not select";
    EXPECT_EQ(state.statusLine, "Hierarchy: pust mys pro vyber, nebo tahni pro presun.");
    EXPECT_TRUE(headlessMouseCaptured());
    editorMouseMove(state, 103, y + 2);  // Manhattan 5
    EXPECT_FALSE(state.hierarchyDragging);
    hierarchyRelease(state, 103, y + 2);
    EXPECT_EQ(state.selectedObject, 1);
    EXPECT_EQ(state.statusLine, "Objekt vybran kliknutim v Hierarchy.");
    EXPECT_FALSE(state.hierarchyPressed);
    EXPECT_FALSE(headlessMouseCaptured());
    EXPECT_TRUE(state.undoStack.empty());
}

TEST_F(HierarchyTest, ReleaseAfterThePressedObjectWentAwaySelectsNothing) {
    add("A");
    add("B");
    add("C");
    state.selectedObject = 0;
    drawFrame();
    editorLeftPress(state, 100, rowTop(2) + 5);
    state.objects.pop_back();  // the scene changed under the press
    state.statusLine = "before";
    hierarchyRelease(state, 100, rowTop(2) + 5);
    EXPECT_EQ(state.selectedObject, 0);
    EXPECT_EQ(state.statusLine, "before");
    EXPECT_FALSE(state.hierarchyPressed);
    EXPECT_FALSE(headlessMouseCaptured());
}

TEST_F(HierarchyTest, SixStepsStartADragThatTheReleaseCanAlsoStart) {
    add("A");
    add("B");
    drawFrame();
    editorLeftPress(state, 100, rowTop(0) + 5);
    state.createMenuOpen = true;  // opened meanwhile: a press would have closed it
    editorMouseMove(state, 103, rowTop(0) + 8);  // Manhattan 6
    EXPECT_TRUE(state.hierarchyDragging);
    EXPECT_FALSE(state.createMenuOpen);
    EXPECT_EQ(state.statusLine, "Tahni v Hierarchy: stred radku udela potomka, horni/spodni okraj meni poradi.");
    hierarchyRelease(state, 103, rowTop(0) + 8);  // onto itself: refused
    EXPECT_EQ(state.objects[0].name, "A");
    EXPECT_TRUE(state.undoStack.empty());

    // With no move in between, the release point itself starts the drag.
    state.selectedObject = 0;
    drawFrame();
    editorLeftPress(state, 100, rowTop(0) + 5);
    hierarchyRelease(state, 100, rowTop(1) + 9);
    EXPECT_EQ(state.objects[0].name, "B");
    EXPECT_EQ(state.objects[1].name, "A");
    EXPECT_EQ(state.objects[1].parentIndex, 0);
}

TEST_F(HierarchyTest, DropOnMiddleMakesChildRightAfterParentKeepingWorldPosition) {
    add("Mover", {1, 2, 3});
    add("Other");
    const int target = add("Target", {10, 0, 0});
    state.objects[size_t(target)].rotation = Vec3{0, 1.5707964f, 0};
    add("Tail");
    dragRow(100, rowTop(0) + 9, 100, rowTop(2) + 9);

    ASSERT_EQ(state.objects.size(), 4u);
    EXPECT_EQ(state.objects[0].name, "Other");
    EXPECT_EQ(state.objects[1].name, "Target");
    EXPECT_EQ(state.objects[2].name, "Mover");
    EXPECT_EQ(state.objects[3].name, "Tail");
    EXPECT_EQ(state.objects[2].parentIndex, 1);
    EXPECT_EQ(state.selectedObject, 2);
    EXPECT_EQ(state.statusLine, "Objekt byl presunut jako potomek v Hierarchy.");
    const Vec3 world = worldPosition(state.objects, 2);
    EXPECT_NEAR(world.x, 1.0f, 1e-4f);
    EXPECT_NEAR(world.y, 2.0f, 1e-4f);
    EXPECT_NEAR(world.z, 3.0f, 1e-4f);
    EXPECT_NE(state.objects[2].position, (Vec3{1, 2, 3})) << "only the local position changes";
    ASSERT_EQ(state.undoLabels.size(), 1u);
    EXPECT_EQ(state.undoLabels[0], "Reorder hierarchy");
    EXPECT_FALSE(state.hierarchyDragging);
    EXPECT_EQ(state.hierarchyDropTarget, -1);

    // Undo brings back the order and the parents.
    undoLast(state);
    EXPECT_EQ(state.objects[0].name, "Mover");
    EXPECT_EQ(state.objects[0].parentIndex, -1);
    EXPECT_EQ(state.objects[0].position, (Vec3{1, 2, 3}));
}

TEST_F(HierarchyTest, EdgeBandsLeftOfNameReorderAsSiblings) {
    struct Case {
        int x, yOffset;
        const char* order;  // names by index after the drop
        bool asChild;
    };
    // Dragging "C" onto row "A" (depth 0, name column ends at x 52).
    const Case cases[] = {
        {30, 0, "CAB", false},   // top band, left of name: before A
        {30, 17, "ACB", false},  // bottom band, left of name: after A
        {80, 0, "ACB", true},    // top band over the name: child of A
        {30, 9, "ACB", true},    // middle band: child whatever x
    };
    for (const Case& c : cases) {
        EditorState fresh;
        fresh.frame = state.frame;
        state = fresh;
        add("A");
        add("B");
        add("C");
        dragRow(100, rowTop(2) + 9, c.x, rowTop(0) + c.yOffset);
        std::string order;
        for (const SceneObject& o : state.objects) order += o.name;
        EXPECT_EQ(order, c.order) << c.x << "," << c.yOffset;
        const int moved = int(order.find('C'));
        EXPECT_EQ(state.objects[size_t(moved)].parentIndex, c.asChild ? 0 : -1) << c.x << "," << c.yOffset;
        EXPECT_EQ(state.statusLine,
                  c.asChild ? "Objekt byl presunut jako potomek v Hierarchy." : "Objekt byl presunut v Hierarchy.");
    }
}

TEST_F(HierarchyTest, ParentOntoItsOwnChildIsRefused) {
    const int parent = add("Parent");
    add("Child", {}, parent);
    add("Grandchild", {}, 1);
    drawFrame();
    editorLeftPress(state, 100, rowTop(0) + 9);
    editorMouseMove(state, 100, rowTop(2) + 9);
    EXPECT_TRUE(state.hierarchyDragging);
    EXPECT_EQ(state.hierarchyDropTarget, -1) << "no target is shown over a descendant";
    hierarchyRelease(state, 100, rowTop(2) + 9);
    EXPECT_EQ(state.objects[0].parentIndex, -1);
    EXPECT_EQ(state.objects[2].parentIndex, 1);
    EXPECT_TRUE(state.undoStack.empty());
    EXPECT_FALSE(state.hierarchyPressed);
    EXPECT_EQ(state.hierarchyPressedObject, -1);
}

TEST_F(HierarchyTest, ReorderRenumbersEveryParent) {
    // A subtree moved to the end: its children follow the new indices.
    add("A");
    add("A1", {}, 0);
    add("B");
    add("B1", {}, 2);
    add("B2", {}, 2);
    ASSERT_TRUE(reorderHierarchy(state, 0, 4, false, true));  // A after B2, as B's sibling
    std::string order;
    for (const SceneObject& o : state.objects) order += o.name + " ";
    EXPECT_EQ(order, "A1 B B1 B2 A ");
    EXPECT_EQ(state.objects[0].parentIndex, 4);  // A1 still under A
    EXPECT_EQ(state.objects[2].parentIndex, 1);
    EXPECT_EQ(state.objects[3].parentIndex, 1);
    EXPECT_EQ(state.objects[4].parentIndex, 1);  // B2's parent is B, so A joins B
    EXPECT_FALSE(reorderHierarchy(state, 1, 2, true, false)) << "B onto its own child";
    EXPECT_FALSE(reorderHierarchy(state, 1, 1, true, false));
    EXPECT_FALSE(reorderHierarchy(state, 7, 1, true, false));
}

TEST_F(HierarchyTest, SelectionAndDropMarksArePainted) {
    add("A");
    add("B");
    state.selectedObject = 1;
    drawFrame();
    const int y = rowTop(1);
    EXPECT_EQ(pixel(11, y), 0xE6AA50u);   // the bar on the left
    EXPECT_EQ(pixel(15, y - 4), 0x62482Eu);
    EXPECT_EQ(pixel(219, y + 21), 0x62482Eu);  // the band ends at hierarchyWidth - 10
    EXPECT_NE(pixel(220, y + 21), 0x62482Eu);

    editorLeftPress(state, 100, rowTop(1) + 9);
    editorMouseMove(state, 100, rowTop(0) + 9);  // as child of A
    drawFrame();
    EXPECT_EQ(pixel(15, rowTop(0) - 4), 0x4C5423u);
    editorMouseMove(state, 30, rowTop(0) + 1);  // before A
    drawFrame();
    EXPECT_EQ(pixel(15, rowTop(0) - 4), 0x5CD2FFu);
    EXPECT_EQ(pixel(15, rowTop(0) - 3), 0x5CD2FFu);
    EXPECT_NE(pixel(13, rowTop(0) - 4), 0x5CD2FFu);  // starts at x0 + 14
}

}  // namespace

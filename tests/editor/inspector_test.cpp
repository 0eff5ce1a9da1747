/*
 * Drives the editor's Inspector panel without user input: each fixture test draws a frame into
 * memory, reads back pixels and click regions, and presses at coordinates taken from them. The
 * checks then look at what a press changed in the shared state: object fields, status line,
 * overlay flags and undo entries. Click regions belong to the last drawn frame, so a test that
 * changes the state has to redraw before it looks up a region. Table-driven tests keep adding
 * objects to one state, which is why later cases select their own object and compare undo depth or
 * the last label. Two tests call the slider drawing and the colour conversion directly.
 */
#include <cmath>
#include <vector>

#include "editor/color_wheel.h"
#include "editor/inline_editors.h"
#include "editor/inspector.h"
#include "editor_fixture.h"
#include "scene/templates.h"

namespace {

namespace ia = inspector_action;

// The basic project at 1360 x 820: the Inspector from x 1040, its content
// from x0 = 1050 to 1350, the bottom panel from y 688.
class InspectorTest : public EditorFixture {
protected:
    // The size has to be set before the first draw, because the absolute coordinates in the tests
    // hold at 1360 x 820. Drawing here means a test can press regions at once.
    void SetUp() override {
        resize(1360, 820);
        resetToTemplate(state, SceneTemplate::Basic);
        clearFrame(state.frame, 0);
        drawFrame();
    }
    // Has no range check: a selectedObject of -1 would turn into a huge index. Tests that set -1
    // or 99 must not call this until a real object is selected again.
    SceneObject& selected() { return state.objects[size_t(state.selectedObject)]; }
    // Keeps drawing order and duplicates, since both are part of what the section tests compare.
    std::vector<int> regionIds() const {
        std::vector<int> ids;
        for (const ClickRegion& r : state.inspectorClickRegions) ids.push_back(r.action);
        return ids;
    }
    // Returns the first match, so with several script bands it finds the topmost one. The pointer
    // leads into the region list of the last frame; look it up again after drawFrame().
    const ClickRegion* regionFor(int action) const {
        for (const ClickRegion& r : state.inspectorClickRegions)
            if (r.action == action) return &r;
        return nullptr;
    }
    // Presses the middle of the region of that action in the last frame.
    void pressRegion(int action) {
        const ClickRegion* r = regionFor(action);
        // A failed ASSERT leaves this helper and not the calling test, so a test can run on after
        // a missing region.
        ASSERT_NE(r, nullptr) << "no region " << action;
        EXPECT_TRUE(inspectorClick(state, (r->rect.left + r->rect.right) / 2, (r->rect.top + r->rect.bottom) / 2));
        // Redraws so that the next lookup sees regions that fit the state after the press.
        drawFrame();
    }
    // Adds an object, lets setUp shape it, selects it and redraws. Since setUp is a plain function
    // pointer, lambdas passed here can't capture; values from a case table are assigned afterwards
    // and need another drawFrame().
    int addKind(const char* name, void (*setUp)(SceneObject&)) {
        const int index = add(name);
        setUp(state.objects[size_t(index)]);
        state.selectedObject = index;
        drawFrame();
        return index;
    }
};

// Both ends are included: range(20, 28) gives nine ids. A first above last gives an empty list.
std::vector<int> range(int first, int last) {
    std::vector<int> ids;
    for (int i = first; i <= last; ++i) ids.push_back(i);
    return ids;
}

std::vector<int> concat(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const std::vector<int>& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST_F(InspectorTest, SelectedBoxOfTheBasicProjectAt1360x820) {
    // The probes below describe this one object, so the test stops here if the template selects
    // another.
    ASSERT_EQ(selected().name, "PlayerCube");
    expectProbes({
        {1300, 86, 0x4C423A, "header first row"},
        {1300, 87, 0x443B36, "header second row"},
        {1345, 118, 0x2D2622, "header fill"},
        {1300, 121, 0x14100D, "header last row"},
        {1068, 103, 0xE09E56, "kind swatch of a mesh object"},
        {1200, 93, 0x4C423A, "name field first row"},
        {1265, 110, 0x1F1A17, "name field fill"},
        {1269, 105, 0x14100D, "name field last column"},
        {1345, 150, 0x2D2622, "Tag line fill"},
        {1050, 140, 0x4C423A, "Tag line first column"},
        {1185, 146, 0x251F1B, "Tag box fill"},
        {1334, 146, 0x251F1B, "Layer box fill"},
        // Value box of the Shape's Mesh row (row 332).
        {1300, 330, 0x4C423A, "value box first row"},
        {1300, 331, 0x443B36, "value box second row"},
        {1330, 348, 0x251F1B, "value box fill"},
        {1300, 351, 0x14100D, "value box last row"},
        {1170, 340, 0x4C423A, "value box first column"},
        {1335, 340, 0x14100D, "value box last column"},
        {1209, 205, 0x14100D, "Position X box last column"},
        // The Add Component button held 114 above the bottom panel, and the
        // first result row below it.
        {1200, 574, 0x564A42, "Add Component first row, search closed"},
        {1330, 595, 0x251F1B, "Add Component fill"},
        {1200, 601, 0x14100D, "Add Component last row"},
        {1300, 606, 0x4E4640, "first result first row"},
        {1330, 620, 0x312B27, "first result fill"},
    });
    // Transform, Shape and Animation bands at their y positions.
    for (int top : {162, 298, 390}) {
        SCOPED_TRACE(top);
        expectProbes({
            {1051, top + 12, 0x86B04C, "band bar"},
            {1250, top + 22, 0x312924, "band fill"},
            {1250, top + 25, 0x161210, "band last row"},
        });
        // The row above the band must differ from its fill, which pins the band's top edge and not
        // just its inside.
        EXPECT_NE(pixel(1250, top - 1), 0x312924u);
    }
    // The flag is set directly instead of by a press. The pixel at (1200, 574), probed above as
    // 0x564A42 with the search closed, must change its colour.
    state.componentSearchOpen = true;
    drawFrame();
    EXPECT_EQ(pixel(1200, 574), 0xE6AA50u) << "open search";
}

TEST_F(InspectorTest, EachKindShowsItsSectionsInOrder) {
    // Nine number boxes, three vectors of three components. An entity has only the first three, 20
    // to 22.
    const std::vector<int> transform = range(20, 28);
    const std::vector<int> results = {50, 41, 11, 12};  // the button and the three empty-search rows
    struct Case {
        const char* name;
        void (*setUp)(SceneObject&);
        std::vector<int> ids;
    } cases[] = {
        {"entity", [](SceneObject& o) { o.isEntity = true, o.meshIndex = -1; }, {1, 20, 21, 22}},
        {"entity with components",
         [](SceneObject& o) { o.isEntity = true, o.hasCollision = o.hasAnimation = true, o.scripts = {"A"}; },
         {1, 20, 21, 22}},
        {"light", [](SceneObject& o) { o.isLight = true, o.meshIndex = -1; }, concat({{1}, transform, results})},
        {"camera", [](SceneObject& o) { o.isCamera = true, o.meshIndex = -1; },
         concat({{1}, transform, {51, 52, 53, 54}, results})},
        {"text", [](SceneObject& o) { o.isText = true, o.meshIndex = -1, o.hasShape = false; },
         concat({{1}, transform, {55, 56, 57}, results})},
        {"shape switched on without a mesh", [](SceneObject& o) { o.meshIndex = -1; },
         concat({{1}, transform, results})},
        {"everything",
         [](SceneObject& o) {
             // Text and camera are combined on one object to fix their order: 55 comes before 51.
             // Folded, the text section adds 55 but not 56 and 57, the camera section adds 51 but
             // not 52 to 54, and the transform ids disappear.
             o.isText = o.isCamera = true;
             o.hasColorScript = o.hasAnimation = o.hasCollision = o.hasGravitation = o.hasRigidbody = true;
             o.hasTexture = true;
             // Two scripts give two bands, hence the id 9 twice in the expected list.
             o.scripts = {"CollectOnTouch", "Custom Script 02"};
             o.scriptCount = 2;
             // Folded, so that everything stays above the bottom panel.
             o.transformExpanded = o.textExpanded = o.cameraExpanded = o.shapeExpanded = false;
             o.colorScriptExpanded = o.animationExpanded = o.collisionExpanded = o.gravitationExpanded = false;
             o.rigidbodyExpanded = o.textureExpanded = false;
         },
         {1, 55, 51, 3, 4, 5, 6, 7, 8, 29, 30, 31, 32, 42, 43, 37, 38, 9, 9, 50, 41, 11, 12}},
        {"everything unfolded in one frame",
         [](SceneObject& o) {
             // The fold flags keep their defaults here, so inner rows such as 36, 15 and 16 join
             // the ids known from the folded case.
             o.hasColorScript = o.hasAnimation = o.hasCollision = o.hasGravitation = o.hasRigidbody = true;
             o.hasTexture = true;
         },
         concat({{1}, transform, {3, 4, 36, 5, 6, 15, 18, 19, 7, 8, 16, 17, 29, 30, 31, 32, 35, 42, 43, 44, 45},
                 {37, 38, 39}, results})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addKind(c.name, c.setUp);
        // Compares whole lists, so a missing, extra or reordered region fails the case.
        EXPECT_EQ(regionIds(), c.ids);
    }
}

TEST_F(InspectorTest, EntityShowsOnlyNameTagCoordinatesAndNote) {
    state.selectedObject = 3;  // EnemyEntity
    // Index 3 depends on the order of objects in the template; the assert stops the test if
    // something else sits there.
    ASSERT_TRUE(selected().isEntity);
    drawFrame();
    expectProbes({
        {1068, 103, 0x76D260, "entity swatch"},
        {1250, 184, 0x312924, "Coordinates band"},
    });
    // Below the 72-pixel section only the note: no band, no button.
    for (int y : {240, 300, 400, 585})
        for (int x : {1060, 1250, 1330}) EXPECT_EQ(pixel(x, y), 0x251F1Cu) << x << "," << y;
    // A press where the Add Component button of other objects lies is taken
    // and does nothing.
    EXPECT_TRUE(inspectorClick(state, 1100, 585));
    // Height 585 lies between rows 574 and 601, where the button is drawn for a mesh object, so a
    // button left active for entities would open the search.
    EXPECT_FALSE(state.componentSearchOpen);
}

TEST_F(InspectorTest, WidePanelStretchesBandsNotValueBoxes) {
    state.inspectorWidth = 400;
    drawFrame();
    // Inspector from 960: bands from 970 across 380 pixels to 1350.
    EXPECT_EQ(pixel(970 + 379, 184), 0x312924u);
    // One pixel further is no longer band, so the width is exactly 380: the panel's 400 less 10 on
    // each side.
    EXPECT_NE(pixel(970 + 380, 184), 0x312924u);
    EXPECT_EQ(pixel(970, 184), 0x86B04Cu);
    const ClickRegion* mesh = regionFor(ia::kShapeMesh);
    ASSERT_NE(mesh, nullptr);
    // The row starts at 298 + 34 = 332 and the region runs from 330 up to 354. The offsets 120 and
    // 286 from the content's left edge are the same as in the narrower panel, where the box covers
    // 1170 to 1335.
    EXPECT_EQ(mesh->rect, (Rect{970 + 120, 298 + 34 - 2, 970 + 286, 298 + 34 + 22}));
    EXPECT_EQ(pixel(970 + 285, 340), 0x14100Du) << "value box keeps its 166 pixels";
    EXPECT_EQ(pixel(970 + 286, 340), 0x251F1Cu);
}

TEST_F(InspectorTest, PressesOutsideAndWithoutSelection) {
    // The return value tells whether the panel took the press. The three points lie one pixel
    // outside its left, top and bottom edges.
    EXPECT_FALSE(inspectorClick(state, 1039, 300)) << "left of the panel";
    EXPECT_FALSE(inspectorClick(state, 1200, 41)) << "top bar";
    EXPECT_FALSE(inspectorClick(state, 1200, 688)) << "bottom panel";
    const std::string status = state.statusLine;
    EXPECT_TRUE(inspectorClick(state, 1345, 300)) << "inside, on no region";
    EXPECT_EQ(state.statusLine, status);
    EXPECT_TRUE(state.undoStack.empty());

    // Without a selection a frame leaves no regions, yet the panel still takes the press, so it
    // doesn't fall through to whatever lies behind.
    state.selectedObject = -1;
    drawFrame();
    EXPECT_TRUE(state.inspectorClickRegions.empty());
    EXPECT_TRUE(inspectorClick(state, 1060, 170));
    EXPECT_EQ(state.statusLine, status);
    // Regions of an earlier frame do not act for a selection that went away.
    state.selectedObject = 2;
    drawFrame();
    // Deliberately no redraw: the regions of object 2 are still listed while the index is out of
    // range. The press therefore depends on the click code checking the selection itself before it
    // uses it.
    state.selectedObject = 99;
    EXPECT_TRUE(inspectorClick(state, 1060, 170));
    EXPECT_EQ(state.statusLine, status);
}

// Each press adds a fixed step, and a sum above the maximum goes back to the minimum. Speed goes
// 3.5, 4.0, then 4.5 is too large and gives 0.5; gravity goes from 17.8 past its limit to 4.0.
TEST_F(InspectorTest, StepsWrapInSinglePrecision) {
    struct Case {
        const char* what;
        int action;
        // A pointer to member lets one loop set and read a different field for each case.
        float SceneObject::*field;
        float start;
        std::vector<float> sequence;
        const char* undoLabel;
        const char* message;
    } cases[] = {
        {"animation speed", ia::kAnimationSpeed, &SceneObject::animationSpeed, 1.0f,
         {1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 0.5f, 1.0f}, "Change animation speed", "Animation speed zmenen."},
        {"gravity strength", ia::kGravityStrength, &SceneObject::gravityStrength, 9.8f,
         {11.8f, 13.8f, 15.8f, 17.8f, 4.0f, 6.0f}, "Change gravity strength", "Gravitation strength zmenena."},
        {"mass", ia::kMass, &SceneObject::mass, 4.0f, {4.5f, 5.0f, 0.5f, 1.0f}, "Change rigidbody mass",
         "Rigidbody mass zmenen."},
        {"drag", ia::kDrag, &SceneObject::drag, 0.05f,
         {0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.45f, 0.0f, 0.05f}, "Change rigidbody drag",
         "Rigidbody drag zmenen."},
        {"not a number starts again", ia::kMass, &SceneObject::mass, std::nanf(""), {0.5f}, "Change rigidbody mass",
         "Rigidbody mass zmenen."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addKind(c.what, [](SceneObject& o) { o.hasAnimation = o.hasGravitation = o.hasRigidbody = true; });
        // A non-zero velocity makes it visible that changing the gravity strength resets it to 0,
        // checked at the end of the case.
        selected().gravityVelocity = 3.0f;
        selected().*c.field = c.start;
        // Emptied for each case so that the labels compared below come from this case's presses
        // alone.
        state.undoLabels.clear();
        state.undoStack.clear();
        state.undoSelections.clear();
        float expected = c.start;
        for (float next : c.sequence) {
            // Running float sums drift from the literals by an ulp or so; the
            // wrap itself must happen exactly where the sums make it (0.45 +
            // 0.05 lies just above 0.5 in single precision).
            pressRegion(c.action);
            EXPECT_NEAR(selected().*c.field, next, 1e-5f) << "after " << expected;
            // Despite its name, this holds the value before the next press and serves only the
            // failure message.
            expected = next;
        }
        EXPECT_EQ(state.statusLine, c.message);
        // Builds one copy of the label per press, eight for the animation speed, so each step must
        // be an undo entry of its own.
        EXPECT_EQ(state.undoLabels, std::vector<std::string>(c.sequence.size(), c.undoLabel));
        if (c.action == ia::kGravityStrength) {
            EXPECT_EQ(selected().gravityVelocity, 0.0f);
        }
    }
}

TEST_F(InspectorTest, ChoicesCycleAndReport) {
    addKind("cycling", [](SceneObject& o) { o.hasAnimation = o.hasTexture = true; });
    // The first press already gives pulse, so a new object starts at the end of the cycle.
    const char* const types[] = {"pulse", "bounce", "rotation"};
    for (const char* name : types) {
        pressRegion(ia::kAnimationType);
        EXPECT_EQ(state.statusLine, std::string("Animation type: ") + name);
    }
    // An unknown stored type shows as rotation and steps on from it.
    for (int unknown : {-4, 3, 7}) {
        // Tries a value below the range, one just past it and one well past it. Each counts as
        // rotation, whose successor is pulse.
        selected().animationType = unknown;
        drawFrame();
        pressRegion(ia::kAnimationType);
        EXPECT_EQ(selected().animationType, kAnimationPulse) << unknown;
    }
    pressRegion(ia::kTextureMode);
    EXPECT_TRUE(selected().textureRepeat);
    EXPECT_EQ(state.statusLine, "Texture mode: Repeat.");
    pressRegion(ia::kTextureMode);
    EXPECT_EQ(state.statusLine, "Texture mode: Stretch.");
    pressRegion(ia::kShapeMesh);
    // The 4 follows from the mesh that the fixture gives a new object, so it changes if that
    // default does.
    EXPECT_EQ(selected().meshIndex, 4);
    EXPECT_EQ(state.undoLabels.back(), "Change shape mesh");
}

// Names and count are separate: removal drops the last name, if there is one, and lowers the count
// by one. With no names and a count of 2, the count becomes 1 and an undo entry is made, but the
// status line stays as it was.
TEST_F(InspectorTest, ScriptRemoveTakesTheLastEntry) {
    struct Case {
        const char* what;
        std::vector<std::string> scripts;
        int scriptCount;
        std::vector<std::string> scriptsAfter;
        int countAfter;
        bool message;
    } cases[] = {
        {"behaviour first", {"CollectOnTouch", "Custom Script 02"}, 2, {"CollectOnTouch"}, 1, true},
        {"one entry", {"PlanePrefabSpawner"}, 1, {}, 0, true},
        {"a count without names", {}, 2, {}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The empty setUp only creates and selects the object. The scripts come from the case
        // table, which a function pointer can't reach, so they are set below and drawn again.
        const int index = addKind(c.what, [](SceneObject&) {});
        state.objects[size_t(index)].scripts = c.scripts;
        state.objects[size_t(index)].scriptCount = c.scriptCount;
        drawFrame();
        // The first band's "[x]", whichever script it shows.
        setStatus(state, "before");
        // The undo stack still holds entries of earlier cases, so the check is for one more than
        // this depth.
        const size_t depth = state.undoStack.size();
        pressRegion(ia::kScriptRemove);
        EXPECT_EQ(selected().scripts, c.scriptsAfter);
        EXPECT_EQ(selected().scriptCount, c.countAfter);
        EXPECT_EQ(state.statusLine, c.message ? "Posledni vlastni Script byl odebran." : "before");
        EXPECT_EQ(state.undoStack.size(), depth + 1);
        EXPECT_EQ(state.undoLabels.back(), "Remove script");
    }
}

TEST_F(InspectorTest, ScriptBandsShowBehaviourRows) {
    addKind("scripts", [](SceneObject& o) {
        o.scripts = {"CollectOnTouch", "PlanePrefabSpawner", "Mine"};
        o.scriptCount = 4;  // one more than the names: shown as Custom Script 04
        o.transformExpanded = o.shapeExpanded = false;
    });
    // Transform 162, Shape 192; bands at 222 (120), 342 (120), 462 (64), 526 (64).
    for (int top : {222, 342, 462, 526}) EXPECT_EQ(pixel(1250, top + 22), 0x312924u) << top;
    // No fifth band follows: the fourth ends at 526 + 64 = 590.
    EXPECT_NE(pixel(1250, 526 + 64 + 22), 0x312924u);
    std::vector<int> removes;
    for (const ClickRegion& r : state.inspectorClickRegions)
        if (r.action == ia::kScriptRemove) removes.push_back(r.rect.top);
    // Each remove region starts 2 pixels below its band's top, one per band, including the band
    // that has a count but no name.
    EXPECT_EQ(removes, (std::vector<int>{224, 344, 464, 528}));
    // The Add Component button follows the last band when that lies low.
    const ClickRegion* button = regionFor(ia::kAddComponent);
    ASSERT_NE(button, nullptr);
    // The button lies at 600 here, below the 574 it has when the sections are short.
    EXPECT_EQ(button->rect.top, 526 + 64 + 10);
}

TEST_F(InspectorTest, WheelStoresTheColourDrawnUnderThePress) {
    struct Case {
        const char* what;
        int action;
        bool large;
        // Offsets from the wheel's centre. The near-rim case (38, -38) is about 53.7 pixels out,
        // just inside the large wheel's radius of 54.
        int dx, dy;
    } cases[] = {
        {"small centre", ia::kColorWheel, false, 0, 0},
        {"small left rim", ia::kColorWheel, false, -22, 0},
        {"small top rim", ia::kColorWheel, false, 0, -22},
        {"small inside", ia::kColorWheel, false, 9, 13},
        {"large inside", ia::kColorWheel, true, -31, 20},
        {"large near rim", ia::kColorWheel, true, 38, -38},
        {"background small", ia::kBackgroundWheel, false, 5, -17},
        {"background large", ia::kBackgroundWheel, true, -50, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Transform and Shape folded, so the large wheels lie above the bottom panel.
        addKind(c.what, [](SceneObject& o) {
            o.isCamera = o.hasColorScript = true;
            o.transformExpanded = o.shapeExpanded = false;
        });
        // Set after addKind() has drawn, so the frame must be redrawn before the wheel's region
        // has the size this case wants.
        selected().colorWheelOpen = selected().backgroundWheelOpen = c.large;
        drawFrame();
        const ClickRegion* wheel = regionFor(c.action);
        ASSERT_NE(wheel, nullptr);
        const int cx = (wheel->rect.left + wheel->rect.right) / 2;
        const int cy = (wheel->rect.top + wheel->rect.bottom) / 2;
        const int x = cx + c.dx, y = cy + c.dy;
        // Read before the press, from the same frame whose regions the press uses. It can be
        // compared directly with the stored colour because pixels and PackedColor share one byte
        // order.
        const uint32_t shown = pixel(x, y);
        ASSERT_TRUE(inspectorClick(state, x, y));
        const PackedColor stored = c.action == ia::kColorWheel ? selected().color : selected().backgroundColor;
        EXPECT_EQ(stored, shown);
        EXPECT_TRUE(c.action == ia::kColorWheel ? selected().colorWheelOpen : selected().backgroundWheelOpen);
        if (c.dx == 0 && c.dy == 0) {
            EXPECT_EQ(stored, 0xFFFFFFu) << "saturation 0 is white";
        }
        // The swatch beside the wheel shows the stored value once redrawn.
        drawFrame();
        // Looked up again because the redraw replaces the region list, and a wheel that was small
        // is now large, so the old pointer and centre no longer hold.
        const ClickRegion* redrawn = regionFor(c.action);
        ASSERT_NE(redrawn, nullptr);
        const int r = (redrawn->rect.right - redrawn->rect.left) / 2;
        EXPECT_EQ(pixel(redrawn->rect.right + 8 + 13, (redrawn->rect.top + redrawn->rect.bottom) / 2 + 4), stored);
        EXPECT_EQ(r, c.action == ia::kColorWheel ? 54 : 52) << "the press opens the large wheel";
    }
}

// The track is 156 pixels long and the value is offset / 156, limited to 0..1: 39 gives 0.25 and
// 167 gives 1. Darkness stores one minus that in the brightness field, so 117 gives 0.25 and -10
// gives 1.
TEST_F(InspectorTest, SlidersReachBothEndsAndInvertDarkness) {
    struct Case {
        int action;
        int offset;  // from the track's start at x0 + 88 = 1138
        float SceneObject::*field;
        float stored;
        const char* label;
    } cases[] = {
        {ia::kMatteSlider, -10, &SceneObject::matte, 0.0f, "Change material roughness"},
        {ia::kMatteSlider, 167, &SceneObject::matte, 1.0f, "Change material roughness"},
        {ia::kMatteSlider, 39, &SceneObject::matte, 0.25f, "Change material roughness"},
        {ia::kGlossSlider, 156, &SceneObject::gloss, 1.0f, "Change material gloss"},
        {ia::kBrightnessSlider, 117, &SceneObject::backgroundBrightness, 0.75f, "Change camera brightness"},
        {ia::kDarknessSlider, 117, &SceneObject::backgroundBrightness, 0.25f, "Change camera darkness"},
        {ia::kDarknessSlider, -10, &SceneObject::backgroundBrightness, 1.0f, "Change camera darkness"},
    };
    for (const Case& c : cases) {
        addKind("sliders", [](SceneObject& o) {
            o.isCamera = o.hasColorScript = true;
            o.transformExpanded = o.shapeExpanded = false;
        });
        SCOPED_TRACE(c.label);
        const ClickRegion* slider = regionFor(c.action);
        ASSERT_NE(slider, nullptr);
        // Offsets of -10 and 167 lie beyond the track but still within the slider's region, which
        // is how a press can reach both end values.
        ASSERT_TRUE(inspectorClick(state, 1138 + c.offset, slider->rect.top + 5));
        EXPECT_FLOAT_EQ(selected().*c.field, c.stored) << c.offset;
        EXPECT_EQ(state.undoLabels.back(), c.label);
    }
}

TEST_F(InspectorTest, SliderDrawsItsClampedValue) {
    clearFrame(state.frame, 0);
    // Called directly with x 100, so the track starts at 100 + 88 = 188. A value of 0.5 puts the
    // knob at 156 / 2 = 78.
    drawSliderRow(state.frame, 100, 100, "", 0.5f);
    EXPECT_EQ(pixel(188 + 70, 108), 0xE6AA50u) << "filled part";
    EXPECT_EQ(pixel(188 + 78 - 4, 102), 0xFCF8F4u) << "knob at 78";
    EXPECT_EQ(pixel(188 + 120, 108), 0x413832u) << "rest of the track";
    clearFrame(state.frame, 0);
    drawSliderRow(state.frame, 100, 100, "", 7.0f);
    EXPECT_EQ(pixel(188 + 150, 108), 0xE6AA50u);
    EXPECT_EQ(pixel(188 + 160, 102), 0xFCF8F4u) << "knob at the end";
    // Cleared between draws so that a probe can't pass on pixels left by the previous slider.
    clearFrame(state.frame, 0);
    // Comparisons with NaN are false, so it can slip through a simple range limit; the row must
    // still draw a knob at the start.
    drawSliderRow(state.frame, 100, 100, "", std::nanf(""));
    EXPECT_EQ(pixel(188 + 1, 108), 0xFCF8F4u) << "NaN drawn as 0";
}

// Hue is a fraction of a turn and wraps both ways. Hue 0.75 lies halfway from blue to magenta, so
// red is 0.5 * 255 = 127.5, cut down to 0x7F. A NaN hue counts as 0, and with value 0 the result
// is black even for an infinite hue.
TEST(HsvToPackedColor, ChannelsAndWrapping) {
    struct Case {
        float h, s, v;
        PackedColor expected;
    } cases[] = {
        {0.0f, 1.0f, 1.0f, 0x0000FF},      // red, in the low byte
        {1.0f / 3.0f, 1.0f, 1.0f, 0x00FF00},
        {2.0f / 3.0f, 1.0f, 1.0f, 0xFF0000},
        {1.0f, 1.0f, 1.0f, 0x0000FF},      // a whole turn
        {-0.25f, 1.0f, 1.0f, 0xFF007F},    // the same as 0.75
        {0.75f, 1.0f, 1.0f, 0xFF007F},
        {0.25f, 0.0f, 1.0f, 0xFFFFFF},
        {0.5f, 1.0f, 0.5f, 0x7F7F00},
        {std::nanf(""), 1.0f, 1.0f, 0x0000FF},
        {INFINITY, 0.0f, 0.0f, 0x000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hsvToPackedColor(c.h, c.s, c.v), c.expected) << c.h << " " << c.s << " " << c.v;
}

TEST_F(InspectorTest, TextObjectEntriesOpenTheOverlays) {
    addKind("label", [](SceneObject& o) { o.isText = true, o.meshIndex = -1, o.hasShape = false, o.text = "Hi"; });
    EXPECT_EQ(pixel(1068, 103), 0xF4EEEBu) << "text swatch";
    pressRegion(ia::kTextValue);
    EXPECT_TRUE(state.renameOpen);
    EXPECT_EQ(state.renameKind, kRenameObjectText);
    EXPECT_EQ(state.renameText, "Hi");
    EXPECT_EQ(state.statusLine, "Napis novy nazev, Enter potvrdi a Esc zrusi.");
    // Closes the overlay so that the size entry below is opened from a state with no other entry
    // open.
    cancelRename(state);
    pressRegion(ia::kTextSize);
    EXPECT_TRUE(state.numberEditOpen);
    EXPECT_EQ(state.numberEditField, kNumberTextSize);
    // Text size is a single number, so no vector component is named; the vector boxes report 0 to
    // 2 here.
    EXPECT_EQ(state.numberEditComponent, -1);
    EXPECT_EQ(state.numberText, "18.00");
    EXPECT_EQ(state.statusLine, "Napis velikost textu, Enter potvrdi a Esc zrusi.");
    EXPECT_TRUE(state.undoStack.empty()) << "opening an entry is not an edit";
}

TEST_F(InspectorTest, VectorBoxesOpenTheirComponent) {
    for (int id = ia::kPositionX; id <= ia::kScaleZ; ++id) {
        SCOPED_TRACE(id);
        pressRegion(id);
        // Needed besides the check in pressRegion(), whose failed assert wouldn't end this test.
        ASSERT_TRUE(state.numberEditOpen);
        // Ids count through position, rotation-like middle group and scale in threes: id 24 gives
        // (24 - 20) / 3 = 1 for the field and 4 % 3 = 1 for the component.
        EXPECT_EQ(state.numberEditField, (id - 20) / 3);
        EXPECT_EQ(state.numberEditComponent, (id - 20) % 3);
        cancelNumber(state);
        drawFrame();
    }
    pressRegion(ia::kPositionX + 1);
    // The entry starts with the object's stored value, written with two decimals.
    EXPECT_EQ(state.numberText, "0.35");
}

TEST_F(InspectorTest, SearchEnterAddsTheFirstResultOrOnlyCloses) {
    state.componentSearchOpen = true;
    state.componentSearchText = "rig";
    inspectorSearchEnter(state);
    EXPECT_TRUE(selected().hasRigidbody);
    EXPECT_FALSE(state.componentSearchOpen);
    // A successful add clears the search text, unlike the two cases below, where it stays.
    EXPECT_TRUE(state.componentSearchText.empty());
    EXPECT_EQ(state.undoLabels, std::vector<std::string>{"Add rigidbody"});

    // Two ways to add nothing: an object is selected but no component matches, or the text matches
    // but nothing is selected. Both close the search, and the undo list keeps the single entry
    // from above.
    for (int selection : {2, -1}) {
        state.selectedObject = selection;
        state.componentSearchOpen = true;
        state.componentSearchText = selection == 2 ? "qqq" : "rig";
        inspectorSearchEnter(state);
        EXPECT_FALSE(state.componentSearchOpen);
        EXPECT_FALSE(state.componentSearchText.empty()) << "the text stays";
        EXPECT_EQ(state.undoLabels.size(), 1u);
    }
}

}  // namespace

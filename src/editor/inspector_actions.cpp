// Inspector presses: the region of the last draw under the press picks the
// action; each edit pushes its undo step before it changes anything.
#include <algorithm>
#include <cmath>

#include "editor/color_wheel.h"
#include "editor/inline_editors.h"
#include "editor/inspector.h"
#include "editor/layout.h"
#include "scene/components.h"
#include "scene/undo.h"

namespace {

namespace ia = inspector_action;

// A component block's fold flag and what the status line says either way.
struct Fold {
    int action;
    // A pointer to member lets one loop in act flip whichever block was pressed; a new foldable
    // block needs a row in kFolds and nothing more in act or isKnownAction.
    bool SceneObject::*flag;
    const char* expanded;
    const char* collapsed;
};
const Fold kFolds[] = {
    {ia::kTransformToggle, &SceneObject::transformExpanded, "Transform rozbalen.", "Transform sbalen."},
    {ia::kShapeToggle, &SceneObject::shapeExpanded, "Shape rozbalen.", "Shape sbalen."},
    {ia::kColorToggle, &SceneObject::colorScriptExpanded, "Color Script rozbalen.", "Color Script sbalen."},
    {ia::kAnimationToggle, &SceneObject::animationExpanded, "Animation rozbalena.", "Animation sbalena."},
    {ia::kCollisionToggle, &SceneObject::collisionExpanded, "Collision rozbalena.", "Collision sbalena."},
    {ia::kGravitationToggle, &SceneObject::gravitationExpanded, "Gravitation rozbalena.", "Gravitation sbalena."},
    {ia::kTextureToggle, &SceneObject::textureExpanded, "Texture rozbalena.", "Texture sbalena."},
    {ia::kRigidbodyToggle, &SceneObject::rigidbodyExpanded, "Rigidbody rozbalen.", "Rigidbody sbalen."},
    {ia::kCameraToggle, &SceneObject::cameraExpanded, "Camera rozbalena.", "Camera sbalena."},
    {ia::kTextToggle, &SceneObject::textExpanded, "Text rozbalen.", "Text sbalen."},
};

// The removals that take no more than their own fields.
struct Removal {
    int action;
    void (*remove)(SceneObject&);
    const char* undoLabel;
    const char* message;
};
// Script removal is not a row here, since it takes off one entry per press and may find none;
// removeLastScriptEntry handles that.
const Removal kRemovals[] = {
    {ia::kShapeRemove, removeShapeComponent, "Remove shape", "Vlastnost Shape byla odebrana."},
    {ia::kColorRemove, removeColorScript, "Remove color", "Color Script byl odebran."},
    {ia::kAnimationRemove, removeAnimationComponent, "Remove animation", "Animation type rotation byla odebrana."},
    {ia::kCollisionRemove, removeCollisionComponent, "Remove collision", "Collision byla odebrana."},
    {ia::kGravitationRemove, removeGravitationComponent, "Remove gravity", "Gravitation byla odebrana."},
    {ia::kTextureRemove, removeTextureComponent, "Remove texture", "Texture byla odebrana."},
    {ia::kRigidbodyRemove, removeRigidbodyComponent, "Remove rigidbody", "Rigidbody byl odebran."},
};

// A value stepped through a fixed range: past the top (or not a number at
// all) it starts again from the bottom.
struct Step {
    int action;
    float SceneObject::*field;
    float by;
    float top;
    float restart;
    const char* undoLabel;
    const char* message;
};
// Gravity strength runs 4, 6, 8 and so on up to 18; the next press makes 20, which is past the
// top, and gives 4. Mass goes from 5 by way of 5.5 back to 0.5.
const Step kSteps[] = {
    {ia::kAnimationSpeed, &SceneObject::animationSpeed, 0.5f, 4.0f, 0.5f, "Change animation speed",
     "Animation speed zmenen."},
    {ia::kGravityStrength, &SceneObject::gravityStrength, 2.0f, 18.0f, 4.0f, "Change gravity strength",
     "Gravitation strength zmenena."},
    {ia::kMass, &SceneObject::mass, 0.5f, 5.0f, 0.5f, "Change rigidbody mass", "Rigidbody mass zmenen."},
    {ia::kDrag, &SceneObject::drag, 0.05f, 0.5f, 0.0f, "Change rigidbody drag", "Rigidbody drag zmenen."},
};

// A slider sets a field to the press's place along the track.
struct Slide {
    int action;
    float SceneObject::*field;
    bool inverted;  // the field takes 1 - value
    const char* undoLabel;
    const char* message;
};
// Brightness and darkness are two ways to set the one field backgroundBrightness: a darkness press
// at 0.25 stores 0.75.
const Slide kSlides[] = {
    {ia::kMatteSlider, &SceneObject::matte, false, "Change material roughness", "Material: nastavena matnost."},
    {ia::kGlossSlider, &SceneObject::gloss, false, "Change material gloss", "Material: nastaven lesk."},
    {ia::kBrightnessSlider, &SceneObject::backgroundBrightness, false, "Change camera brightness",
     "Camera background svetlost nastavena."},
    {ia::kDarknessSlider, &SceneObject::backgroundBrightness, true, "Change camera darkness",
     "Camera background tmavost nastavena."},
};

// A wheel sets a colour from the press's place and opens the large wheel.
struct Wheel {
    int action;
    PackedColor SceneObject::*field;
    bool SceneObject::*largeWheel;
    const char* undoLabel;
    const char* message;
};
const Wheel kWheels[] = {
    {ia::kColorWheel, &SceneObject::color, &SceneObject::colorWheelOpen, "Change color",
     "Color Script: barva nastavena barevnym kruhem."},
    {ia::kBackgroundWheel, &SceneObject::backgroundColor, &SceneObject::backgroundWheelOpen,
     "Change camera background", "Camera background barva nastavena."},
};

// The ids come from the catalog at run time. act tries its tables before the catalog, so a catalog
// id equal to a table id would fold, remove or step instead of adding a component.
bool isComponentCommand(int action) {
    for (const ComponentCatalogRow& row : componentCatalog())
        if (row.commandId == action) return true;
    return false;
}

// Every id some press acts on.
bool isKnownAction(int action) {
    if (isComponentCommand(action)) return true;
    if (action >= ia::kPositionX && action <= ia::kScaleZ) return true;
    for (const Fold& f : kFolds)
        if (f.action == action) return true;
    for (const Removal& r : kRemovals)
        if (r.action == action) return true;
    for (const Step& s : kSteps)
        if (s.action == action) return true;
    for (const Slide& s : kSlides)
        if (s.action == action) return true;
    for (const Wheel& w : kWheels)
        if (w.action == action) return true;
    // These cases mirror the switch at the end of act. An id handled there but left out here is
    // skipped by inspectorClick, and its region does nothing.
    switch (action) {
        case ia::kScriptRemove:
        case ia::kAnimationType:
        case ia::kTextureMode:
        case ia::kShapeMesh:
        case ia::kTextSize:
        case ia::kTextValue:
        case ia::kAddComponent: return true;
        default: return false;
    }
}

// The wheel's centre is the middle of its region, its radius half the width.
PackedColor wheelValue(const Rect& region, int x, int y) {
    // Halved as doubles so that an odd width keeps its half pixel: a region from 10 to 21 has its
    // centre at 15.5.
    const double cx = (region.left + region.right) / 2.0;
    const double cy = (region.top + region.bottom) / 2.0;
    const int r = std::max(region.width() / 2, 1);
    return wheelColorAt(x - cx, y - cy, r);
}

// Takes the last entry off the scripts list and sets scriptCount from what is left: three entries
// become two and the count 2. With an empty list only the count is lowered.
void removeLastScriptEntry(EditorState& state, SceneObject& o) {
    pushUndo(state, "Remove script");
    if (!o.scripts.empty()) {
        o.scripts.pop_back();
        o.scriptCount = int(o.scripts.size());
    } else if (o.scriptCount >= 1) {
        // An object may carry a count without list entries; this branch lets the count go down one
        // press at a time, to 0 at the lowest.
        o.scriptCount -= 1;
    } else {
        return;
    }
    setStatus(state, "Posledni vlastni Script byl odebran.");
}

// Shared by a click on a match and by Enter. The typed text is cleared here, unlike on closing, so
// the next search starts empty.
void addFromSearch(EditorState& state, int commandId) {
    addComponentById(state, state.selectedObject, commandId);
    state.componentSearchText.clear();
    state.componentSearchOpen = false;
}

// pushUndo copies the objects aside and leaves the list itself alone, so the
// reference to the selected object stays good across it.
void act(EditorState& state, int action, const Rect& region, int x, int y) {
    const int index = state.selectedObject;
    // The index is used unchecked: inspectorClick has already turned back if selectedObjectPtr
    // gave null, and any new caller must do the same.
    SceneObject& o = state.objects[size_t(index)];
    for (const Fold& f : kFolds) {
        if (f.action != action) continue;
        o.*f.flag = !(o.*f.flag);
        noteSceneChange(state);  // fold flags are saved with the object
        setStatus(state, o.*f.flag ? f.expanded : f.collapsed);
        return;
    }
    for (const Removal& r : kRemovals) {
        if (r.action != action) continue;
        pushUndo(state, r.undoLabel);
        r.remove(o);
        setStatus(state, r.message);
        return;
    }
    for (const Step& s : kSteps) {
        if (s.action != action) continue;
        pushUndo(state, s.undoLabel);
        float& v = o.*s.field;
        v += s.by;
        // Written as a negated less-or-equal because ordering comparisons with NaN are false: a
        // plain greater-than test would let a NaN through, and later presses would keep it.
        if (!(v <= s.top)) v = s.restart;
        // The stored velocity is zeroed with the change, so nothing built up under the old
        // strength carries over into the new one.
        if (action == ia::kGravityStrength) o.gravityVelocity = 0.0f;
        setStatus(state, s.message);
        return;
    }
    for (const Slide& s : kSlides) {
        if (s.action != action) continue;
        pushUndo(state, s.undoLabel);
        const float v = sliderValueAt(region, x);
        o.*s.field = s.inverted ? 1.0f - v : v;
        setStatus(state, s.message);
        return;
    }
    for (const Wheel& w : kWheels) {
        if (w.action != action) continue;
        pushUndo(state, w.undoLabel);
        o.*w.field = wheelValue(region, x, y);
        o.*w.largeWheel = true;
        // Picking a colour also marks the object as having a Color Script. The background wheel
        // writes backgroundColor and must leave that mark alone.
        if (action == ia::kColorWheel) o.hasColorScript = true;
        setStatus(state, w.message);
        return;
    }
    if (isComponentCommand(action)) {
        addFromSearch(state, action);
        return;
    }
    if (action >= ia::kPositionX && action <= ia::kScaleZ) {
        // The id tells the number editor which of the nine values is meant; no undo step is pushed
        // at this point.
        openNumberEdit(state, action);
        return;
    }
    switch (action) {
        case ia::kScriptRemove:
            removeLastScriptEntry(state, o);
            return;
        case ia::kAnimationType:
            pushUndo(state, "Change animation type");
            // A stored type outside the three shows and behaves as rotation, so
            // it steps on from rotation.
            {
                const bool known = o.animationType >= kAnimationRotation && o.animationType <= kAnimationBounce;
                // The modulo gives 0, 1 or 2; a fourth type would need both this 3 and the
                // kAnimationBounce bound above changed.
                o.animationType = ((known ? o.animationType : kAnimationRotation) + 1) % 3;
            }
            setStatus(state, std::string("Animation type: ") + animationTypeName(o.animationType));
            return;
        case ia::kTextureMode:
            pushUndo(state, "Change texture mode");
            o.textureRepeat = !o.textureRepeat;
            setStatus(state, o.textureRepeat ? "Texture mode: Repeat." : "Texture mode: Stretch.");
            return;
        case ia::kShapeMesh:
            cycleShapeMesh(state, index);
            return;
        case ia::kTextSize:
            openNumberEdit(state, action);
            return;
        case ia::kTextValue:
            openRenameOverlay(state, kRenameObjectText, index, o.text);
            return;
        case ia::kAddComponent:
            // componentSearchText is left alone here: an add has emptied it, while a search that
            // was merely closed still has its earlier typing.
            state.componentSearchOpen = true;
            setStatus(state, "Pis na klavesnici pro hledani komponenty. Enter prida prvni nalezenou.");
            return;
        default:
            return;
    }
}

}  // namespace

bool inspectorClick(EditorState& state, int x, int y) {
    if (state.gameRuntime) return false;  // a built game shows no panels
    int width = 0, height = 0;
    layoutSize(state, width, height);
    // The right end is exclusive: with a width of 1280 and an inspectorWidth of 320 the panel
    // takes x from 960 to 1279.
    if (x < inspectorPanelLeft(state, width) || x >= width) return false;
    if (y < kTopBarHeight || y >= bottomPanelTop(state, height)) return false;
    if (!selectedObjectPtr(state)) return true;
    for (const ClickRegion& region : state.inspectorClickRegions) {
        // A region whose id nothing acts on does not end the search, so a later region under the
        // same point can still take the press.
        if (!region.rect.contains(x, y) || !isKnownAction(region.action)) continue;
        // The rectangle is a reference into the list being walked. Returning at once keeps it to
        // one action per press and never resumes the loop after act may have altered state.
        act(state, region.action, region.rect, x, y);
        return true;
    }
    return true;
}

void inspectorSearchEnter(EditorState& state) {
    const std::vector<ComponentCatalogRow> results = searchComponents(state.componentSearchText);
    // The selection is tested as well as the matches, because addFromSearch passes
    // state.selectedObject on without a check.
    if (selectedObjectPtr(state) && !results.empty()) {
        addFromSearch(state, results.front().commandId);
        return;
    }
    state.componentSearchOpen = false;
}

void inspectorSearchClose(EditorState& state) {
    state.componentSearchOpen = false;
    setStatus(state, "Add Component hledani zavreno.");
}

// Inspector drawing: the object's header, then a foldable block for each of
// its components (always in one order), its scripts and the Add Component
// button. Every rectangle a press can act on is recorded as it is drawn;
// inspector_actions.cpp acts on them.
#include "editor/inspector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/paths.h"
#include "editor/color_wheel.h"
#include "editor/layout.h"
#include "render/draw_helpers.h"
#include "scene/components.h"
#include "scene/mesh_library.h"

namespace {

namespace ia = inspector_action;

constexpr uint32_t kLabel = 0xB2B8BE;
constexpr uint32_t kValue = 0xD6DADE;
constexpr uint32_t kSecondRow = 0x443B36;
constexpr uint32_t kDarkEdge = 0x14100D;
constexpr uint32_t kBoxLight = 0x4C423A;
// The 26 pixel title band plus a gap of 4 before the next block.
constexpr int kCollapsedHeight = 30;

std::string formatNumber(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", double(value));
    return text;
}

void drawValueBox(FrameBuffer& fb, Rect box) {
    fillRect(fb, Rect(box), 0x251F1B);
    drawFrameEdges(fb, box, kBoxLight, kSecondRow, kDarkEdge, kBoxLight, kDarkEdge);
}

// What one draw needs: the frame, the content columns and the region list.
// Everything below the header scrolls: an element scrolled up under the
// header (above clipTop) is neither drawn nor recorded. A measuring pass
// lays everything out unscrolled and draws nothing, to learn how long the
// content is.
struct Panel {
    // drawInspector fills the first four fields by position, so their order is part of that call.
    EditorState& state;
    FrameBuffer& fb;
    int x0;     // the content's left edge, a margin inside the panel
    int right;  // the content's right edge
    int clipTop = kInspectorBodyTop;
    // Not used for clipping: drawBody passes it on to place the Add Component button near the
    // bottom of the panel.
    int clipBottom = 0;   // the bottom panel's top
    int frameBottom = 0;  // script bands stop here, in this pass's coordinates
    bool measuring = false;

    // Tests just the top edge, so an element partly under the header disappears whole instead of
    // being cut. It is false throughout the measuring pass, which therefore records no regions as
    // long as each drawing helper asks here first.
    bool shows(int top) const { return !measuring && top >= clipTop; }
    // A region below the panel is kept: the press handler takes no press
    // outside the panel, and the bottom panel covers what is drawn there.
    void region(Rect rect, int action) { state.inspectorClickRegions.push_back({rect, action}); }

    Rect band(int y) const { return Rect{x0, y, right, y + 26}; }
    // Where a press edits the value shown on the row whose text starts at r.
    Rect valueRegion(int r) const { return Rect{x0 + 120, r - 2, x0 + 286, r + 22}; }

    // A zero id means no press area; the fold mark and the "[x]" are drawn regardless. The two
    // areas sit over those marks, which drawSectionHeader puts 8 and 24 from the band's left edge.
    void header(int y, std::string_view title, bool expanded, int toggle, int remove) {
        if (!shows(y)) return;
        drawSectionHeader(fb, band(y), title, expanded);
        if (toggle) region(Rect{x0 + 4, y + 2, x0 + 22, y + 24}, toggle);
        if (remove) region(Rect{x0 + 24, y + 2, x0 + 48, y + 24}, remove);
    }
    // Without an action the row is read-only: it looks the same but takes no press. The test uses
    // r - 2 because the box starts 2 above the text.
    void value(int r, std::string_view label, std::string_view text, int action = 0) {
        if (!shows(r - 2)) return;
        drawValueRow(fb, x0, r, label, text);
        if (action) region(valueRegion(r), action);
    }
    // Three boxes, 44 wide and 61 apart, starting at x0 + 116, 177 and 238. The ids for X, Y and Z
    // are firstAction and the two after it, so they have to stay consecutive.
    void vector3(int r, std::string_view label, Vec3 v, int firstAction) {
        if (!shows(r - 2)) return;
        drawText(fb, x0 + 10, r, label, kLabel, 14, 400);
        static const char* const kAxes[] = {"X", "Y", "Z"};
        const float axes[] = {v.x, v.y, v.z};
        for (int i = 0; i < 3; ++i) {
            const int step = 61 * i;
            drawText(fb, x0 + 102 + step, r, kAxes[i], 0xBEC4CA, 13, 600);
            const Rect box{x0 + 116 + step, r - 2, x0 + 160 + step, r + 20};
            drawValueBox(fb, box);
            drawText(fb, x0 + 120 + step, r + 1, formatNumber(axes[i]), kValue, 13, 400);
            region(box, firstAction + i);
        }
    }
    void slider(int s, std::string_view label, float v, int action) {
        if (!shows(s)) return;
        drawSliderRow(fb, x0, s, label, v);
        // The 88 is the track's offset in drawSliderRow; both must change together or presses
        // would no longer match the knob.
        region(sliderRegion(x0 + 88, s), action);
    }
    // A colour wheel with its two sliders below, as the Camera and the Color
    // Script blocks show them; returns the block's unfolded height.
    int colorRows(int y, std::string_view label, bool large, int largeRadius, PackedColor color, int wheelAction,
                  int largeSliderTop) {
        // Label and wheel are tested separately, since their tops differ: while scrolling, one can
        // be hidden with the other still drawn.
        if (shows(y + 36)) drawText(fb, x0 + 10, y + 36, label, kLabel, 14, 400);
        const int cx = large ? x0 + 94 : x0 + 150;
        const int cy = large ? y + 86 : y + 56;
        const int r = large ? largeRadius : 22;
        if (shows(cy - r)) {
            drawColorWheel(fb, cx, cy, r, color);
            // The area is the square around the wheel, so its corners, outside the circle, also
            // take a press.
            region(Rect{cx - r, cy - r, cx + r, cy + r}, wheelAction);
        }
        // The offset from y at which the caller puts its first slider; callers return their own
        // block heights. A small wheel spans y + 34 to y + 78 and its sliders start at 88.
        return large ? largeSliderTop : 88;
    }
};

// Like the other row functions, returns the block's height whether or not anything was drawn, so
// the measuring and drawing passes agree. An entity has a position only and its block ends at 72.
int transformRows(Panel& p, const SceneObject& o, int y) {
    p.header(y, o.isEntity ? "Coordinates" : "Transform", o.transformExpanded, ia::kTransformToggle, 0);
    if (!o.transformExpanded) return kCollapsedHeight;
    p.vector3(y + 34, "Position", o.position, ia::kPositionX);
    if (o.isEntity) return 72;
    // The nine ids run Position, Rotation, Scale with three axes each, the same order in which
    // openNumberEdit splits its ids.
    p.vector3(y + 68, "Rotation", o.rotation, ia::kPositionX + 3);
    p.vector3(y + 102, "Scale", o.scale, ia::kPositionX + 6);
    return 136;
}

int textRows(Panel& p, const SceneObject& o, int y) {
    p.header(y, "Text", o.textExpanded, ia::kTextToggle, 0);
    if (!o.textExpanded) return kCollapsedHeight;
    p.value(y + 34, "Text", o.text, ia::kTextValue);
    p.value(y + 62, "Size", formatNumber(o.textSize), ia::kTextSize);
    return 96;
}

int cameraRows(Panel& p, const SceneObject& o, int y) {
    p.header(y, "Camera", o.cameraExpanded, ia::kCameraToggle, 0);
    if (!o.cameraExpanded) return kCollapsedHeight;
    const bool large = o.backgroundWheelOpen;
    // The sliders follow the wheel: at 88 and 116 when it is small, at 150 and 178 when it is
    // large. The heights 150 and 210 returned below leave room for the second one.
    const int s = y + p.colorRows(y, "Background", large, 52, o.backgroundColor, ia::kBackgroundWheel, 150);
    p.slider(s, "Svetlost", o.backgroundBrightness, ia::kBrightnessSlider);
    // Both sliders show the one stored brightness; a brightness of 0.7 is drawn as 0.70 here and
    // 0.30 there.
    p.slider(s + 28, "Tmavost", 1.0f - o.backgroundBrightness, ia::kDarknessSlider);
    return large ? 210 : 150;
}

int shapeRows(Panel& p, const SceneObject& o, int y) {
    p.header(y, "Shape", o.shapeExpanded, ia::kShapeToggle, ia::kShapeRemove);
    if (!o.shapeExpanded) return kCollapsedHeight;
    p.value(y + 34, "Mesh", meshNameOf(p.state, o.meshIndex), ia::kShapeMesh);
    // Derived from whether the object has a Color Script, not from a field of its own, so the row
    // takes no press.
    p.value(y + 62, "Material", o.hasColorScript ? "Color Script" : "Default");
    return 92;
}

int colorScriptRows(Panel& p, const SceneObject& o, int y) {
    p.header(y, "Color Script", o.colorScriptExpanded, ia::kColorToggle, ia::kColorRemove);
    if (!o.colorScriptExpanded) return kCollapsedHeight;
    const bool large = o.colorWheelOpen;
    // With the wheel open the sliders start at 154 rather than the Camera's 150, as this wheel's
    // radius is 54 and reaches down to y + 140.
    const int s = y + p.colorRows(y, "Color", large, 54, o.color, ia::kColorWheel, 154);
    p.slider(s, "Matte", o.matte, ia::kMatteSlider);
    p.slider(s + 28, "Gloss", o.gloss, ia::kGlossSlider);
    return large ? 210 : 144;
}

int animationRows(Panel& p, const SceneObject& o, int y) {
    p.header(y, "Animation", o.animationExpanded, ia::kAnimationToggle, ia::kAnimationRemove);
    if (!o.animationExpanded) return kCollapsedHeight;
    p.value(y + 34, "Type", animationTypeName(o.animationType), ia::kAnimationType);
    p.value(y + 68, "Speed", formatNumber(o.animationSpeed), ia::kAnimationSpeed);
    return 100;
}

int collisionRows(Panel& p, const SceneObject& o, int y) {
    p.header(y, "Collision", o.collisionExpanded, ia::kCollisionToggle, ia::kCollisionRemove);
    if (!o.collisionExpanded) return kCollapsedHeight;
    // Both rows are fixed texts with no action; they do not read the object.
    p.value(y + 34, "Type", "Box");
    p.value(y + 62, "Solid", "true");
    return 92;
}

int gravitationRows(Panel& p, const SceneObject& o, int y) {
    p.header(y, "Gravitation", o.gravitationExpanded, ia::kGravitationToggle, ia::kGravitationRemove);
    if (!o.gravitationExpanded) return kCollapsedHeight;
    p.value(y + 34, "Strength", formatNumber(o.gravityStrength), ia::kGravityStrength);
    // No action is passed, so the velocity is shown but cannot be edited, unlike the strength
    // above it.
    p.value(y + 62, "Velocity", formatNumber(o.gravityVelocity));
    return 92;
}

int rigidbodyRows(Panel& p, const SceneObject& o, int y) {
    p.header(y, "Rigidbody", o.rigidbodyExpanded, ia::kRigidbodyToggle, ia::kRigidbodyRemove);
    if (!o.rigidbodyExpanded) return kCollapsedHeight;
    p.value(y + 34, "Mass", formatNumber(o.mass), ia::kMass);
    p.value(y + 62, "Drag", formatNumber(o.drag), ia::kDrag);
    p.value(y + 90, "Velocity Y", formatNumber(o.velocity.y));
    return 120;
}

std::string textureImageName(const EditorState& state, const SceneObject& o) {
    // A valid index into the loaded textures wins. With an index out of range the stored path
    // still gives a name, and the drop hint appears when there is no path either.
    if (o.textureIndex >= 0 && o.textureIndex < int(state.textures.size()))
        return fileNameOf(state.textures[size_t(o.textureIndex)].sourcePath);
    if (!o.texturePath.empty()) return fileNameOf(o.texturePath);
    return "Drop image here";
}

int textureRows(Panel& p, const SceneObject& o, int y) {
    p.header(y, "Texture", o.textureExpanded, ia::kTextureToggle, ia::kTextureRemove);
    if (!o.textureExpanded) return kCollapsedHeight;
    p.value(y + 34, "Image", textureImageName(p.state, o));
    p.value(y + 62, "Mode", o.textureRepeat ? "Repeat" : "Stretch", ia::kTextureMode);
    return 92;
}

// The component blocks after Transform, in drawing order, each with when the
// object shows it.
struct ComponentRows {
    // Decides from the object alone whether the block appears; a block that is not shown takes no
    // height.
    bool (*shown)(const SceneObject&);
    // Draws the block at the given y and returns its height, which drawBody adds to reach the next
    // block.
    int (*draw)(Panel&, const SceneObject&, int);
};
// The order of this table is the order on screen, in both passes. A new component block needs an
// entry here to be measured and drawn. Shape also needs a mesh index of 0 or more, so hasShape by
// itself does not show it.
const ComponentRows kComponentRows[] = {
    {[](const SceneObject& o) { return o.isText; }, textRows},
    {[](const SceneObject& o) { return o.isCamera; }, cameraRows},
    {[](const SceneObject& o) { return o.hasShape && o.meshIndex >= 0; }, shapeRows},
    {[](const SceneObject& o) { return o.hasColorScript; }, colorScriptRows},
    {[](const SceneObject& o) { return o.hasAnimation; }, animationRows},
    {[](const SceneObject& o) { return o.hasCollision; }, collisionRows},
    {[](const SceneObject& o) { return o.hasGravitation; }, gravitationRows},
    {[](const SceneObject& o) { return o.hasRigidbody; }, rigidbodyRows},
    {[](const SceneObject& o) { return o.hasTexture; }, textureRows},
};

// One band per script; returns the y after the last. Bands below the frame
// are not drawn: nothing there can be seen or pressed.
int scriptBands(Panel& p, const SceneObject& o, int y) {
    // The count and the list of names may differ; the larger one decides. With a count of 3 and
    // one name, the second and third bands read "Custom Script 02" and "Custom Script 03".
    const int n = std::max(o.scriptCount, int(o.scripts.size()));
    for (int i = 0; i < n && y < p.frameBottom; ++i) {
        std::string name;
        if (i < int(o.scripts.size())) {
            name = o.scripts[size_t(i)];
        } else {
            char numbered[32];
            std::snprintf(numbered, sizeof numbered, "Custom Script %02d", i + 1);
            name = numbered;
        }
        // Script bands are always unfolded and have no toggle area, so their heights depend on the
        // name alone: 120 for the two scripts with extra rows, 64 for the rest.
        p.header(y, name, true, 0, ia::kScriptRemove);
        p.value(y + 34, "Enabled", "true");
        if (name == "CollectOnTouch") {
            // A prefab path takes precedence over a target object's name; the drop hint is shown
            // when both are empty.
            const std::string prefab = !o.collectPrefabPath.empty()   ? fileNameOf(o.collectPrefabPath)
                                       : !o.collectTargetName.empty() ? o.collectTargetName
                                                                      : "Drop .prefab from Files";
            p.value(y + 62, "Prefab", prefab);
            p.value(y + 90, "Score", "+1 and hide prefab");
            y += 120;
        } else if (name == "PlanePrefabSpawner") {
            const std::string prefab =
                !o.spawnerPrefabPath.empty() ? fileNameOf(o.spawnerPrefabPath) : "First .prefab in Files";
            p.value(y + 62, "Prefab", prefab);
            p.value(y + 90, "Spawn", "One random object on plane");
            y += 120;
        } else {
            y += 64;
        }
    }
    return y;
}

// Draws the button and the search results; returns the y below the last.
int addComponentButton(Panel& p, int y, int bottomTop) {
    const EditorState& s = p.state;
    // The button stays 114 above the panel's bottom until the content reaches it, then follows 10
    // below the content. With bottomTop at 600, content ending at 300 puts it at 486 and content
    // ending at 550 puts it at 560.
    const int a = std::max(y + 10, bottomTop - 114);
    const std::vector<ComponentCatalogRow> results = searchComponents(s.componentSearchText);
    // Result rows are 28 apart and begin 32 below the button's top, so three results end at a +
    // 116. The search runs in the measuring pass too, because the results add to the scrollable
    // length.
    const int end = a + 32 + 28 * int(results.size());
    if (p.measuring) return end;
    const Rect button{p.x0 + 12, a, p.right - 12, a + 28};
    if (p.shows(a)) {
        drawBevelPanel(p.fb, button, 0x251F1B, s.componentSearchOpen ? 0xE6AA50 : 0x564A42);
        p.region(button, ia::kAddComponent);
        if (s.componentSearchText.empty())
            drawText(p.fb, p.x0 + 22, a + 6, "Add Component...", 0x969EA6, 13, 600);
        else
            drawText(p.fb, p.x0 + 22, a + 6, s.componentSearchText + (s.componentSearchOpen ? "|" : ""), 0xE8EEF4,
                     13, 600);
    }
    for (size_t k = 0; k < results.size(); ++k) {
        const int r = a + 32 + 28 * int(k);
        // Skips the row rather than ending the loop: rows further down may still be below the
        // header.
        if (!p.shows(r)) continue;
        const Rect row{p.x0 + 12, r, p.right - 12, r + 24};
        fillRect(p.fb, Rect(row), 0x312B27);
        drawFrameEdges(p.fb, row, 0x4E4640, kSecondRow, kDarkEdge, 0x4E4640, kDarkEdge);
        drawText(p.fb, p.x0 + 24, r + 5, results[k].name, 0xE1E6EC, 13, 600);
        // A result's command id goes into the same list as the inspector's own actions, and a
        // region holds no more than a rectangle and a number, so the two sets of ids must not
        // overlap.
        p.region(row, results[k].commandId);
    }
    return end;
}

uint32_t kindSwatchColor(const SceneObject& o) {
    // The first match wins, so an object with several of these flags takes the colour of the
    // earliest test.
    if (o.isEntity) return 0x76D260;
    if (o.isText) return 0xF4EEEB;
    if (o.isLight) return 0x56E2FF;
    return 0xE09E56;
}

// Uses fixed heights, so the header does not scroll, and records no press regions. The name box
// comes from inspectorNameFieldRect so that other users of that rectangle get the place that is
// drawn.
void drawHeader(FrameBuffer& fb, const SceneObject& o, int left, int x0, int right) {
    drawBevelPanel(fb, Rect{x0, 86, right, 122}, 0x2D2622, kBoxLight);
    fillRect(fb, Rect{left + 20, 95, left + 36, 111}, kindSwatchColor(o));
    drawBevelPanel(fb, inspectorNameFieldRect(left), 0x1F1A17, kBoxLight);
    drawText(fb, left + 52, 96, o.name, 0xE8E8E8, 14, 600);
    drawText(fb, left + 236, 96, "[ ] Static", kLabel, 13, 400);

    drawBevelPanel(fb, Rect{x0, 124, right, 154}, 0x2D2622, kBoxLight);
    drawText(fb, left + 20, 131, "Tag", kLabel, 13, 400);
    drawBevelPanel(fb, Rect{left + 52, 128, left + 150, 150}, 0x251F1B, kBoxLight);
    drawText(fb, left + 58, 131, o.isEntity ? "Entity" : "Untagged", kValue, 13, 400);
    drawText(fb, left + 164, 131, "Layer", kLabel, 13, 400);
    drawBevelPanel(fb, Rect{left + 206, 128, left + 298, 150}, 0x251F1B, kBoxLight);
    drawText(fb, left + 212, 131, "Default", kValue, 13, 400);
}

}  // namespace

// The 156 wide track is widened by the grab margin on both sides, which makes the ends easy to
// reach; sliderValueAt takes the margin off again.
Rect sliderRegion(int trackLeft, int s) {
    return Rect{trackLeft - kSliderGrabMargin, s + 1, trackLeft + 156 + kSliderGrabMargin, s + 20};
}

float sliderValueAt(const Rect& region, int x) {
    // Turns a press back into 0..1 along the bare track: 78 pixels into the 156 give 0.5. A press
    // in either margin clamps to 0 or 1, and the minimum width of 1 avoids a division by zero.
    const int left = region.left + kSliderGrabMargin;
    const int width = std::max(region.width() - 2 * kSliderGrabMargin, 1);
    return std::clamp(float(x - left) / float(width), 0.0f, 1.0f);
}

Rect inspectorNameFieldRect(int inspectorLeft) { return Rect{inspectorLeft + 46, 93, inspectorLeft + 230, 114}; }

void drawSectionHeader(FrameBuffer& fb, Rect rect, std::string_view title, bool expanded) {
    fillRect(fb, Rect(rect), 0x312924);
    fillRect(fb, Rect{rect.left, rect.top, rect.left + 3, rect.bottom}, 0x86B04C);
    fillRect(fb, Rect{rect.left, rect.bottom - 1, rect.right, rect.bottom}, 0x161210);
    drawText(fb, rect.left + 8, rect.top + 5, expanded ? "v" : ">", 0xC6CFD7, 13, 600);
    drawText(fb, rect.left + 24, rect.top + 5, "[x]", 0xD2E6D2, 13, 600);
    drawText(fb, rect.left + 54, rect.top + 4, title, 0xE0E2E0, 15, 600);
    drawText(fb, rect.right - 48, rect.top + 5, "?", 0xC6CFD7, 13, 600);
    drawText(fb, rect.right - 24, rect.top + 5, ":", 0xC6CFD7, 13, 600);
}

// The box has to stay within Panel::valueRegion, which repeats the 120 and 286 offsets for the
// press area.
void drawValueRow(FrameBuffer& fb, int x, int y, std::string_view label, std::string_view value) {
    drawText(fb, x + 10, y, label, kLabel, 14, 400);
    drawValueBox(fb, Rect{x + 120, y - 2, x + 286, y + 20});
    drawText(fb, x + 128, y + 1, value, kValue, 13, 400);
}

void drawSliderRow(FrameBuffer& fb, int x, int y, std::string_view label, float value) {
    // A NaN fails both comparisons of the clamp; it is drawn as 0.
    const float v = value >= 0.0f ? std::min(value, 1.0f) : 0.0f;
    drawText(fb, x + 10, y, label, kLabel, 14, 400);
    fillRect(fb, Rect{x + 88, y + 6, x + 244, y + 12}, 0x413832);
    // The knob's centre: a value of 0.5 lands at x + 88 + 78, and the knob is drawn from 4 left of
    // it to 5 right. The number beside the track is the clamped value as well.
    const int k = x + 88 + int(std::trunc(156.0f * v));
    fillRect(fb, Rect{x + 88, y + 6, k, y + 12}, 0xE6AA50);
    fillRect(fb, Rect{k - 4, y + 1, k + 5, y + 18}, 0xFCF8F4);
    drawText(fb, x + 252, y, formatNumber(v), kValue, 13, 400);
}

namespace {

// Lays out (or, not measuring, draws) everything below the header from y;
// returns the y below the last element.
int drawBody(Panel& p, const SceneObject& o, int y) {
    // Runs once to measure and once to draw, and has to take the same path both times; otherwise
    // the scroll limit would not fit what is drawn.
    y += transformRows(p, o, y);
    // An entity ends here: it gets no component blocks, no scripts and no Add Component button.
    if (o.isEntity) {
        if (p.shows(y + 12)) drawText(p.fb, p.x0 + 10, y + 12, "Entity ma jen jmeno a souradnice.", 0x9AA4B0, 14, 400);
        return y + 34;
    }
    for (const ComponentRows& rows : kComponentRows)
        if (rows.shown(o)) y += rows.draw(p, o, y);
    y = scriptBands(p, o, y);
    // A short list keeps the button near the panel's bottom; that place does
    // not scroll, so the measure takes the button right below the content.
    return addComponentButton(p, y, p.measuring ? y : p.clipBottom);
}

}  // namespace

void drawInspector(EditorState& state) {
    // Cleared before the selection is checked, so with nothing selected no region of an earlier
    // draw can still be pressed.
    state.inspectorClickRegions.clear();
    SceneObject* selected = selectedObjectPtr(state);
    if (!selected) return;
    const SceneObject& o = *selected;
    // Another object starts at its top.
    if (state.inspectorShownObject != state.selectedObject) {
        // Compares indices, and a draw without a selection returns before this point; selecting
        // the same index again therefore keeps its scroll.
        state.inspectorShownObject = state.selectedObject;
        state.inspectorScroll = 0;
    }
    const int width = state.frame.width;
    const int left = inspectorPanelLeft(state, width);
    const int x0 = left + 10;
    // At least 300 wide, since rows use fixed offsets up to x0 + 286. In a narrower panel the
    // content runs past the right edge instead of squeezing.
    const int contentWidth = std::max(width - left - 20, 300);
    const int bottomTop = bottomPanelTop(state, state.frame.height);
    Panel p{state, state.frame, x0, x0 + contentWidth};
    p.clipBottom = bottomTop;

    // First the length of the content, to keep the scroll within it.
    p.measuring = true;
    // The measuring pass is unscrolled, so the frame's bottom lies lower by the scroll: with a
    // height of 800 and a scroll of 200, a script at 950 will be drawn at 750 and must be counted.
    // The scroll is not clamped yet, hence the guard against a negative value.
    p.frameBottom = state.frame.height + std::max(state.inspectorScroll, 0);
    const int contentEnd = drawBody(p, o, kInspectorBodyTop);
    const int visible = std::max(bottomTop - 4 - kInspectorBodyTop, 0);
    const int content = contentEnd - kInspectorBodyTop;
    // Clamped between the two passes, so when folding or removing a block shortens the content,
    // the drawing below already uses the corrected scroll.
    state.inspectorScroll = std::clamp(state.inspectorScroll, 0, maxScrollOffset(content, visible, 1));

    p.measuring = false;
    p.frameBottom = state.frame.height;
    drawHeader(p.fb, o, left, x0, p.right);
    // The scroll is applied once, through the starting y; everything in the body is placed
    // relative to it, except the button while it keeps to the panel's bottom.
    drawBody(p, o, kInspectorBodyTop - state.inspectorScroll);
    drawScrollIndicator(p.fb, Rect{left, kInspectorBodyTop, width - 2, bottomTop}, state.inspectorScroll,
                        content, visible);
}

// Scene files hold any finite float, and arithmetic on huge ones gives
// infinities and NaNs. Drawing, picking and the gizmo must stay defined
// behaviour for them: every float is checked or clamped before it becomes an
// integer (the sanitizer build traps a conversion that is not).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/frame_composition.h"
#include "editor/viewport_interaction.h"
#include "platform/headless/headless_control.h"
#include "scene/templates.h"

namespace {

constexpr float kHuge = std::numeric_limits<float>::max();

struct HostileField {
    const char* name;
    void (*apply)(SceneObject& object, float value);
};

const HostileField kFields[] = {
    {"position", [](SceneObject& o, float v) { o.position = {v, -v, v}; }},
    {"position x", [](SceneObject& o, float v) { o.position.x = v; }},
    {"rotation", [](SceneObject& o, float v) { o.rotation = {v, v, -v}; }},
    {"scale", [](SceneObject& o, float v) { o.scale = {v, v, v}; }},
    {"scale x", [](SceneObject& o, float v) { o.scale.x = v; }},
    {"text size", [](SceneObject& o, float v) { o.textSize = v; }},
};

const float kValues[] = {kHuge, -kHuge, 1e20f, 3e9f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()};

TEST(HostileValues, HugeAndNonFiniteTransformsDrawAndPickWithoutUndefinedConversions) {
    headlessReset(900, 600, 1.0 / 60.0);
    for (const HostileField& field : kFields) {
        for (float value : kValues) {
            SCOPED_TRACE(std::string(field.name) + " = " + std::to_string(value));
            EditorState state;
            resetToTemplate(state, SceneTemplate::Basic);
            // Every object of the template gets the value: meshes, the camera
            // object, the light, the text.
            for (SceneObject& object : state.objects) field.apply(object, value);
            // A child under a hostile parent inherits it through the matrices.
            SceneObject child = state.objects.front();
            child.parentIndex = 0;
            child.position = {1, 1, 1};
            state.objects.push_back(child);
            for (int selected = 0; selected < int(state.objects.size()); ++selected) {
                state.selectedObject = selected;
                renderFrame(state);
            }
            for (int y = state.viewportRect.top; y < state.viewportRect.bottom; y += 37)
                for (int x = state.viewportRect.left; x < state.viewportRect.right; x += 41) {
                    const int picked = pickObjectAt(state, x, y);
                    EXPECT_GE(picked, -1);
                    EXPECT_LT(picked, int(state.objects.size()));
                }
        }
    }
}

TEST(HostileValues, ACameraFarOutStillDrawsTheFrame) {
    headlessReset(900, 600, 1.0 / 60.0);
    for (float value : kValues) {
        SCOPED_TRACE(value);
        EditorState state;
        resetToTemplate(state, SceneTemplate::Basic);
        state.camera.position = {value, value, -value};
        state.camera.yaw = value;
        state.camera.pitch = value;
        renderFrame(state);
        EXPECT_EQ(state.frame.width, 900);
    }
}

}  // namespace

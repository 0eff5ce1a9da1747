/*
 * Moves, turns or scales the selected object while its keys are held outside Play mode, once per
 * frame. keyboardTransformActive marks one continuous hold: the first frame with a nonzero axis
 * pushes the undo step, and the flag clears when the axes return to zero or no visible object is
 * selected.
 */
#include "play/keyboard_transform.h"

#include <algorithm>

#include "platform/platform.h"
#include "scene/undo.h"

namespace {

// Gives 1, 0 or -1; holding both keys cancels out.
float keyAxis(const EditorState& state, char plus, char minus) {
    return float(state.keyDown[size_t(vk::letter(plus))]) - float(state.keyDown[size_t(vk::letter(minus))]);
}

}  // namespace

void updateKeyboardTransform(EditorState& state, float dt) {
    SceneObject* object = state.playMode ? nullptr : selectedObjectPtr(state);
    if (!object || !objectHasVisual(*object)) {
        state.keyboardTransformActive = false;
        return;
    }
    const Vec3 v{keyAxis(state, 'L', 'J'), keyAxis(state, 'U', 'O'), keyAxis(state, 'I', 'K')};
    if (v == Vec3{0, 0, 0}) {
        state.keyboardTransformActive = false;
        return;
    }
    if (!state.keyboardTransformActive) {
        // Must come before the first step changes the object, so that undo can return to the
        // values before the hold.
        pushUndo(state, "Keyboard transform");
        state.keyboardTransformActive = true;
    }
    const float speed = platformCtrlHeld() ? 2.5f : 1.0f;
    auto step = [&](Vec3& value, float rate) {
        // Scaling by dt makes the rate independent of frame length: moving with Ctrl at dt 0.02
        // adds 2.0 * 2.5 * 0.02 = 0.1.
        const float k = rate * speed * dt;
        value = Vec3{value.x + k * v.x, value.y + k * v.y, value.z + k * v.z};
    };
    switch (state.transformTool) {
        case kToolRotate:
            step(object->rotation, 1.8f);
            setStatus(state, "Rotate tool: upravuji rotaci vybraneho objektu.");
            break;
        case kToolScale:
            step(object->scale, 0.9f);
            // Keeps a long hold from shrinking an axis to zero or turning it negative.
            object->scale = Vec3{std::max(object->scale.x, 0.1f), std::max(object->scale.y, 0.1f),
                                 std::max(object->scale.z, 0.1f)};
            setStatus(state, "Scale tool: upravuji velikost vybraneho objektu.");
            break;
        default:
            step(object->position, 2.0f);
            setStatus(state, "Move tool: upravuji pozici vybraneho objektu.");
            break;
    }
    noteSceneChange(state);  // every frame of the move, not only its undo step
}

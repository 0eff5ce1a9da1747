/*
 * Maps an animation number to its name, with unknown numbers falling to rotation, and tests
 * whether an object shows anything.
 */
#include "core/scene_object.h"

const char* animationTypeName(AnimationType type) {
    switch (type) {
        case kAnimationPulse: return "pulse";
        case kAnimationBounce: return "bounce";
        default: return "rotation";
    }
}

bool objectHasVisual(const SceneObject& object) {
    return object.meshIndex >= 0 || object.isEntity || object.isCamera || object.isLight || object.isText;
}

/*
 * Maps an animation type to its name, with rotation as the fallback.
 */
#include "scene/scene_object.h"

const char* animationTypeName(AnimationType type) {
    switch (type) {
        case kAnimationPulse: return "pulse";
        case kAnimationBounce: return "bounce";
        default: return "rotation";
    }
}

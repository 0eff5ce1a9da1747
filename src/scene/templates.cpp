/*
 * Rebuilds the editor's starting content: mesh library, empty texture list, object list and
 * selection. The objects are assembled in a local list and moved into the state at the end. Their
 * order matters, because the selection is set by position.
 */
#include "scene/templates.h"

#include "scene/mesh_library.h"

namespace {

// Fields not passed keep the SceneObject defaults, so hasShape stays true even for objects given
// mesh index -1.
SceneObject makeObject(const char* name, Vec3 position, Vec3 rotation, Vec3 scale, int meshIndex) {
    SceneObject object;
    object.name = name;
    object.position = position;
    object.rotation = rotation;
    object.scale = scale;
    object.meshIndex = meshIndex;
    return object;
}

}  // namespace

void resetToTemplate(EditorState& state, SceneTemplate which) {
    buildMeshLibrary(state);
    state.textures.clear();

    std::vector<SceneObject> objects;
    // Positions 0 and 1 are the protected editor objects.
    SceneObject camera = makeObject("Game Camera", {0, 2, -7}, {-0.08f, 0, 0}, {1, 1, 1}, -1);
    camera.isCamera = true;
    objects.push_back(camera);
    SceneObject light = makeObject("Directional Light", {0, 4, -2}, {-0.7f, 0.4f, 0}, {1, 1, 1}, -1);
    light.isLight = true;
    objects.push_back(light);

    if (which == SceneTemplate::Basic) {
        SceneObject player = makeObject("PlayerCube", {0, 0.35f, 2}, {0, 0, 0}, {1, 1, 1}, kMeshCube);
        player.hasAnimation = true;
        player.animationType = kAnimationRotation;
        player.animationSpeed = 1.0f;
        objects.push_back(player);
        SceneObject enemy = makeObject("EnemyEntity", {-2.8f, 0.15f, 4.4f}, {0, 0, 0}, {1, 1, 1}, -1);
        enemy.isEntity = true;
        objects.push_back(enemy);
        SceneObject platform = makeObject("Platform", {2.7f, -0.25f, 5.4f}, {0, 0.4f, 0}, {1.4f, 0.35f, 1.4f}, kMeshCube);
        platform.hasCollision = true;
        objects.push_back(platform);
        SceneObject ground = makeObject("Ground", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, kMeshGround);
        ground.hasCollision = true;
        objects.push_back(ground);
    }
    state.objects = std::move(objects);
    // PlayerCube is the third object added, hence index 2; inserting anything before it would
    // shift the selection. The Empty scene holds only indices 0 and 1, so it selects 0.
    state.selectedObject = which == SceneTemplate::Basic ? 2 : 0;
}

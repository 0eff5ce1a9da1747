/*
 * Fills the editor state with a fixed scene, the same on each call, replacing the objects,
 * textures, selection and camera.
 */
#include "scene/sample_scenes.h"

#include "scene/mesh_library.h"

void buildHeavyScene(EditorState& state) {
    buildMeshLibrary(state);
    state.textures.clear();
    state.objects.clear();
    SceneObject ground;
    ground.name = "Ground";
    ground.meshIndex = kMeshGround;
    state.objects.push_back(ground);
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            SceneObject sphere;
            sphere.name = "Sphere";
            sphere.meshIndex = kMeshSphere;
            sphere.position = {(float(i) - 4.5f) * 1.5f, 0.0f, 2.0f + (float(j) - 4.5f) * 1.5f};
            sphere.scale = {0.4f, 0.4f, 0.4f};
            state.objects.push_back(sphere);
        }
    }
    for (int i = 0; i < 10; ++i) {
        for (int r = 0; r < 5; ++r) {
            SceneObject cylinder;
            cylinder.name = "Cylinder";
            cylinder.meshIndex = kMeshCylinder;
            // The added 0.75 is half the sphere spacing, which puts x midway between sphere
            // columns. In z it lands on every second sphere row: r = 0 gives -3.25, the row of j =
            // 1, and r = 4 gives 8.75, that of j = 9.
            cylinder.position = {(float(i) - 4.5f) * 1.5f + 0.75f, -0.45f,
                                 2.0f + (float(2 * r) - 4.0f) * 1.5f + 0.75f};
            cylinder.scale = {0.3f, 0.6f, 0.3f};
            state.objects.push_back(cylinder);
        }
    }
    state.selectedObject = -1;
    state.camera = EditorCamera{};
}

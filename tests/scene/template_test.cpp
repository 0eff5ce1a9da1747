/*
 * Pins what resetToTemplate puts into a state and what it leaves alone. The basic template is
 * checked object by object, because the scene reader falls back to it and other tests count on its
 * six objects and its selection. The empty template is applied to a state that already has a
 * model, textures and a moved camera, to show which of these are dropped.
 */
#include <gtest/gtest.h>

#include "scene/templates.h"

namespace {

TEST(SceneTemplate, BasicHoldsSixObjectsWithPlayerCubeSelected) {
    EditorState state;
    resetToTemplate(state, SceneTemplate::Basic);
    ASSERT_EQ(state.objects.size(), 6u);
    const char* names[] = {"Game Camera", "Directional Light", "PlayerCube", "EnemyEntity", "Platform", "Ground"};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(state.objects[i].name, names[i]);
    EXPECT_EQ(state.selectedObject, 2);
    const SceneObject& cam = state.objects[0];
    EXPECT_TRUE(cam.isCamera);
    EXPECT_EQ(cam.meshIndex, -1);
    EXPECT_EQ(cam.rotation, (Vec3{-0.08f, 0, 0}));
    EXPECT_TRUE(state.objects[1].isLight);
    EXPECT_EQ(state.objects[1].rotation, (Vec3{-0.7f, 0.4f, 0}));
    EXPECT_TRUE(state.objects[2].hasAnimation);
    EXPECT_EQ(state.objects[2].meshIndex, 0);
    EXPECT_TRUE(state.objects[3].isEntity);
    EXPECT_EQ(state.objects[4].scale, (Vec3{1.4f, 0.35f, 1.4f}));
    EXPECT_TRUE(state.objects[4].hasCollision);
    EXPECT_EQ(state.objects[5].meshIndex, 2);
    EXPECT_TRUE(state.objects[5].hasCollision);
    for (const SceneObject& o : state.objects) {
        EXPECT_TRUE(o.hasShape);
        EXPECT_TRUE(o.active);
        EXPECT_EQ(o.parentIndex, -1);
        EXPECT_FALSE(o.hasRigidbody || o.hasGravitation || o.hasTexture || o.hasColorScript || o.isText);
        // The flags are added as 0 or 1, so the sum shows that an object has at most one role.
        EXPECT_LE(int(o.isCamera) + int(o.isLight) + int(o.isEntity), 1);
    }
}

TEST(SceneTemplate, EmptyKeepsTheEditorObjectsAndDropsModelsAndTextures) {
    EditorState state;
    // Eight entries are the seven built-in meshes plus one model. The mesh lists run in parallel,
    // so they are filled to the same length.
    state.meshes.resize(8);
    state.meshNames.assign(8, "m");
    state.meshSources.assign(8, "/p/tree.obj");
    state.textures.resize(2);
    state.statusLine = "unchanged";
    state.camera.yaw = 1.0f;
    resetToTemplate(state, SceneTemplate::Empty);
    ASSERT_EQ(state.objects.size(), 2u);
    EXPECT_EQ(state.objects[0].name, "Game Camera");
    EXPECT_EQ(state.objects[1].name, "Directional Light");
    EXPECT_EQ(state.selectedObject, 0);
    EXPECT_EQ(state.meshes.size(), 7u);
    EXPECT_EQ(state.meshSources.size(), 7u);
    EXPECT_TRUE(state.textures.empty());
    // The status line and the camera belong to the caller and must pass through the reset
    // untouched.
    EXPECT_EQ(state.statusLine, "unchanged");
    EXPECT_EQ(state.camera.yaw, 1.0f);
}

}  // namespace

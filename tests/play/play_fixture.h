// A scene to play in: the built-in mesh library, a project folder of its own
// in a fresh temporary directory (removed afterwards), and helpers to place
// solid boxes, falling bodies and prefab files.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "play/simulation.h"
#include "scene/mesh_library.h"
#include "scene/prefab_file.h"

class PlayFixture : public ::testing::Test {
protected:
    EditorState state;
    std::string root;

    void SetUp() override {
        namespace fs = std::filesystem;
        std::random_device seed;
        root = (fs::temp_directory_path() / ("vizo_play_" + std::to_string(seed()))).string();
        fs::create_directories(root + "/Files");
        state.projectFolder = root;
        state.filesRoot = root + "/Files";
        state.filesFolder = root + "/Files";
        buildMeshLibrary(state);
        state.objects.clear();
        state.playMode = true;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // A cube (+-1 before scaling) or another built-in mesh.
    int add(const std::string& name, Vec3 position, Vec3 scale = {1, 1, 1}, int mesh = kMeshCube) {
        SceneObject object;
        object.name = name;
        object.position = position;
        object.scale = scale;
        object.meshIndex = mesh;
        state.objects.push_back(object);
        return int(state.objects.size()) - 1;
    }
    // A solid object others collide with.
    int addSolid(const std::string& name, Vec3 position, Vec3 scale = {1, 1, 1}, int mesh = kMeshCube) {
        const int i = add(name, position, scale, mesh);
        state.objects[size_t(i)].hasCollision = true;
        return i;
    }
    // The template's Ground: a flat mesh at y = -1.05, collided with as a box
    // from -1.07 to -1.03.
    int addGround() { return addSolid("Ground", {0, 0, 0}, {1, 1, 1}, kMeshGround); }

    SceneObject& at(int index) { return state.objects[size_t(index)]; }

    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) {
            state.time += dt;
            stepSimulation(state, dt);
        }
    }

    // Writes a prefab of the given objects under Files and returns its path.
    std::string writePrefab(const std::string& name, const std::vector<SceneObject>& objects) {
        const std::string path = root + "/Files/" + name;
        EXPECT_TRUE(writePrefabObjects(state, path, objects, root));
        return path;
    }
};

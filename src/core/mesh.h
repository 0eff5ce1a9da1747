// Meshes: per-vertex colours and triangle faces. The library holds the seven
// built-in shapes at fixed indices, then the models loaded while running.
#pragma once

#include <vector>

#include "core/packed_color.h"

struct MeshVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    PackedColor color = 0;
};

struct MeshFace {
    int a = 0, b = 0, c = 0;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<MeshFace> faces;
};

// The built-in shapes, in library order.
enum BuiltinMesh {
    kMeshCube = 0,
    kMeshPyramid = 1,
    kMeshGround = 2,
    kMeshPlane = 3,
    kMeshSphere = 4,
    kMeshCapsule = 5,
    kMeshCylinder = 6,
    kBuiltinMeshCount = 7,
};

// One object of a scene: identity, transform, parent link, kind flags, every
// component's fields and the fold state of its Inspector sections. Objects
// are plain values: the undo history, the clipboard, Play mode, the Prefab
// editor and the files all copy whole records. An object's only identity is
// its position in the objects list.
#pragma once

#include <string>
#include <vector>

#include "core/math_types.h"
#include "core/packed_color.h"

// 0 rotation, 1 pulse, 2 bounce; any other value behaves and shows as rotation.
using AnimationType = int;
constexpr AnimationType kAnimationRotation = 0;
constexpr AnimationType kAnimationPulse = 1;
constexpr AnimationType kAnimationBounce = 2;
const char* animationTypeName(AnimationType type);

constexpr PackedColor kDefaultObjectColor = 0xC4CD4E;
constexpr PackedColor kDefaultBackgroundColor = 0x2D2219;

// Fields in declaration order; the numbers are the order the files rely on.
// Invariants every writer keeps (the file reader restores them):
//  - parentIndex is -1 or another object's index and the links form a forest;
//    readers treat an index outside the list as no parent;
//  - a Text object has meshIndex -1 and hasShape false;
//  - hasRigidbody implies hasCollision;
//  - scriptCount == scripts.size().
struct SceneObject {
    std::string name;                                  // 1
    Vec3 position{0, 0, 0};                            // 2  relative to the parent
    Vec3 rotation{0, 0, 0};                            // 3  radians about x, y, z
    Vec3 scale{1, 1, 1};                               // 4
    int meshIndex = 0;                                 // 5  -1 none
    bool hasAnimation = false;                         // 6
    int parentIndex = -1;                              // 7  -1 root
    bool isEntity = false;                             // 8
    bool isCamera = false;                             // 9
    bool isLight = false;                              // 10
    bool hasShape = true;                              // 11
    bool hasColorScript = false;                       // 12
    bool transformExpanded = true;                     // 13
    bool shapeExpanded = true;                         // 14
    bool colorScriptExpanded = true;                   // 15
    bool animationExpanded = true;                     // 16
    AnimationType animationType = kAnimationRotation;  // 17
    float animationSpeed = 1.0f;                       // 18
    int scriptCount = 0;                               // 19 == scripts.size()
    PackedColor color = kDefaultObjectColor;           // 20
    std::vector<std::string> scripts;                  // 21
    float matte = 0.72f;                               // 22 0 .. 1
    float gloss = 0.18f;                               // 23 0 .. 1
    bool colorWheelOpen = false;                       // 24
    bool hasCollision = false;                         // 25
    bool hasGravitation = false;                       // 26
    bool collisionExpanded = true;                     // 27
    bool gravitationExpanded = true;                   // 28
    float gravityVelocity = 0.0f;                      // 29
    float gravityStrength = 9.8f;                      // 30
    bool hasTexture = false;                           // 31
    bool textureExpanded = true;                       // 32
    bool textureRepeat = false;                        // 33 true Repeat, false Stretch
    int textureIndex = -1;                             // 34 valid for this run only
    std::string texturePath;                           // 35 absolute in memory
    bool hasRigidbody = false;                         // 36 implies hasCollision
    bool rigidbodyExpanded = true;                     // 37
    float mass = 1.0f;                                 // 38 at least 0.1
    float drag = 0.05f;                                // 39 0 .. 5
    Vec3 velocity{0, 0, 0};                            // 40
    bool active = true;                                // 41
    std::string collectTargetName;                     // 42
    std::string collectPrefabPath;                     // 43
    std::string sourcePrefabPath;                      // 44
    std::string spawnerPrefabPath;                     // 45
    bool cameraExpanded = true;                        // 46
    bool backgroundWheelOpen = false;                  // 47
    PackedColor backgroundColor = kDefaultBackgroundColor;  // 48
    float backgroundBrightness = 1.0f;                 // 49 0 .. 1
    bool isText = false;                               // 50
    bool textExpanded = true;                          // 51
    std::string text = "Text";                         // 52 empty draws as "Text"
    float textSize = 18.0f;                            // 53 4 .. 180
};

// An object that can be picked and gets a gizmo: a mesh, or one of the kinds
// drawn as a marker.
bool objectHasVisual(const SceneObject& object);

// EditorState: the one record that holds all state of the running program.
//
// Groups follow one another in a fixed order; each has one owning subsystem
// that defines its rules, and every other part reads and writes its fields
// directly from the program's one thread. Nothing is locked. The last group,
// "beside the record", holds what is rebuilt or recreated every frame (the
// back buffer, the Scene view rectangle, the lists drawing rebuilds) and the
// loaded icons; it is never copied, saved or undone.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/blueprint_node.h"
#include "core/file_entry.h"
#include "core/frame_buffer.h"
#include "core/layout_types.h"
#include "core/math_types.h"
#include "core/mesh.h"
#include "core/scene_object.h"
#include "core/texture.h"

struct RecentProject {
    std::string name;    // shown in the Hub
    std::string folder;  // the project folder
};

enum EditorMode : int { kModeScene = 0, kModeBlueprint = 1, kModePrefab = 2 };

constexpr int kUndoLimit = 64;
constexpr const char* kStartStatus = "Ready. Software renderer bezi bez externich knihoven.";

struct EditorState {
    // 1. Scene-view camera (render/camera)
    EditorCamera camera;
    float cameraFlySpeed = 4.4f;  // units/s of the camera keys; the wheel in mouse look steps it

    // 2. Scene content (scene/, assets/)
    std::vector<SceneObject> objects;       // Hierarchy order; parents by index
    std::vector<Mesh> meshes;               // the mesh library
    std::vector<std::string> meshNames;     // one per mesh
    std::vector<std::string> meshSources;   // model path, empty for built-ins
    std::vector<Texture> textures;          // only grows until a template reset

    // 3. Undo history (scene/undo)
    std::vector<std::vector<SceneObject>> undoStack;  // at most kUndoLimit
    std::vector<int> undoSelections;
    std::vector<std::string> undoLabels;              // the English label of each step
    // Steps taken back by Ctrl+Z, newest last; emptied by any new edit. Undo
    // and redo together hold at most kUndoLimit snapshots.
    std::vector<std::vector<SceneObject>> redoStack;
    std::vector<int> redoSelections;
    std::vector<std::string> redoLabels;

    // 4. Play-mode save (play/)
    std::vector<SceneObject> playSnapshot;

    // 5. Prefab-editor save (blueprint/editor modes)
    std::vector<SceneObject> prefabSavedObjects;
    std::vector<std::vector<SceneObject>> prefabSavedUndoStack;
    std::vector<int> prefabSavedUndoSelections;
    std::vector<std::string> prefabSavedUndoLabels;
    std::vector<std::vector<SceneObject>> prefabSavedRedoStack;
    std::vector<int> prefabSavedRedoSelections;
    std::vector<std::string> prefabSavedRedoLabels;

    // 6. Object clipboard (scene/commands)
    SceneObject clipboardObject;

    // 7. Saved cameras and selections (play/, editor modes)
    EditorCamera playSavedCamera;
    EditorCamera prefabSavedCamera;
    int selectedObject = 0;  // -1 none; every reader checks the range
    int playSavedSelection = 0;
    int prefabSavedSelection = 0;

    // 8. Keyboard (written by input routing; read by camera keys, simulation,
    //    keyboard transform)
    std::array<bool, 256> keyDown{};

    // 9. Interaction flags
    bool mouseLookHeld = false;
    bool mouseLookMoved = false;
    bool gizmoDragging = false;
    bool createMenuOpen = false;
    bool objectMenuOpen = false;
    bool projectMenuOpen = false;
    bool filesCreateMenuOpen = false;
    bool fileItemMenuOpen = false;
    bool hierarchyPressed = false;
    bool hierarchyDragging = false;
    bool filePressed = false;
    bool fileDragging = false;
    bool panelResizing = false;
    bool clipboardFull = false;
    bool keyboardTransformActive = false;
    bool renameOpen = false;
    bool numberEditOpen = false;
    bool componentSearchOpen = false;
    bool gameRuntime = false;
    bool projectHubShown = false;
    bool hubMenuOpen = false;
    bool playSnapshotTaken = false;
    bool blueprintDirty = false;
    bool prefabDirty = false;
    bool blueprintNodeDragging = false;
    bool blueprintPaletteOpen = false;
    bool middlePanHeld = false;  // the middle button is panning the Scene view

    // 10. Mouse and interaction coordinates
    int mouseX = 0, mouseY = 0;
    int gizmoStartMouseX = 0, gizmoStartMouseY = 0;
    int mouseLookStartX = 0, mouseLookStartY = 0;
    int createMenuX = 0, createMenuY = 0;
    int objectMenuX = 0, objectMenuY = 0;
    int objectMenuTarget = -1;
    int filesMenuX = 0, filesMenuY = 0;
    int filesMenuTarget = -1;
    int hubMenuX = 0, hubMenuY = 0;
    int hubMenuTarget = -1;
    int draggedBlueprintNode = -1;
    int blueprintGrabX = 0, blueprintGrabY = 0;
    int blueprintPaletteX = 0, blueprintPaletteY = 0;
    int selectedFileEntry = -1;
    int draggedFileEntry = -1;
    int filePressX = 0, filePressY = 0;
    int resizePressX = 0, resizePressY = 0;
    int resizeStartHierarchyWidth = 230;
    int resizeStartInspectorWidth = 320;
    int resizeStartBottomHeight = 132;
    int panLastX = 0, panLastY = 0;

    // 11. Panel geometry (editor/layout)
    int hierarchyWidth = 230;
    int inspectorWidth = 320;
    int bottomPanelHeight = 132;
    // Wheel scrolling, in pixels from the top of each panel's content; the
    // drawing clamps them to the content it lays out.
    int hierarchyScroll = 0;
    int inspectorScroll = 0;
    int filesScroll = 0;
    int hubScroll = 0;  // in rows of the recent list

    // 12. Overlay and drag targets
    int renameTarget = -1;
    int numberEditTarget = -1;
    int numberEditComponent = 0;
    int numberEditField = 0;
    int renameKind = 0;
    int hierarchyPressedObject = -1;
    int hierarchyPressX = 0, hierarchyPressY = 0;
    int hierarchyDropTarget = -1;
    int hierarchySelectionAtPress = -1;
    bool hierarchyDropAsChild = false;
    bool hierarchyDropAfter = false;
    Vec3 gizmoStartPosition{0, 0, 0};
    Vec3 gizmoStartRotation{0, 0, 0};
    Vec3 gizmoStartScale{0, 0, 0};
    Vec3 gizmoWorldOrigin{0, 0, 0};
    Vec3 gizmoWorldAxis{0, 0, 0};
    float gizmoScreenAxisX = 0.0f, gizmoScreenAxisY = 0.0f;
    int gizmoAxis = 0;  // 0 none, 1 X, 2 Y, 3 Z
    int panelEdge = kEdgeNone;

    // 13. Modes
    bool playMode = false;
    int bottomTab = kTabConsole;
    int transformTool = kToolMove;
    int editorMode = kModeScene;

    // 14. Project lists (project/files, project/recent, blueprint/)
    std::vector<FileEntry> fileEntries;
    std::vector<RecentProject> recentProjects;
    std::vector<BlueprintNode> blueprintNodes;

    // 15. Paths and texts
    std::string projectFolder = "Project";
    std::string filesRoot = "Project/Files";
    std::string filesFolder = "Project/Files";
    std::string currentScenePath = "Project/Files/Scenes/Main.scene";
    std::string blueprintPath;
    std::string blueprintName;
    std::string prefabPath;
    std::string prefabName;
    std::string renameText;
    std::string numberText;
    std::string componentSearchText;
    std::string statusLine = kStartStatus;

    // 16. Simulation and behaviours
    float time = 0.0f;
    float playSavedTime = 0.0f;
    int score = 0;
    uint32_t randomState = 0x9E3779B9u;

    // 17. Unsaved changes and recovery copies (project/unsaved_changes,
    //     project/recovery). The counter moves with every edit of the scene;
    //     the scene is unsaved while it differs from the count at the last
    //     save or open. Times are on the program clock: the sum of the
    //     frames' dt, so a scripted run reaches them frame by frame.
    uint64_t sceneChanges = 0;
    uint64_t savedSceneChanges = 0;
    uint64_t recoveredSceneChanges = 0;  // the count the last recovery copy holds
    double programClock = 0.0;
    double lastChangeClock = 0.0;
    double lastRecoveryClock = 0.0;      // when the last recovery copy was started

    // --- Beside the record -------------------------------------------------
    FrameBuffer frame;
    ViewportRect viewportRect;
    std::vector<HierarchyRow> hierarchyRows;        // rebuilt by drawHierarchy
    int hierarchyShownSelection = -1;                // the selection the last draw scrolled to
    std::vector<ClickRegion> inspectorClickRegions;  // rebuilt by the Inspector draw
    int inspectorShownObject = -1;                   // the object inspectorScroll belongs to
    std::vector<FileTile> fileTiles;                 // rebuilt by the Files view draw
    std::string filesScrolledFolder;                 // the folder filesScroll belongs to
    std::array<Icon, kIconCount> icons;
    bool quitRequested = false;                      // the loop ends after this frame
};

// Records one edit of the scene the user works on: moves the change counter
// and restarts the quiet time before a recovery copy. Play mode (its changes
// are thrown away at its end), the Prefab editor (which keeps its own changed
// flag) and the game runtime record nothing.
void noteSceneChange(EditorState& state);

// Forgets the Prefab editor's prefab and what it set aside of the scene
// (objects, selection, undo and redo steps); the mode itself is the
// caller's to set.
void clearPrefabSetAside(EditorState& state);

// Ends every press and drag of the Hierarchy, the Files view and the gizmo,
// and lets the mouse go if one held it: each holds an index into the object
// or file list, which must not go on into another scene.
void endPressesAndDrags(EditorState& state);

// Replaces the status line with one message.
void setStatus(EditorState& state, std::string text);

// The selected object, or null when the selection is outside the list.
SceneObject* selectedObjectPtr(EditorState& state);
bool isValidObjectIndex(const EditorState& state, int index);

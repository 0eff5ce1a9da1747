// The scene view: background, ground grid, every object by its kind, the
// selection highlights and the gizmo, drawn into state.viewportRect of
// state.frame.
//
// The view is first recorded as a list of operations in drawing order and
// then played back. Preparing the meshes (transform, cull, light, clip, and
// sorting the triangles into the bands they touch) is spread over the render
// threads object by object; playing back is spread by bands of rows, one
// per thread, cut to equal shares of the time the rows took before, each
// band running every operation in order on its own rows as soon as what it
// needs is prepared. Text and icons go through the platform and run on the
// calling thread between the bands' runs. The pixels are those of drawing
// everything in order on one thread, whatever the count of threads.
#pragma once

#include "core/editor_state.h"
#include "render/math3d.h"

struct SceneViewOptions {
    // Only the clear, the background and the meshes: no grid, markers,
    // wireframes, text, outline or gizmo (the benchmark's like-for-like figure).
    bool meshesOnly = false;
    // What lies outside the viewport is painted over afterwards (the editor's
    // panels), so the clear leaves it alone: only the viewport's pixels and
    // depths are cleared. Off, the whole buffer is.
    bool outsideViewportCovered = false;
};

void drawSceneView(EditorState& state, const SceneViewOptions& options = {});
// From now on the view picks its own render thread count, up to maxThreads,
// by the times its frames take (see thread_choice.h); 0 stops that and
// leaves the count where it is.
void chooseSceneViewThreads(int maxThreads);

// The camera's background as a pixel: each byte of backgroundColor times
// backgroundBrightness clamped to [0, 1].
uint32_t cameraBackground(const SceneObject& object);
// The light's direction from the first light object's own rotation, or the
// default sun.
Vec3 sceneLightDirection(const EditorState& state);

// An icon at a projected world point, 28 px with a 78E2FF square when
// selected, else 24; not depth-tested, clipped only to the buffer.
void drawIconMarker(EditorState& state, const Icon& icon, Vec3 worldPosition, const Mat4& viewProjection,
                    bool selected);

// The gizmo of the selected object as drawn: its projected origin and, per
// world axis X, Y, Z (index 0, 1, 2), the projected end of the 1.25 long
// axis. Hit-testing uses the same points.
struct GizmoGeometry {
    bool visible = false;        // a selected object with a visual whose origin projects
    Vec3 origin;                 // world position of the object
    int originX = 0, originY = 0;
    bool axisVisible[3] = {false, false, false};
    int endX[3] = {0, 0, 0}, endY[3] = {0, 0, 0};
};
GizmoGeometry gizmoGeometry(const EditorState& state, const Mat4& viewProjection, const Rect& viewport);
// With the render camera and state.viewportRect.
GizmoGeometry gizmoGeometry(const EditorState& state);
// The colour of gizmo axis 1 (X), 2 (Y) or 3 (Z), brighter while dragged.
uint32_t gizmoAxisColor(int axis, bool dragged);

// A deliberately plain rasterizer written straight from the drawing rules:
// every pixel's weights from the full edge expressions, every face
// transformed on its own, clipping on growable lists, and the scene walked
// object by object on one thread. The optimised renderer must give exactly
// its pixels.
#pragma once

#include "core/editor_state.h"
#include "render/math3d.h"

namespace ref {

struct Target {
    FrameBuffer* frame;
    Rect viewport;
};

void fillFlat(const Target& t, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, uint32_t color);
void fillTextured(const Target& t, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                  const float st[6], const Texture* texture, bool repeat, float brightness, uint32_t tint);
void line2D(const Target& t, int x0, int y0, int x1, int y1, uint32_t color);
void line3D(const Target& t, Vec3 a, Vec3 b, const Mat4& vp, uint32_t color);
void mesh(const Target& t, const Mesh& mesh, const Mat4& world, const Mat4& vp, Vec3 light, Vec3 eye,
          bool selected, uint32_t tint, float matte, float gloss, const Texture* texture, bool repeat);
// The scene view without icons and text (the fixtures have neither).
void sceneView(EditorState& state, bool meshesOnly);

}  // namespace ref

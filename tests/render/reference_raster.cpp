/*
 * Draws an editor scene into state.frame on the CPU, one pixel at a time. sceneView clears colour
 * and depth, then paints the background, the grid, the objects and last the handles of the
 * selected object. Each shape goes through mesh, which drops faces turned from the eye, lights the
 * rest, clips them in clip space and hands screen triangles to fillTextured or fillFlat. Those two
 * fills test and write depth per pixel, while lines neither read nor write it. What a line covers,
 * or is covered by, therefore depends on the order of the calls.
 */
#include "render/reference_raster.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/camera.h"
#include "render/frame_buffer.h"

namespace ref {
namespace {

// A vertex in clip space, before the divide by w, with its texture coordinates and a packed
// 0xRRGGBB colour. mesh fills it by position, so the order of the fields matters.
struct CV {
    float x, y, z, w, s, t;
    uint32_t color;
};

// The viewport is half-open: left and top belong to it, right and bottom do not. The frame is
// tested too, because a viewport reaching past it would make the row-times-width index land in
// another row or outside the buffer.
bool inside(const Target& t, int x, int y) {
    return x >= t.viewport.left && x < t.viewport.right && y >= t.viewport.top && y < t.viewport.bottom &&
           x >= 0 && y >= 0 && x < t.frame->width && y < t.frame->height;
}

uint32_t scaleColor(int r, int g, int b, float brightness) {
    // The limits keep dark faces visible and bound overexposure. Since k is positive, channels
    // need only an upper cap: at k = 1.5, 100 becomes 150 and 200 becomes 300, cut to 255 so it
    // cannot spill into the next channel.
    const float k = std::clamp(brightness, 0.22f, 1.6f);
    const int rr = std::min(int(float(r) * k), 255), gg = std::min(int(float(g) * k), 255),
              bb = std::min(int(float(b) * k), 255);
    return uint32_t(rr << 16 | gg << 8 | bb);
}

// Cuts a convex polygon against one plane after the other, feeding the result of the first into
// the second. A triangle with one corner outside a plane comes back as a quad; fewer than three
// remaining corners give an empty list. The sides of the view are not cut here; the fills limit
// their pixel loops to the viewport instead.
std::vector<CV> clip(std::vector<CV> poly) {
    for (int plane = 0; plane < 2; ++plane) {
        std::vector<CV> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            // Adding size - 1 before the modulo makes corner 0 pair with the last one, which
            // closes the polygon without a negative index.
            const CV& prev = poly[(i + poly.size() - 1) % poly.size()];
            const CV& cur = poly[i];
            // The signed distance is z for the near plane and w - z for the far plane; zero counts
            // as inside.
            const float dp = plane == 0 ? prev.z : prev.w - prev.z;
            const float dc = plane == 0 ? cur.z : cur.w - cur.z;
            if ((dp >= 0) != (dc >= 0)) {
                // Fraction of the way from prev to cur at which the distance reaches zero: dp = -1
                // and dc = 3 give -1 / -4 = 0.25.
                float t = std::fabs(dp - dc) <= 0.000001f ? 0.0f : dp / (dp - dc);
                t = std::clamp(t, 0.0f, 1.0f);
                CV v;
                v.x = prev.x + (cur.x - prev.x) * t;
                v.y = prev.y + (cur.y - prev.y) * t;
                v.z = prev.z + (cur.z - prev.z) * t;
                v.w = prev.w + (cur.w - prev.w) * t;
                v.s = prev.s + (cur.s - prev.s) * t;
                v.t = prev.t + (cur.t - prev.t) * t;
                v.color = 0;
                // Channels are blended one by one, since blending the packed number would carry
                // fractions of one channel into the next.
                for (int shift : {16, 8, 0}) {
                    const float p = float((prev.color >> shift) & 255), q = float((cur.color >> shift) & 255);
                    v.color |= uint32_t(int(p + (q - p) * t) % 256) << shift;
                }
                out.push_back(v);
            }
            // The crossing point goes in before cur, which keeps the corners in their order around
            // the polygon.
            if (dc >= 0) out.push_back(cur);
        }
        if (out.size() < 3) return {};
        poly = out;
    }
    return poly;
}

}  // namespace

void fillFlat(const Target& t, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, uint32_t color) {
    // Twice the signed area. Dividing the edge terms by it makes the weights positive inside for
    // either winding, so both are filled. Near-zero areas are left out before that division.
    const float area = (c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x);
    if (std::fabs(area) < 0.0001f) return;
    const int x0 = std::max(t.viewport.left, int(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(int(std::ceil(std::max({a.x, b.x, c.x}))), t.viewport.right - 1);
    const int y0 = std::max(t.viewport.top, int(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(int(std::ceil(std::max({a.y, b.y, c.y}))), t.viewport.bottom - 1);
    FrameBuffer& fb = *t.frame;
    for (int py = y0; py <= y1; ++py) {
        for (int px = x0; px <= x1; ++px) {
            // Coverage is sampled at the pixel centre. For a (0,0), b (4,0), c (0,4) the area is
            // -16, and pixel (0,0) gets w0 = -12 / -16 = 0.75 and w1 = w2 = 0.125, which add up to
            // 1.
            const float qx = float(px) + 0.5f, qy = float(py) + 0.5f;
            const float w0 = ((qx - b.x) * (c.y - b.y) - (c.x - b.x) * (qy - b.y)) / area;
            const float w1 = ((qx - c.x) * (a.y - c.y) - (a.x - c.x) * (qy - c.y)) / area;
            const float w2 = ((qx - a.x) * (b.y - a.y) - (b.x - a.x) * (qy - a.y)) / area;
            // A weight of exactly zero counts as covered, so a centre lying on an edge shared by
            // two triangles can be hit by both; the strict depth test then keeps the first one if
            // the depths are equal.
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            const float z = w0 * a.depth + w1 * b.depth + w2 * c.depth;
            if (z < 0) continue;
            const size_t i = size_t(py) * size_t(fb.width) + size_t(px);
            if (fb.depth[i] > z) {
                fb.depth[i] = z;
                fb.pixels[i] = color;
            }
        }
    }
}

void fillTextured(const Target& t, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                  const float st[6], const Texture* texture, bool repeat, float brightness, uint32_t tint) {
    const float area = (c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x);
    if (std::fabs(area) < 0.0001f) return;
    const int x0 = std::max(t.viewport.left, int(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(int(std::ceil(std::max({a.x, b.x, c.x}))), t.viewport.right - 1);
    const int y0 = std::max(t.viewport.top, int(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(int(std::ceil(std::max({a.y, b.y, c.y}))), t.viewport.bottom - 1);
    FrameBuffer& fb = *t.frame;
    for (int py = y0; py <= y1; ++py) {
        for (int px = x0; px <= x1; ++px) {
            const float qx = float(px) + 0.5f, qy = float(py) + 0.5f;
            const float w0 = ((qx - b.x) * (c.y - b.y) - (c.x - b.x) * (qy - b.y)) / area;
            const float w1 = ((qx - c.x) * (a.y - c.y) - (a.x - c.x) * (qy - c.y)) / area;
            const float w2 = ((qx - a.x) * (b.y - a.y) - (b.x - a.x) * (qy - a.y)) / area;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            const float z = w0 * a.depth + w1 * b.depth + w2 * c.depth;
            if (z < 0) continue;
            const size_t i = size_t(py) * size_t(fb.width) + size_t(px);
            if (!(fb.depth[i] > z)) continue;
            const float iw = w0 * a.invW + w1 * b.invW + w2 * c.invW;
            // This test comes before the depth write, so a pixel skipped here keeps both its old
            // depth and its old colour.
            if (std::fabs(iw) <= 0.000001f) continue;
            fb.depth[i] = z;
            // Texture coordinates are not linear on the screen, but s/w and 1/w are, so both are
            // interpolated and then divided. Halfway between invW 1, s 0 and invW 0.25, s 1 this
            // gives 0.125 / 0.625 = 0.2 instead of 0.5.
            const float s = (w0 * a.invW * st[0] + w1 * b.invW * st[2] + w2 * c.invW * st[4]) / iw;
            const float tt = (w0 * a.invW * st[1] + w1 * b.invW * st[3] + w2 * c.invW * st[5]) / iw;
            // White stands in when there is no usable texture, so tint and brightness still apply.
            uint32_t texel = 0xFFFFFF;
            if (texture && texture->width > 0 && texture->height > 0 && !texture->pixels.empty()) {
                float su, tv;
                if (repeat) {
                    // Subtracting the floor wraps negative values too: -0.25 becomes 0.75.
                    su = s - std::floor(s);
                    tv = tt - std::floor(tt);
                } else {
                    su = std::clamp(s, 0.0f, 1.0f);
                    tv = std::clamp(tt, 0.0f, 1.0f);
                }
                // Takes a single texel by truncation, without filtering: width 4 and su 0.5 give
                // int(1.5) = 1. Rows are flipped, so tv = 1 reads row 0.
                const int col = std::clamp(int(float(texture->width - 1) * su), 0, texture->width - 1);
                const int row = std::clamp(int((1.0f - tv) * float(texture->height - 1)), 0, texture->height - 1);
                texel = texture->pixels[size_t(row * texture->width + col)] & 0xFFFFFF;
            }
            int r = int(texel >> 16 & 255), g = int(texel >> 8 & 255), bl = int(texel & 255);
            // Zero means no tint, so pure black cannot be used as one. Otherwise each channel
            // becomes the truncated average of texel and tint, before lighting is applied.
            if (tint != 0) {
                r = (r + int(tint >> 16 & 255)) / 2;
                g = (g + int(tint >> 8 & 255)) / 2;
                bl = (bl + int(tint & 255)) / 2;
            }
            fb.pixels[i] = scaleColor(r, g, bl, brightness);
        }
    }
}

// Trims the segment to the viewport plus 64 pixels on each side, then steps along it with an
// integer error term. Trimming bounds the number of steps for ends far off screen; the exact edge
// is left to the per-pixel test.
void line2D(const Target& t, int x0, int y0, int x1, int y1, uint32_t color) {
    const int L = t.viewport.left - 64, R = t.viewport.right + 64, T = t.viewport.top - 64,
              B = t.viewport.bottom + 64;
    auto code = [&](int x, int y) { return (x < L ? 1 : 0) | (x > R ? 2 : 0) | (y < T ? 4 : 0) | (y > B ? 8 : 0); };
    int c0 = code(x0, y0), c1 = code(x1, y1);
    for (;;) {
        if (c0 == 0 && c1 == 0) break;
        // A shared bit means both ends lie beyond the same side, so nothing can be visible.
        if (c0 & c1) return;
        const int c = c0 ? c0 : c1;
        double x, y;
        if (c & 8) {
            if (y1 == y0) return;
            x = x0 + double(x1 - x0) * (B - y0) / double(y1 - y0), y = B;
        } else if (c & 4) {
            if (y1 == y0) return;
            x = x0 + double(x1 - x0) * (T - y0) / double(y1 - y0), y = T;
        } else {
            const int X = (c & 2) ? R : L;
            if (x1 == x0) return;
            y = y0 + double(y1 - y0) * (X - x0) / double(x1 - x0), x = X;
        }
        // c equals c0 only when the first end was picked: if both codes were equal and nonzero,
        // the shared-bit test would already have returned. The moved end gets a new code, as it
        // may still be outside another side.
        if (c == c0) x0 = int(x), y0 = int(y), c0 = code(x0, y0);
        else x1 = int(x), y1 = int(y), c1 = code(x1, y1);
    }
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if (inside(t, x0, y0)) t.frame->pixels[size_t(y0) * size_t(t.frame->width) + size_t(x0)] = color;
        if (x0 == x1 && y0 == y1) break;
        // Both tests use the same e2, so one pass can step in x and y together. From (0,0) to
        // (3,1) the pixels are (0,0), (1,0), (2,1), (3,1).
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

// Ends that both project are drawn as they are; otherwise the segment is cut
// at the near plane z = 0 and the far plane z = w of clip space first.
void line3D(const Target& t, Vec3 a, Vec3 b, const Mat4& vp, uint32_t color) {
    Vec4 p = transformClip(vp, a), q = transformClip(vp, b);
    ScreenVertex sa, sb;
    if (!projectToScreen(p, t.viewport, sa) || !projectToScreen(q, t.viewport, sb)) {
        for (int plane = 0; plane < 2; ++plane) {
            const float dp = plane == 0 ? p.z : p.w - p.z;
            const float dq = plane == 0 ? q.z : q.w - q.z;
            if (dp < 0 && dq < 0) return;
            if (dp >= 0 && dq >= 0) continue;
            float u = 0;
            if (std::fabs(dp - dq) > 0.000001f) u = std::clamp(dp / (dp - dq), 0.0f, 1.0f);
            const Vec4 hit{p.x + (q.x - p.x) * u, p.y + (q.y - p.y) * u, p.z + (q.z - p.z) * u, p.w + (q.w - p.w) * u};
            // Only the outer end moves, and the far-plane pass then works on the segment already
            // shortened at the near plane.
            if (dp < 0) p = hit; else q = hit;
        }
        if (!projectToScreen(p, t.viewport, sa) || !projectToScreen(q, t.viewport, sb)) return;
    }
    line2D(t, int(sa.x), int(sa.y), int(sb.x), int(sb.y), color);
}

void mesh(const Target& t, const Mesh& m, const Mat4& world, const Mat4& vp, Vec3 light, Vec3 eye, bool selected,
          uint32_t tint, float matte, float gloss, const Texture* texture, bool repeat) {
    const Mat4 mvp = mul(vp, world);
    // These projections serve only the selection outline; the filled faces are transformed again
    // below, since they have to be clipped before projection.
    std::vector<ScreenVertex> projected(m.vertices.size());
    std::vector<bool> ok(m.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const Vec3 v{m.vertices[i].x, m.vertices[i].y, m.vertices[i].z};
        ok[i] = projectToScreen(transformClip(mvp, v), t.viewport, projected[i]);
    }
    // Length of one column of the upper 3x3 part of world, used as the object's size along that
    // axis. The lower limit keeps it from reaching zero.
    auto colLen = [&](int c) {
        return std::max(std::sqrt(world.m[c] * world.m[c] + world.m[4 + c] * world.m[4 + c] +
                                  world.m[8 + c] * world.m[8 + c]),
                        0.001f);
    };
    const float sx = colLen(0), sy = colLen(1), sz = colLen(2);
    for (const MeshFace& f : m.faces) {
        const MeshVertex* v[3] = {&m.vertices[size_t(f.a)], &m.vertices[size_t(f.b)], &m.vertices[size_t(f.c)]};
        Vec3 p[3];
        for (int k = 0; k < 3; ++k) p[k] = transformPoint(world, {v[k]->x, v[k]->y, v[k]->z});
        // One normal per face, from world-space edges, so shading is flat and the order of f.a,
        // f.b, f.c decides which side is the front.
        const Vec3 n = normalize(cross(p[1] - p[0], p[2] - p[0]));
        const Vec3 c = normalize(eye - p[0]);
        // Written as a negation so that a NaN from a degenerate face is dropped as well.
        if (!(dot(n, c) > 0)) continue;
        const float d = std::max(dot(n, light), 0.0f);
        const Vec3 h = normalize(light + c);
        // The exponent falls from 80 at matte 0 to 8 at matte 1, which widens the highlight. The
        // constant 0.3 in the sum below is ambient light: matte 0, gloss 0 and d = 1 give 0.92.
        const float highlight = std::pow(std::max(dot(n, h), 0.0f), (1 - matte) * 72 + 8);
        const float I = highlight * gloss * (1.15f - 0.55f * matte) + (0.62f - 0.12f * matte) * d + 0.3f;
        std::vector<CV> poly;
        for (int k = 0; k < 3; ++k) {
            float s, tt;
            // Projects the texture along the dominant axis of the normal; y wins ties, then x. The
            // normal is in world space but the coordinates come from local positions, so rotating
            // an object can change the plane chosen.
            if (std::fabs(n.y) >= std::fabs(n.x) && std::fabs(n.y) >= std::fabs(n.z)) {
                s = v[k]->x, tt = v[k]->z;
                // With repeat, tiling follows object size: at scale 4, local positions -1 to 1
                // become -2 to 2, which is four tiles. Without it, -1 to 1 is mapped once onto 0
                // to 1.
                if (repeat) s *= sx * 0.5f, tt *= sz * 0.5f;
            } else if (std::fabs(n.x) < std::fabs(n.z)) {
                s = v[k]->x, tt = v[k]->y;
                if (repeat) s *= sx * 0.5f, tt *= sy * 0.5f;
            } else {
                s = v[k]->z, tt = v[k]->y;
                if (repeat) s *= sz * 0.5f, tt *= sy * 0.5f;
            }
            if (!repeat) s = s * 0.5f + 0.5f, tt = tt * 0.5f + 0.5f;
            const Vec4 q = transformClip(mvp, {v[k]->x, v[k]->y, v[k]->z});
            poly.push_back({q.x, q.y, q.z, q.w, s, tt, v[k]->color});
        }
        poly = clip(poly);
        // Splits the clipped polygon into a fan around corner 0. Writing k + 1 < size keeps an
        // empty polygon out without an unsigned underflow.
        for (size_t k = 1; k + 1 < poly.size(); ++k) {
            ScreenVertex s0, s1, s2;
            const CV* cs[3] = {&poly[0], &poly[k], &poly[k + 1]};
            if (!projectToScreen({cs[0]->x, cs[0]->y, cs[0]->z, cs[0]->w}, t.viewport, s0) ||
                !projectToScreen({cs[1]->x, cs[1]->y, cs[1]->z, cs[1]->w}, t.viewport, s1) ||
                !projectToScreen({cs[2]->x, cs[2]->y, cs[2]->z, cs[2]->w}, t.viewport, s2))
                continue;
            if (texture) {
                const float st[6] = {cs[0]->s, cs[0]->t, cs[1]->s, cs[1]->t, cs[2]->s, cs[2]->t};
                fillTextured(t, s0, s1, s2, st, texture, repeat, I, tint);
            } else {
                // One colour serves the whole triangle. Corner 0 can be a crossing point made by
                // clip, in which case its colour is a blend.
                const uint32_t col = poly[0].color;
                int r = int(col >> 16 & 255), g = int(col >> 8 & 255), b = int(col & 255);
                if (tint != 0) {
                    r = (r + int(tint >> 16 & 255)) / 2;
                    g = (g + int(tint >> 8 & 255)) / 2;
                    b = (b + int(tint & 255)) / 2;
                }
                fillFlat(t, s0, s1, s2, scaleColor(r, g, b, I));
            }
        }
    }
    if (selected) {
        for (const MeshFace& f : m.faces) {
            const int idx[3] = {f.a, f.b, f.c};
            for (int k = 0; k < 3; ++k) {
                const size_t i0 = size_t(idx[k]), i1 = size_t(idx[(k + 1) % 3]);
                // An edge is left out whole if either end failed to project; it is not cut at the
                // near plane as line3D would do.
                if (ok[i0] && ok[i1])
                    line2D(t, int(projected[i0].x), int(projected[i0].y), int(projected[i1].x), int(projected[i1].y),
                           0x56D6FF);
            }
        }
    }
}

void sceneView(EditorState& state, bool meshesOnly) {
    FrameBuffer& fb = state.frame;
    const Target t{&fb, state.viewportRect};
    std::fill(fb.pixels.begin(), fb.pixels.end(), 0x221B16u);
    // Depth starts at 1, and the fills need a strictly smaller value, so a surface exactly on the
    // far plane stays invisible.
    std::fill(fb.depth.begin(), fb.depth.end(), 1.0f);
    int bg = -1;
    const bool play = state.playMode || state.gameRuntime;
    // The background comes from the first active camera in play, else from the selected camera,
    // else from the first camera in the list, active or not. Each later step runs only while bg is
    // still negative.
    if (play)
        for (size_t i = 0; i < state.objects.size() && bg < 0; ++i)
            if (state.objects[i].isCamera && state.objects[i].active) bg = int(i);
    if (bg < 0 && state.selectedObject >= 0 && state.selectedObject < int(state.objects.size()) &&
        state.objects[size_t(state.selectedObject)].isCamera)
        bg = state.selectedObject;
    for (size_t i = 0; i < state.objects.size() && bg < 0; ++i)
        if (state.objects[i].isCamera) bg = int(i);
    uint32_t bgColor = 0x2D2219;
    if (bg >= 0) {
        const SceneObject& o = state.objects[size_t(bg)];
        const float f = std::clamp(o.backgroundBrightness, 0.0f, 1.0f);
        bgColor = 0;
        for (int shift : {16, 8, 0})
            bgColor |= uint32_t(std::clamp(float((o.backgroundColor >> shift) & 255) * f, 0.0f, 255.0f)) << shift;
    }
    for (int y = std::max(0, t.viewport.top); y < std::min(fb.height, t.viewport.bottom); ++y)
        for (int x = std::max(0, t.viewport.left); x < std::min(fb.width, t.viewport.right); ++x)
            fb.pixels[size_t(y) * size_t(fb.width) + size_t(x)] = bgColor;

    const EditorCamera cam = renderCamera(state);
    const Mat4 vp = mul(projectionMatrix(t.viewport), viewMatrix(cam));
    // Default direction towards the light, already of unit length: 0.45² + 0.85² + 0.28² = 1.0034.
    // The first light in the list replaces it.
    Vec3 L{-0.45f / std::sqrt(1.0034f), 0.85f / std::sqrt(1.0034f), -0.28f / std::sqrt(1.0034f)};
    for (const SceneObject& o : state.objects) {
        if (!o.isLight) continue;
        const float rx = o.rotation.x, ry = o.rotation.y;
        L = normalize({std::sin(ry) * std::cos(rx), std::cos(rx), std::cos(ry) * std::cos(rx)});
        break;
    }
    // The grid goes in before the objects, so meshes paint over it. Play mode alone keeps it;
    // gameRuntime and meshesOnly remove it.
    if (!state.gameRuntime && !meshesOnly) {
        for (int i = -9; i <= 9; ++i) {
            const uint32_t col = i == 0 ? 0x7A875D : 0x5B5E46;
            line3D(t, {float(i), -1.02f, -9}, {float(i), -1.02f, 11}, vp, col);
            line3D(t, {-9, -1.01f, float(i)}, {9, -1.01f, float(i)}, vp, col);
        }
    }
    const bool overlays = !play;
    // A horizontal vector perpendicular to f; a result of nearly no length is replaced by the x
    // axis.
    auto right = [](Vec3 f) {
        Vec3 r = normalize({f.z, 0, -f.x});
        return dot(r, r) <= 0.0001f ? Vec3{1, 0, 0} : r;
    };
    for (size_t k = 0; k < state.objects.size(); ++k) {
        const SceneObject& o = state.objects[k];
        if (!o.active) continue;
        if (play && (o.isEntity || o.isCamera || o.isLight)) continue;
        if (meshesOnly && (o.isEntity || o.isCamera || o.isLight || o.isText)) continue;
        const Vec3 p = worldPosition(state.objects, int(k));
        if (o.isEntity) continue;  // icons only; none are loaded here
        if (o.isCamera) {
            const Vec3 f = forwardVector(o.rotation.y, o.rotation.x), r = right(f), u = normalize(cross(f, r));
            const Vec3 c = p + f * 2.4f;
            const Vec3 q[4] = {c + r * 0.8f + u * 0.55f, c - r * 0.8f + u * 0.55f, c - r * 0.8f - u * 0.55f,
                               c + r * 0.8f - u * 0.55f};
            line3D(t, p, c, vp, 0xECDA4D);
            for (int i = 0; i < 4; ++i) line3D(t, p, q[i], vp, 0xECDA4D);
            for (int i = 0; i < 4; ++i) line3D(t, q[i], q[(i + 1) % 4], vp, 0xECDA4D);
        } else if (o.isLight) {
            const float rx = o.rotation.x, ry = o.rotation.y;
            // Same formula as for L above, so the arrow shows the direction used for shading. The
            // two have to change together.
            const Vec3 d = normalize({std::sin(ry) * std::cos(rx), std::cos(rx), std::cos(ry) * std::cos(rx)});
            const Vec3 tip = p + d * 3.0f, r = right(d), u = normalize(cross(d, r)), back = tip - d * 0.42f;
            line3D(t, p, tip, vp, 0x56E2FF);
            line3D(t, tip, back + r * 0.28f, vp, 0x56E2FF);
            line3D(t, tip, back - r * 0.28f, vp, 0x56E2FF);
            line3D(t, tip, back + u * 0.28f, vp, 0x56E2FF);
            line3D(t, tip, back - u * 0.28f, vp, 0x56E2FF);
        } else if (o.isText) {
            continue;
        } else if (o.hasShape && o.meshIndex >= 0 && o.meshIndex < int(state.meshes.size())) {
            // An index out of range gives a null texture, which sends mesh down the flat path with
            // its vertex colours.
            const Texture* tex = o.hasTexture && o.textureIndex >= 0 && o.textureIndex < int(state.textures.size())
                                     ? &state.textures[size_t(o.textureIndex)]
                                     : nullptr;
            mesh(t, state.meshes[size_t(o.meshIndex)], worldMatrix(state.objects, int(k)), vp, L, cam.position,
                 overlays && !meshesOnly && int(k) == state.selectedObject, o.hasColorScript ? o.color : 0, o.matte,
                 o.gloss, tex, o.textureRepeat);
        }
    }
    if (!overlays || meshesOnly) return;
    const int sel = state.selectedObject;
    if (sel < 0 || sel >= int(state.objects.size())) return;
    const SceneObject& o = state.objects[size_t(sel)];
    if (!(o.meshIndex >= 0 || o.isEntity || o.isCamera || o.isLight || o.isText)) return;
    const Vec3 origin = worldPosition(state.objects, sel);
    ScreenVertex so;
    // Every handle starts at the origin, so if that does not project, no handles are drawn at all;
    // a single axis end that fails only loses its own axis.
    if (!projectToScreen(transformClip(vp, origin), t.viewport, so)) return;
    const int ox = int(so.x), oy = int(so.y);
    const uint32_t normal[3] = {0x4A4BEB, 0x76D25F, 0xF59152}, dragged[3] = {0x808AFF, 0x7EECA0, 0xFFB47E};
    for (int a = 0; a < 3; ++a) {
        // The nested conditional selects a component of end itself, so += changes that copy: a = 1
        // raises end.y by 1.25. The axes are those of the world, not of the object.
        Vec3 end = origin;
        (a == 0 ? end.x : a == 1 ? end.y : end.z) += 1.25f;
        ScreenVertex se;
        if (!projectToScreen(transformClip(vp, end), t.viewport, se)) continue;
        // gizmoAxis counts from 1, so a value outside 1 to 3 highlights none.
        const uint32_t col = state.gizmoAxis == a + 1 ? dragged[a] : normal[a];
        const int ex = int(se.x), ey = int(se.y);
        line2D(t, ox, oy, ex, ey, col);
        fillRect(fb, Rect{ex - 4, ey - 4, ex + 5, ey + 5}, col);
    }
    // Drawn last so that it covers the inner ends of the three axis lines.
    fillRect(fb, Rect{ox - 5, oy - 5, ox + 6, oy + 6}, 0x78E2FF);
}

}  // namespace ref

// The triangle rasterizer: meshes lit per face by one directional light and
// the camera's highlight, planar texture coordinates, clipping against the
// near and far planes, flat or perspective-correct textured fills with a
// strict depth test, and the 2D and 3D line primitives.
//
// Every function writes only inside target.bounds. For a whole scene view
// the bounds are the ViewportRect (cut to the buffer); the parallel scene
// renderer hands each worker a band of rows instead. The per-pixel rules
// never depend on the bounds (only which pixels get visited does), so a frame
// drawn in bands equals the frame drawn in one piece, bit for bit.
#pragma once

#include <vector>

#include "core/mesh.h"
#include "core/texture.h"
#include "render/frame_buffer.h"
#include "render/math3d.h"

struct RasterTarget {
    FrameBuffer* frame = nullptr;
    Rect viewport;  // fixes the line clip; 3D drawing never leaves it
    Rect bounds;    // the pixels this target may write: viewport, buffer, band
};
// bounds = viewport cut to the buffer.
RasterTarget makeRasterTarget(FrameBuffer& frame, const Rect& viewport);
// The same target limited to rows [top, bottom).
RasterTarget rasterBand(const RasterTarget& target, int top, int bottom);

struct ClipVertex {
    float x = 0, y = 0, z = 0, w = 0;  // clip space
    float s = 0, t = 0;                // texture coordinates
    PackedColor color = 0;
};
constexpr int kMaxClipVertices = 8;  // a triangle cut by two planes has at most 5

// Sutherland-Hodgman against the near (z >= 0) and far (w - z >= 0) planes.
// Writes the convex polygon to out and returns its size: 0, or at least 3.
int clipTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, ClipVertex out[kMaxClipVertices]);

// Both windings fill (culling is drawMesh's); |area| < 0.0001 draws nothing.
// A pixel is written when its centre has no negative barycentric weight, its
// depth is not negative and is strictly nearer than the stored one.
void fillTriangleFlat(const RasterTarget& target, const ScreenVertex& a, const ScreenVertex& b,
                      const ScreenVertex& c, uint32_t color);
// The flat fill uses eight-wide vectors where the processor has AVX2, four-
// wide ones elsewhere; both give the same pixels. False keeps it to four
// wide everywhere, so that tests can hold either against the rule.
void allowEightWideFill(bool allowed);
// st holds (s, t) of a, b and c. A missing or empty texture samples white.
// The tint (0 for none) averages each channel; brightness is clamped to
// [0.22, 1.6].
void fillTriangleTextured(const RasterTarget& target, const ScreenVertex& a, const ScreenVertex& b,
                          const ScreenVertex& c, const float st[6], const Texture* texture, bool repeat,
                          float brightness, PackedColor tint);

// Cohen-Sutherland against the viewport grown by 64 pixels, then Bresenham;
// only pixels inside the bounds are written. No depth.
void drawLine2D(const RasterTarget& target, int x0, int y0, int x1, int y1, uint32_t color);

// The Bresenham walk of one line: the pixel about to be plotted (x, y) with
// its error term, toward the last pixel (x1, y1). y never turns back, so the
// pixels of any band of rows are one unbroken stretch of the walk.
struct LineWalk {
    int x = 0, y = 0, err = 0;
    int x1 = 0, y1 = 0;
    int dx = 0, dy = 0, sx = 0, sy = 0;  // dy <= 0
};
// The walk drawLine2D takes after its clip; false when the line lies wholly
// outside the grown viewport.
bool beginLine2D(const Rect& viewport, int x0, int y0, int x1, int y1, LineWalk& walk);
// One step along the walk; false (and walk unchanged) at the last pixel.
inline bool stepLine2D(LineWalk& walk) {
    if (walk.x == walk.x1 && walk.y == walk.y1) return false;
    const int e2 = 2 * walk.err;
    if (e2 >= walk.dy) walk.err += walk.dy, walk.x += walk.sx;
    if (e2 <= walk.dx) walk.err += walk.dx, walk.y += walk.sy;
    return true;
}
// Plots the walk from its pixel on, writing only pixels inside the bounds and
// stopping once the line has left the bounds' rows. Starting from where the
// walk enters a band of rows gives exactly that band's pixels of the whole line.
void drawLineWalk(const RasterTarget& target, LineWalk walk, uint32_t color);
// The window end points of the 3D segment a-b, truncated toward zero. When
// both ends project they are used as they are. Otherwise the segment is cut
// in clip space at the near plane (z = 0) and the far plane (z = w), as
// triangles are, so a line running behind the camera keeps its visible part;
// false when nothing of it lies between the planes.
bool projectLine3D(Vec3 a, Vec3 b, const Mat4& viewProjection, const Rect& viewport, int& x0, int& y0, int& x1,
                   int& y1);
// drawLine2D between the ends projectLine3D gives; nothing when it fails.
void drawLine3D(const RasterTarget& target, Vec3 a, Vec3 b, const Mat4& viewProjection, uint32_t color);

struct MeshMaterial {
    PackedColor tint = 0;  // 0: no tint
    float matte = 0.72f;
    float gloss = 0.18f;
    const Texture* texture = nullptr;  // null: flat colour from the vertices
    bool repeat = false;
    bool selected = false;  // outline every face's edges in 56D6FF, over everything
};

struct MeshLighting {
    Mat4 viewProjection;
    Vec3 light;  // unit vector towards the light
    Vec3 eye;    // camera position
};

// One mesh reduced to what the fill needs: the triangles in drawing order
// and the outline segments. Preparing reads nothing but its inputs, so many
// meshes may be prepared at once; filling is what touches pixels.
// One cache line each: the fills of every band read them.
struct alignas(64) ScreenTriangle {
    // Left unset (the vertices' own zeros included, hence the union):
    // prepareMesh writes every field of each triangle it adds, a whole line
    // at once, and zeroing it first would cost a store of its own.
    ScreenTriangle() {}
    union {
        ScreenVertex v[3];
    };
    float brightness;
    uint32_t color;  // the flat path's final colour
    int top, bottom;  // floor of the lowest y and ceil of the highest: the rows it can touch
};
struct TriangleTexCoords {
    float st[6];  // (s, t) of v[0], v[1] and v[2]
};
struct OutlineSegment {
    int x0, y0, x1, y1;
};
// The rows a triangle can touch, as in its ScreenTriangle.
struct TriangleRows {
    int top, bottom;
};
struct PreparedMesh {
    std::vector<ScreenTriangle> triangles;
    // The same rows again, one per triangle, small and cached for the
    // binning: the triangles themselves are written around the cache.
    std::vector<TriangleRows> rows;
    std::vector<TriangleTexCoords> texCoords;  // one per triangle when textured, else none
    std::vector<OutlineSegment> outline;
    const Texture* texture = nullptr;
    bool repeat = false;
    PackedColor tint = 0;
    // After binPreparedMesh: the triangles that can touch band b are
    // bandTriangles[bandStart[b] .. bandStart[b + 1]), in drawing order.
    std::vector<uint32_t> bandStart;
    std::vector<uint32_t> bandTriangles;
};

// The rows of a frame cut into bands for the render threads: band b covers
// rows [top[b], top[b + 1]), the first starting at row 0 and the last ending
// at the frame's height, and bandOf[y] is the band of row y.
struct RowBands {
    std::vector<int> top;
    std::vector<int> bandOf;
    int count() const { return int(top.size()) - 1; }
};
// count bands sharing the rows [first, last) as evenly as integers allow;
// rows above first go to the first band and rows from last on to the last.
void makeRowBands(RowBands& bands, int height, int first, int last, int count);
// The same, with the boundaries inside [first, last) placed so that each
// band holds an equal share of work (one value per row of the frame).
void makeRowBandsByWork(RowBands& bands, int height, int first, int last, int count, const std::vector<float>& work);

void prepareMesh(const Mesh& mesh, const Mat4& world, const MeshLighting& lighting, const MeshMaterial& material,
                 const Rect& viewport, PreparedMesh& out);
// Lists every triangle under each band its rows [top, bottom] (from rows)
// touch, so a band's fill reads only those; a triangle wholly above or below
// the frame is listed nowhere (it could not write a pixel).
void binPreparedMesh(PreparedMesh& prepared, const RowBands& bands);
// Fills a prepared mesh on a target within band's rows, reading only the
// triangles binned there: over all the bands, the pixels of drawMesh.
void fillPreparedMeshBand(const RasterTarget& target, const PreparedMesh& prepared, int band);
// Prepares and fills a mesh in one pass, each triangle filled as soon as it
// is made, the outline over all of them.
void drawMesh(const RasterTarget& target, const Mesh& mesh, const Mat4& world, const MeshLighting& lighting,
              const MeshMaterial& material);

// The brightness of a face with unit normal n seen along unit c.
float faceBrightness(Vec3 n, Vec3 light, Vec3 toEye, float matte, float gloss);

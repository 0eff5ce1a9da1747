// Mesh preparation: one mesh's vertices transformed and projected, its faces
// culled and lit, and its triangles (clipped against the near and far
// planes where they cross them) handed to the fills in drawing order, four
// faces or vertices at a time where the processor allows, with the floats
// of the per-face rule.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include "render/raster_shared.h"
#include "render/rasterizer.h"

namespace {

// normalize() of math3d, with the three quotients taken in one SSE division:
// the same IEEE quotients, the same length and threshold, so the same floats.
inline Vec3 unitVector(Vec3 v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(len > 0.00001f)) return {0.0f, 0.0f, 0.0f};
#if defined(__SSE2__)
    alignas(16) float q[4];
    _mm_store_ps(q, _mm_div_ps(_mm_setr_ps(v.x, v.y, v.z, 1.0f), _mm_set1_ps(len)));
    return {q[0], q[1], q[2]};
#else
    return {v.x / len, v.y / len, v.z / len};
#endif
}

}  // namespace

float faceBrightness(Vec3 n, Vec3 light, Vec3 toEye, float matte, float gloss) {
    const float d = std::max(dot(n, light), 0.0f);
    const Vec3 h = unitVector(light + toEye);
    const float highlight = std::pow(std::max(dot(n, h), 0.0f), (1.0f - matte) * 72.0f + 8.0f);
    return highlight * gloss * (1.15f - 0.55f * matte) + (0.62f - 0.12f * matte) * d + 0.3f;
}

namespace {

// Per-vertex work of one mesh draw, done once instead of once per face: the
// same expressions as the per-face rule, so the same floats.
struct VertexCache {
    std::vector<Vec3> world;
    std::vector<Vec4> clip;
    std::vector<ScreenVertex> screen;
    std::vector<unsigned char> projected;
};

thread_local VertexCache tlsCache;

// A face that passed the view test, with what the later passes need.
struct FrontFace {
    size_t face;
    Vec3 n, toEye;
    float brightness;
};
thread_local std::vector<FrontFace> tlsFront;

uint32_t flatColor(PackedColor color, PackedColor tint, float brightness) {
    uint32_t r = (color >> 16) & 255, g = (color >> 8) & 255, b = color & 255;
    if (tint != 0) {
        r = (r + ((tint >> 16) & 255)) / 2;
        g = (g + ((tint >> 8) & 255)) / 2;
        b = (b + (tint & 255)) / 2;
    }
    return shade(r, g, b, brightness);
}

#if defined(__SSE2__)
// Four lanes of Vec3, for the per-face passes. Every lane evaluates the
// scalar expressions in their order (SSE arithmetic, square root and
// division are IEEE single precision like scalar float), so each lane's
// results are the scalar ones.
struct Vec3x4 {
    __m128 x, y, z;
};

inline Vec3x4 operator-(const Vec3x4& a, const Vec3x4& b) {
    return {_mm_sub_ps(a.x, b.x), _mm_sub_ps(a.y, b.y), _mm_sub_ps(a.z, b.z)};
}
inline Vec3x4 operator+(const Vec3x4& a, const Vec3x4& b) {
    return {_mm_add_ps(a.x, b.x), _mm_add_ps(a.y, b.y), _mm_add_ps(a.z, b.z)};
}
inline Vec3x4 broadcast(Vec3 v) { return {_mm_set1_ps(v.x), _mm_set1_ps(v.y), _mm_set1_ps(v.z)}; }
inline __m128 dot(const Vec3x4& a, const Vec3x4& b) {
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(a.x, b.x), _mm_mul_ps(a.y, b.y)), _mm_mul_ps(a.z, b.z));
}
inline Vec3x4 cross(const Vec3x4& a, const Vec3x4& b) {
    return {_mm_sub_ps(_mm_mul_ps(a.y, b.z), _mm_mul_ps(a.z, b.y)), _mm_sub_ps(_mm_mul_ps(a.z, b.x), _mm_mul_ps(a.x, b.z)),
            _mm_sub_ps(_mm_mul_ps(a.x, b.y), _mm_mul_ps(a.y, b.x))};
}
// unitVector lane by lane: zero where the length is not above 0.00001.
inline Vec3x4 unitVector(const Vec3x4& v) {
    const __m128 len = _mm_sqrt_ps(dot(v, v));
    const __m128 ok = _mm_cmpgt_ps(len, _mm_set1_ps(0.00001f));
    return {_mm_and_ps(ok, _mm_div_ps(v.x, len)), _mm_and_ps(ok, _mm_div_ps(v.y, len)),
            _mm_and_ps(ok, _mm_div_ps(v.z, len))};
}
// One corner of faces 0, stride, 2 stride and 3 stride.
inline Vec3x4 gatherCorners(const Vec3* points, const MeshFace* faces, int MeshFace::*corner, int stride) {
    const Vec3& p0 = points[faces[0].*corner];
    const Vec3& p1 = points[faces[stride].*corner];
    const Vec3& p2 = points[faces[2 * stride].*corner];
    const Vec3& p3 = points[faces[3 * stride].*corner];
    return {_mm_setr_ps(p0.x, p1.x, p2.x, p3.x), _mm_setr_ps(p0.y, p1.y, p2.y, p3.y),
            _mm_setr_ps(p0.z, p1.z, p2.z, p3.z)};
}
// transformPoint, transformClip and projectToScreen of four vertices, lane
// by lane in the same float operations: the same results, where a
// projection fails too (its screen vertex is then left unused). std::clamp
// is max_ps(lo, v) then min_ps(hi, v), which keep a NaN like it does.
inline __m128 rowTimes(const Mat4& m, int row, __m128 x, __m128 y, __m128 z) {
    const float* e = m.m + 4 * row;
    return _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(e[0]), x), _mm_mul_ps(_mm_set1_ps(e[1]), y)),
                                 _mm_mul_ps(_mm_set1_ps(e[2]), z)),
                      _mm_set1_ps(e[3]));
}

void transformFour(const MeshVertex* vertices, const Mat4& world, const Mat4& mvp, const Rect& viewport,
                   VertexCache& cache, size_t first) {
    static_assert(sizeof(MeshVertex) == 16 && sizeof(Vec4) == 16 && sizeof(ScreenVertex) == 16);
    __m128 x = _mm_loadu_ps(&vertices[0].x), y = _mm_loadu_ps(&vertices[1].x);
    __m128 z = _mm_loadu_ps(&vertices[2].x), unused = _mm_loadu_ps(&vertices[3].x);
    _MM_TRANSPOSE4_PS(x, y, z, unused);
    (void)unused;
    const __m128 threshold = _mm_set1_ps(0.00001f), signBit = _mm_set1_ps(-0.0f);
    {
        const __m128 wx = rowTimes(world, 0, x, y, z), wy = rowTimes(world, 1, x, y, z);
        const __m128 wz = rowTimes(world, 2, x, y, z), ww = rowTimes(world, 3, x, y, z);
        const __m128 divide =
            _mm_and_ps(_mm_cmpgt_ps(_mm_andnot_ps(signBit, ww), threshold),
                       _mm_cmpgt_ps(_mm_andnot_ps(signBit, _mm_sub_ps(ww, _mm_set1_ps(1.0f))), threshold));
        const auto pick = [&](__m128 v) {
            return _mm_or_ps(_mm_and_ps(divide, _mm_div_ps(v, ww)), _mm_andnot_ps(divide, v));
        };
        alignas(16) float px[4], py[4], pz[4];
        _mm_store_ps(px, pick(wx)), _mm_store_ps(py, pick(wy)), _mm_store_ps(pz, pick(wz));
        for (int k = 0; k < 4; ++k) cache.world[first + size_t(k)] = {px[k], py[k], pz[k]};
    }
    __m128 cx = rowTimes(mvp, 0, x, y, z), cy = rowTimes(mvp, 1, x, y, z);
    __m128 cz = rowTimes(mvp, 2, x, y, z), cw = rowTimes(mvp, 3, x, y, z);
    const __m128 inv = _mm_div_ps(_mm_set1_ps(1.0f), cw);
    const __m128 depth = _mm_mul_ps(cz, inv);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 sx = _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_mul_ps(cx, inv), half), half),
                                            _mm_set1_ps(float(viewport.right - viewport.left))),
                                 _mm_set1_ps(float(viewport.left)));
    const __m128 sy = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(half, _mm_mul_ps(_mm_mul_ps(cy, inv), half)),
                                            _mm_set1_ps(float(viewport.bottom - viewport.top))),
                                 _mm_set1_ps(float(viewport.top)));
    // As projectToScreen: a vertex projects when clip.w > 0.05, its depth
    // lies in [-0.001, 1.001] and its screen position is a number; a NaN
    // fails every one of these tests.
    const __m128 projects = _mm_and_ps(
        _mm_and_ps(_mm_cmpgt_ps(cw, _mm_set1_ps(0.05f)),
                   _mm_and_ps(_mm_cmpge_ps(depth, _mm_set1_ps(-0.001f)), _mm_cmple_ps(depth, _mm_set1_ps(1.001f)))),
        _mm_and_ps(_mm_cmpord_ps(sx, sx), _mm_cmpord_ps(sy, sy)));
    const int fails = ~_mm_movemask_ps(projects) & 0xF;
    const auto clamp = [](__m128 v, float lo, float hi) {
        return _mm_min_ps(_mm_set1_ps(hi), _mm_max_ps(_mm_set1_ps(lo), v));
    };
    __m128 ox = clamp(sx, -100000.0f, 100000.0f), oy = clamp(sy, -100000.0f, 100000.0f);
    __m128 od = clamp(depth, 0.0f, 1.0f), ow = inv;
    _MM_TRANSPOSE4_PS(cx, cy, cz, cw);
    _mm_storeu_ps(&cache.clip[first].x, cx), _mm_storeu_ps(&cache.clip[first + 1].x, cy);
    _mm_storeu_ps(&cache.clip[first + 2].x, cz), _mm_storeu_ps(&cache.clip[first + 3].x, cw);
    _MM_TRANSPOSE4_PS(ox, oy, od, ow);
    _mm_storeu_ps(&cache.screen[first].x, ox), _mm_storeu_ps(&cache.screen[first + 1].x, oy);
    _mm_storeu_ps(&cache.screen[first + 2].x, od), _mm_storeu_ps(&cache.screen[first + 3].x, ow);
    for (int k = 0; k < 4; ++k) cache.projected[first + size_t(k)] = (fails >> k) & 1 ? 0 : 1;
}

// The quantities of the view test for four faces with corners p0, p1, p2.
// As in the scalar loop, a face whose unnormalised facing is negative and
// whose square is at least a millionth of the squared lengths' product (in
// double) is plainly a back face.
struct FacingFour {
    Vec3x4 edgeCross, eyeOffset;
    int negative, positive;  // the lanes where the facing is below, above 0
    int large;               // the lanes where its square passes the bound
};

inline FacingFour facingFour(const Vec3x4& p0, const Vec3x4& p1, const Vec3x4& p2, Vec3 eye) {
    FacingFour r;
    r.edgeCross = cross(p1 - p0, p2 - p0);
    r.eyeOffset = broadcast(eye) - p0;
    const __m128 facing = dot(r.edgeCross, r.eyeOffset);
    const __m128 crossSquare = dot(r.edgeCross, r.edgeCross), eyeSquare = dot(r.eyeOffset, r.eyeOffset);
    const auto large = [&](__m128 f, __m128 c, __m128 e) {
        const __m128d fd = _mm_cvtps_pd(f), cd = _mm_cvtps_pd(c), ed = _mm_cvtps_pd(e);
        return _mm_movemask_pd(_mm_cmpge_pd(_mm_mul_pd(fd, fd), _mm_mul_pd(_mm_mul_pd(_mm_set1_pd(1e-6), cd), ed)));
    };
    r.large = large(facing, crossSquare, eyeSquare) |
              (large(_mm_movehl_ps(facing, facing), _mm_movehl_ps(crossSquare, crossSquare),
                     _mm_movehl_ps(eyeSquare, eyeSquare))
               << 2);
    r.negative = _mm_movemask_ps(_mm_cmplt_ps(facing, _mm_setzero_ps()));
    r.positive = _mm_movemask_ps(_mm_cmpgt_ps(facing, _mm_setzero_ps()));
    return r;
}

void storeLanes(const Vec3x4& n, const Vec3x4& toEye, float v[6][4]) {
    _mm_store_ps(v[0], n.x), _mm_store_ps(v[1], n.y), _mm_store_ps(v[2], n.z);
    _mm_store_ps(v[3], toEye.x), _mm_store_ps(v[4], toEye.y), _mm_store_ps(v[5], toEye.z);
}

// The view test of faces first .. first + 3 (all valid), appending those
// that pass in order: the scalar loop's test, lane by lane. The skip of a
// front face's twin is left out; the twin fails the test by itself.
void cullFour(const Vec3* world, const MeshFace* faces, size_t first, Vec3 eye, std::vector<FrontFace>& front) {
    const FacingFour facing = facingFour(gatherCorners(world, faces, &MeshFace::a, 1),
                                         gatherCorners(world, faces, &MeshFace::b, 1),
                                         gatherCorners(world, faces, &MeshFace::c, 1), eye);
    const int back = facing.large & facing.negative;
    if (back == 15) return;
    const Vec3x4 n = unitVector(facing.edgeCross);
    const Vec3x4 toEye = unitVector(facing.eyeOffset);
    int pass = _mm_movemask_ps(_mm_cmpgt_ps(dot(n, toEye), _mm_setzero_ps())) & ~back;
    if (!pass) return;
    alignas(16) float v[6][4];
    storeLanes(n, toEye, v);
    while (pass) {
        const int k = __builtin_ctz(unsigned(pass));
        pass &= pass - 1;
        FrontFace& face = front.emplace_back();
        face.face = first + size_t(k);
        face.n = {v[0][k], v[1][k], v[2][k]};
        face.toEye = {v[3][k], v[4][k], v[5][k]};
    }
}

// Whether faces 1, 3, 5 and 7 are the twins of 0, 2, 4 and 6: the same
// triangle in the other winding.
bool fourTwins(const MeshFace* faces) {
    for (int k = 0; k < 8; k += 2)
        if (faces[k + 1].a != faces[k].a || faces[k + 1].b != faces[k].c || faces[k + 1].c != faces[k].b)
            return false;
    return true;
}

// The view test of faces first .. first + 7 (all valid), four triangles
// each followed by its twin, appending those that pass in order. A twin's
// edge cross product is the face's negated exactly (its operands swapped),
// so are its facing and its normal, and its offset to the eye is the same:
// both tests come from one computation, with the results the scalar loop
// gives each face.
void cullFourTwins(const Vec3* world, const MeshFace* faces, size_t first, Vec3 eye,
                   std::vector<FrontFace>& front) {
    const FacingFour facing = facingFour(gatherCorners(world, faces, &MeshFace::a, 2),
                                         gatherCorners(world, faces, &MeshFace::b, 2),
                                         gatherCorners(world, faces, &MeshFace::c, 2), eye);
    const int backFace = facing.large & facing.negative, backTwin = facing.large & facing.positive;
    const Vec3x4 n = unitVector(facing.edgeCross);
    const Vec3x4 toEye = unitVector(facing.eyeOffset);
    const __m128 d = dot(n, toEye);
    const int passFace = _mm_movemask_ps(_mm_cmpgt_ps(d, _mm_setzero_ps())) & ~backFace;
    const int passTwin = _mm_movemask_ps(_mm_cmplt_ps(d, _mm_setzero_ps())) & ~backTwin;
    if (!(passFace | passTwin)) return;
    alignas(16) float v[6][4];
    storeLanes(n, toEye, v);
    for (int k = 0; k < 4; ++k) {
        const bool isFace = (passFace >> k) & 1;
        if (!isFace && !((passTwin >> k) & 1)) continue;
        FrontFace& visible = front.emplace_back();
        visible.face = first + size_t(2 * k + (isFace ? 0 : 1));
        visible.n = isFace ? Vec3{v[0][k], v[1][k], v[2][k]} : Vec3{-v[0][k], -v[1][k], -v[2][k]};
        visible.toEye = {v[3][k], v[4][k], v[5][k]};
    }
}

// A front face whose highlight still needs its power: where it is in the
// front list, the base of the power and the lit term of its sum.
struct PendingPower {
    size_t front;
    float base, lit;
};
// Written without a branch: each face lit is written at count, which moves
// on only for those that wait, so items holds one per front face.
struct PendingPowers {
    std::vector<PendingPower> items;
    size_t count = 0;
};
thread_local PendingPowers tlsPending;

// The floor of a highlight's exponent (at most 64) where it is at least 1,
// else 0 (no bound is used).
int wholeExponent(float exponent) { return exponent >= 64.0f ? 64 : exponent >= 1.0f ? int(exponent) : 0; }

// base^whole in double, by squaring.
inline __m128d powerOf(__m128d base, int whole) {
    __m128d result = _mm_set1_pd(1.0);
    for (; whole; whole >>= 1, base = _mm_mul_pd(base, base))
        if (whole & 1) result = _mm_mul_pd(result, base);
    return result;
}

// faceBrightness of four front faces, those at front[at .. at + 3].
//
// The power is the costly part, and for many faces it cannot change the
// sum: the sum rises (or falls) with the highlight at every rounding step,
// so when a bound of the highlight gives the same float as a highlight of 0,
// so does the highlight itself. The bound is base^whole (whole = floor of
// the exponent, so no smaller for bases in [0, 1]) raised by a millionth,
// which covers std::pow's error of under an ulp; never below 1e-30, so that
// no subnormal float (slow to compute with) comes into the test. A base
// above 1 or not a number is always powered. The faces that need their
// power are left in pending, to be powered one after another.
void lightFour(FrontFace* faces, size_t at, Vec3 light, float matte, float gloss, int whole,
               PendingPowers& pending) {
    // Each face's n and toEye are read whole, four floats at a time (the
    // fourth belongs to the next field), and turned into lanes: lanes written
    // float by float and read back as one would wait for the writes to land.
    static_assert(offsetof(FrontFace, toEye) == offsetof(FrontFace, n) + sizeof(Vec3) &&
                  offsetof(FrontFace, brightness) == offsetof(FrontFace, toEye) + sizeof(Vec3));
    __m128 n0 = _mm_loadu_ps(&faces[0].n.x), n1 = _mm_loadu_ps(&faces[1].n.x);
    __m128 n2 = _mm_loadu_ps(&faces[2].n.x), n3 = _mm_loadu_ps(&faces[3].n.x);
    __m128 e0 = _mm_loadu_ps(&faces[0].toEye.x), e1 = _mm_loadu_ps(&faces[1].toEye.x);
    __m128 e2 = _mm_loadu_ps(&faces[2].toEye.x), e3 = _mm_loadu_ps(&faces[3].toEye.x);
    _MM_TRANSPOSE4_PS(n0, n1, n2, n3);
    _MM_TRANSPOSE4_PS(e0, e1, e2, e3);
    const Vec3x4 n{n0, n1, n2}, toEye{e0, e1, e2};
    const __m128 zero = _mm_setzero_ps();
    const Vec3x4 l = broadcast(light);
    // std::max(x, 0.0f) is x unless x < 0; max_ps(0, x) likewise keeps x
    // when it is NaN or -0.
    const __m128 litTerm = _mm_mul_ps(_mm_set1_ps(0.62f - 0.12f * matte), _mm_max_ps(zero, dot(n, l)));
    const Vec3x4 h = unitVector(l + toEye);
    const __m128 bases = _mm_max_ps(zero, dot(n, h));
    const __m128 glossFactor = _mm_set1_ps(gloss), highlightFactor = _mm_set1_ps(1.15f - 0.55f * matte);
    const __m128 ambient = _mm_set1_ps(0.3f);
    const auto sumOf = [&](__m128 highlight) {
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_mul_ps(highlight, glossFactor), highlightFactor), litTerm),
                          ambient);
    };
    const __m128 withoutHighlight = sumOf(zero);
    int powered = 15;
    if (whole) {
        const __m128d up = _mm_set1_pd(1.0 + 1e-6), floor = _mm_set1_pd(1e-30);
        const auto bound = [&](__m128 two) {
            return _mm_cvtpd_ps(_mm_max_pd(_mm_mul_pd(powerOf(_mm_cvtps_pd(two), whole), up), floor));
        };
        const __m128 largest = _mm_movelh_ps(bound(bases), bound(_mm_movehl_ps(bases, bases)));
        const __m128i same = _mm_cmpeq_epi32(_mm_castps_si128(sumOf(largest)), _mm_castps_si128(withoutHighlight));
        powered =
            ~_mm_movemask_ps(_mm_and_ps(_mm_castsi128_ps(same), _mm_cmple_ps(bases, _mm_set1_ps(1.0f)))) & 15;
    }
    alignas(16) float brightness[4], base[4], lit[4];
    _mm_store_ps(brightness, withoutHighlight);
    _mm_store_ps(base, bases);
    _mm_store_ps(lit, litTerm);
    for (int k = 0; k < 4; ++k) {
        faces[k].brightness = brightness[k];
        pending.items[pending.count] = {at + size_t(k), base[k], lit[k]};
        pending.count += size_t((powered >> k) & 1);
    }
}
#endif

bool validFace(const MeshFace& face, size_t vertexCount) {
    return face.a >= 0 && face.b >= 0 && face.c >= 0 && size_t(face.a) < vertexCount && size_t(face.b) < vertexCount &&
           size_t(face.c) < vertexCount;
}

bool insideBothPlanes(const Vec4& v) { return v.z >= 0.0f && v.w - v.z >= 0.0f; }

}  // namespace

namespace {

// The triangles of one mesh in drawing order, each handed to
// emit(a, b, c, st, brightness, colour) as it is made, and the outline
// segments of a selected mesh appended to outline. Reads nothing but its
// inputs and this thread's scratch.
template <typename Emit>
void buildMesh(const Mesh& mesh, const Mat4& world, const MeshLighting& lighting, const MeshMaterial& material,
               const Rect& viewport, std::vector<OutlineSegment>& outline, Emit&& emit) {
    const Mat4 mvp = mul(lighting.viewProjection, world);
    const size_t vertexCount = mesh.vertices.size();
    VertexCache& cache = tlsCache;
    cache.world.resize(vertexCount);
    cache.clip.resize(vertexCount);
    cache.screen.resize(vertexCount);
    cache.projected.resize(vertexCount);
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= vertexCount; i += 4) transformFour(mesh.vertices.data() + i, world, mvp, viewport, cache, i);
#endif
    for (; i < vertexCount; ++i) {
        const MeshVertex& v = mesh.vertices[i];
        const Vec3 local{v.x, v.y, v.z};
        cache.world[i] = transformPoint(world, local);
        cache.clip[i] = transformClip(mvp, local);
        cache.projected[i] = projectToScreen(cache.clip[i], viewport, cache.screen[i]) ? 1 : 0;
    }

    // The lengths of the object's axes, for Repeat.
    const auto axisLength = [&world](int column) {
        const float x = world.m[column], y = world.m[4 + column], z = world.m[8 + column];
        return std::max(std::sqrt(x * x + y * y + z * z), 0.001f);
    };
    const float scaleX = axisLength(0), scaleY = axisLength(1), scaleZ = axisLength(2);
    const bool textured = material.texture != nullptr;

    // The faces go through three short passes (cull and normalise, light,
    // build) instead of one long loop body: the chains of square roots,
    // divisions and powers of neighbouring faces then overlap in the
    // processor instead of running one after another. The order of the
    // triangles is the order of the faces either way.
    std::vector<FrontFace>& front = tlsFront;
    front.clear();
    const size_t faceCount = mesh.faces.size();
    size_t f = 0;
#if defined(__SSE2__)
    // Four faces at a time while all four name vertices the mesh has; the
    // rest one by one below, with the same results.
    // Meshes seen from both sides list each triangle twice, the twin next:
    // eight such faces are tested as four.
    while (f + 4 <= faceCount) {
        const MeshFace* faces = &mesh.faces[f];
        if (f + 8 <= faceCount && fourTwins(faces) && validFace(faces[0], vertexCount) &&
            validFace(faces[2], vertexCount) && validFace(faces[4], vertexCount) && validFace(faces[6], vertexCount)) {
            cullFourTwins(cache.world.data(), faces, f, lighting.eye, front);
            f += 8;
            continue;
        }
        if (!validFace(faces[0], vertexCount) || !validFace(faces[1], vertexCount) ||
            !validFace(faces[2], vertexCount) || !validFace(faces[3], vertexCount))
            break;
        cullFour(cache.world.data(), faces, f, lighting.eye, front);
        f += 4;
    }
#endif
    for (; f < faceCount; ++f) {
        const MeshFace& face = mesh.faces[f];
        // A face naming a vertex the mesh does not have is dropped rather
        // than read out of bounds.
        if (!validFace(face, vertexCount)) continue;
        const Vec3 p0 = cache.world[size_t(face.a)], p1 = cache.world[size_t(face.b)],
                   p2 = cache.world[size_t(face.c)];
        const Vec3 edgeCross = cross(p1 - p0, p2 - p0);
        const Vec3 eyeOffset = lighting.eye - p0;
        // Most back faces are plainly back faces: when the unnormalised
        // dot product is negative by more than a thousandth of the lengths'
        // product, the normalised one (within a few millionths of it) is
        // negative too, and the two square roots can wait.
        const float facing = dot(edgeCross, eyeOffset);
        if (facing < 0.0f && double(facing) * double(facing) >=
                                 1e-6 * double(dot(edgeCross, edgeCross)) * double(dot(eyeOffset, eyeOffset)))
            continue;
        const Vec3 n = unitVector(edgeCross);
        const Vec3 toEye = unitVector(eyeOffset);
        // Back faces are not drawn; the meshes that must show from both sides
        // list their faces in both windings.
        if (!(dot(n, toEye) > 0.0f)) continue;
        front.push_back({f, n, toEye, 0.0f});
        // The same triangle listed next in the other winding has exactly the
        // negated normal (a cross product with its operands swapped), so
        // the same view test fails for it: skip it without computing.
        if (f + 1 < faceCount) {
            const MeshFace& next = mesh.faces[f + 1];
            if (next.a == face.a && next.b == face.c && next.c == face.b) ++f;
        }
    }
    size_t lit = 0;
#if defined(__SSE2__)
    {
        PendingPowers& pending = tlsPending;
        pending.count = 0;
        if (pending.items.size() < front.size()) pending.items.resize(front.size());
        const float exponent = (1.0f - material.matte) * 72.0f + 8.0f;
        const int whole = wholeExponent(exponent);
        for (; lit + 4 <= front.size(); lit += 4)
            lightFour(&front[lit], lit, lighting.light, material.matte, material.gloss, whole, pending);
        // The sum as lightFour makes it, in scalar floats.
        for (size_t i = 0; i < pending.count; ++i) {
            const PendingPower& p = pending.items[i];
            const float highlight = std::pow(p.base, exponent);
            front[p.front].brightness = highlight * material.gloss * (1.15f - 0.55f * material.matte) + p.lit + 0.3f;
        }
    }
#endif
    for (; lit < front.size(); ++lit) {
        FrontFace& visible = front[lit];
        visible.brightness = faceBrightness(visible.n, lighting.light, visible.toEye, material.matte, material.gloss);
    }

    for (const FrontFace& visible : front) {
        const MeshFace& face = mesh.faces[visible.face];
        const int idx[3] = {face.a, face.b, face.c};
        const Vec3 n = visible.n;
        const float brightness = visible.brightness;

        const Vec4& c0 = cache.clip[size_t(idx[0])];
        const Vec4& c1 = cache.clip[size_t(idx[1])];
        const Vec4& c2 = cache.clip[size_t(idx[2])];
        const bool whole = insideBothPlanes(c0) && insideBothPlanes(c1) && insideBothPlanes(c2);

        float st[6] = {0, 0, 0, 0, 0, 0};
        if (textured || !whole) {
            const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
            for (int k = 0; k < 3; ++k) {
                const MeshVertex& v = mesh.vertices[size_t(idx[k])];
                float s, t;
                if (ay >= ax && ay >= az) {
                    s = material.repeat ? v.x * scaleX * 0.5f : v.x * 0.5f + 0.5f;
                    t = material.repeat ? v.z * scaleZ * 0.5f : v.z * 0.5f + 0.5f;
                } else if (ax < az) {
                    s = material.repeat ? v.x * scaleX * 0.5f : v.x * 0.5f + 0.5f;
                    t = material.repeat ? v.y * scaleY * 0.5f : v.y * 0.5f + 0.5f;
                } else {
                    s = material.repeat ? v.z * scaleZ * 0.5f : v.z * 0.5f + 0.5f;
                    t = material.repeat ? v.y * scaleY * 0.5f : v.y * 0.5f + 0.5f;
                }
                st[2 * k] = s;
                st[2 * k + 1] = t;
            }
        }

        if (whole) {
            // Clipping leaves a triangle inside both planes as it is, so its
            // corners are the vertices projected above.
            if (!cache.projected[size_t(idx[0])] || !cache.projected[size_t(idx[1])] ||
                !cache.projected[size_t(idx[2])])
                continue;
            emit(cache.screen[size_t(idx[0])], cache.screen[size_t(idx[1])], cache.screen[size_t(idx[2])], st,
                 brightness, textured ? 0 : flatColor(mesh.vertices[size_t(idx[0])].color, material.tint, brightness));
            continue;
        }

        ClipVertex corners[3];
        const Vec4* clips[3] = {&c0, &c1, &c2};
        for (int k = 0; k < 3; ++k) {
            corners[k] = {clips[k]->x, clips[k]->y, clips[k]->z, clips[k]->w, st[2 * k], st[2 * k + 1],
                          mesh.vertices[size_t(idx[k])].color};
        }
        ClipVertex polygon[kMaxClipVertices];
        const int count = clipTriangle(corners[0], corners[1], corners[2], polygon);
        if (count < 3) continue;
        ScreenVertex screen[kMaxClipVertices];
        bool ok[kMaxClipVertices];
        for (int k = 0; k < count; ++k) {
            ok[k] = projectToScreen({polygon[k].x, polygon[k].y, polygon[k].z, polygon[k].w}, viewport, screen[k]);
        }
        const uint32_t color = textured ? 0 : flatColor(polygon[0].color, material.tint, brightness);
        for (int k = 1; k + 1 < count; ++k) {
            if (!ok[0] || !ok[k] || !ok[k + 1]) continue;
            const float fanSt[6] = {polygon[0].s, polygon[0].t, polygon[k].s, polygon[k].t, polygon[k + 1].s,
                                    polygon[k + 1].t};
            emit(screen[0], screen[k], screen[k + 1], fanSt, brightness, color);
        }
    }

    if (material.selected) {
        // Every face, front or back, over everything drawn.
        for (const MeshFace& face : mesh.faces) {
            const int idx[3] = {face.a, face.b, face.c};
            if (!validFace(face, vertexCount)) continue;
            for (int k = 0; k < 3; ++k) {
                const size_t i0 = size_t(idx[k]), i1 = size_t(idx[(k + 1) % 3]);
                if (!cache.projected[i0] || !cache.projected[i1]) continue;
                outline.push_back({int(cache.screen[i0].x), int(cache.screen[i0].y), int(cache.screen[i1].x),
                                   int(cache.screen[i1].y)});
            }
        }
    }
}

}  // namespace

void prepareMesh(const Mesh& mesh, const Mat4& world, const MeshLighting& lighting, const MeshMaterial& material,
                 const Rect& viewport, PreparedMesh& out) {
    out.triangles.clear();
    out.rows.clear();
    out.texCoords.clear();
    out.outline.clear();
    out.texture = material.texture;
    out.repeat = material.repeat;
    out.tint = material.tint;
    buildMesh(mesh, world, lighting, material, viewport, out.outline,
              [&out](const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const float st[6],
                     float brightness, uint32_t color) {
                  ScreenTriangle& tri = out.triangles.emplace_back();
                  if (out.texture) std::copy(st, st + 6, out.texCoords.emplace_back().st);
                  const int top = floorToInt(min3(a.y, b.y, c.y)), bottom = ceilToInt(max3(a.y, b.y, c.y));
                  out.rows.push_back({top, bottom});
#if defined(__SSE2__)
                  // Stored around the cache, one whole line per triangle:
                  // the bands that read it run on other threads, whose
                  // caches still hold this line from the frame before, so
                  // an ordinary store would first have to fetch it from them.
                  static_assert(sizeof(ScreenTriangle) == 64 && offsetof(ScreenTriangle, brightness) == 48 &&
                                offsetof(ScreenTriangle, color) == 52 && offsetof(ScreenTriangle, top) == 56 &&
                                offsetof(ScreenTriangle, bottom) == 60);
                  __m128i* line = reinterpret_cast<__m128i*>(&tri);
                  _mm_stream_si128(line, _mm_castps_si128(_mm_loadu_ps(&a.x)));
                  _mm_stream_si128(line + 1, _mm_castps_si128(_mm_loadu_ps(&b.x)));
                  _mm_stream_si128(line + 2, _mm_castps_si128(_mm_loadu_ps(&c.x)));
                  _mm_stream_si128(line + 3, _mm_setr_epi32(std::bit_cast<int>(brightness), int(color), top, bottom));
#else
                  tri.v[0] = a, tri.v[1] = b, tri.v[2] = c;
                  tri.brightness = brightness, tri.color = color, tri.top = top, tri.bottom = bottom;
#endif
              });
#if defined(__SSE2__)
    // The streaming stores land before whatever this thread stores next
    // (the mesh's ready flag).
    _mm_sfence();
#endif
}

namespace {

// The boundaries inside [first, last) where the work above each (from
// first) reaches b / count of the whole; false, leaving them, when there is
// no work to share.
bool cutByWork(std::vector<int>& top, int first, int last, int count, const std::vector<float>& work) {
    if (count <= 1 || work.size() < size_t(last)) return false;
    double total = 0;
    for (int y = first; y < last; ++y) total += double(work[size_t(y)]);
    if (!(total > 0)) return false;
    double sum = 0;
    int b = 1;
    for (int y = first; y < last && b < count; ++y) {
        while (b < count && sum >= total * b / count) top[size_t(b++)] = y;
        sum += double(work[size_t(y)]);
    }
    for (; b < count; ++b) top[size_t(b)] = last;
    return true;
}

// Even boundaries, or those of the work when given, then each row's band.
void cutRows(RowBands& bands, int height, int first, int last, int count, const std::vector<float>* work) {
    height = std::max(height, 0);
    first = std::clamp(first, 0, height);
    last = std::clamp(last, first, height);
    count = std::max(count, 1);
    bands.top.resize(size_t(count) + 1);
    if (!work || !cutByWork(bands.top, first, last, count, *work))
        for (int b = 0; b <= count; ++b) bands.top[size_t(b)] = first + int(int64_t(last - first) * b / count);
    bands.top.front() = 0;
    bands.top.back() = height;
    bands.bandOf.resize(size_t(height));
    for (int b = 0; b < count; ++b)
        std::fill(bands.bandOf.begin() + bands.top[size_t(b)], bands.bandOf.begin() + bands.top[size_t(b) + 1], b);
}

}  // namespace

void makeRowBands(RowBands& bands, int height, int first, int last, int count) {
    cutRows(bands, height, first, last, count, nullptr);
}

void makeRowBandsByWork(RowBands& bands, int height, int first, int last, int count, const std::vector<float>& work) {
    cutRows(bands, height, first, last, count, &work);
}

void binPreparedMesh(PreparedMesh& prepared, const RowBands& bands) {
    const int count = bands.count();
    const int height = int(bands.bandOf.size());
    std::vector<uint32_t>& start = prepared.bandStart;
    start.assign(size_t(count) + 1, 0);
    prepared.bandTriangles.clear();
    if (height == 0) return;
    // The bands of a triangle: those from the band of its first row on the
    // frame to the band of its last.
    const auto span = [&](const TriangleRows& tri, int& first, int& last) {
        if (tri.bottom < 0 || tri.top >= height) return false;
        first = bands.bandOf[size_t(std::max(tri.top, 0))];
        last = bands.bandOf[size_t(std::min(tri.bottom, height - 1))];
        return true;
    };
    int first = 0, last = 0;
    for (const TriangleRows& tri : prepared.rows)
        if (span(tri, first, last))
            for (int b = first; b <= last; ++b) ++start[size_t(b) + 1];
    for (int b = 0; b < count; ++b) start[size_t(b) + 1] += start[size_t(b)];
    prepared.bandTriangles.resize(start.back());
    thread_local std::vector<uint32_t> next;
    next.assign(start.begin(), start.end() - 1);
    for (size_t i = 0; i < prepared.rows.size(); ++i)
        if (span(prepared.rows[i], first, last))
            for (int b = first; b <= last; ++b) prepared.bandTriangles[next[size_t(b)]++] = uint32_t(i);
}

void fillPreparedMeshBand(const RasterTarget& target, const PreparedMesh& prepared, int band) {
    if (size_t(band) + 1 >= prepared.bandStart.size()) return;
    const uint32_t* at = prepared.bandTriangles.data() + prepared.bandStart[size_t(band)];
    const uint32_t* end = prepared.bandTriangles.data() + prepared.bandStart[size_t(band) + 1];
    for (; at != end; ++at) {
        const ScreenTriangle& tri = prepared.triangles[*at];
        if (tri.bottom < target.bounds.top || tri.top >= target.bounds.bottom) continue;
        if (prepared.texture)
            fillTriangleTextured(target, tri.v[0], tri.v[1], tri.v[2], prepared.texCoords[*at].st, prepared.texture,
                                 prepared.repeat, tri.brightness, prepared.tint);
        else
            fillTriangleFlat(target, tri.v[0], tri.v[1], tri.v[2], tri.color);
    }
    for (const OutlineSegment& line : prepared.outline) drawLine2D(target, line.x0, line.y0, line.x1, line.y1, kOutlineColor);
}

void drawMesh(const RasterTarget& target, const Mesh& mesh, const Mat4& world, const MeshLighting& lighting,
              const MeshMaterial& material) {
    // Each triangle is filled as soon as it is made, in the order prepareMesh
    // lists them; the outline goes over all of them.
    thread_local std::vector<OutlineSegment> outline;
    outline.clear();
    buildMesh(mesh, world, lighting, material, target.viewport, outline,
              [&](const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const float st[6],
                  float brightness, uint32_t color) {
                  if (material.texture)
                      fillTriangleTextured(target, a, b, c, st, material.texture, material.repeat, brightness,
                                           material.tint);
                  else
                      fillTriangleFlat(target, a, b, c, color);
              });
    for (const OutlineSegment& line : outline) drawLine2D(target, line.x0, line.y0, line.x1, line.y1, kOutlineColor);
}

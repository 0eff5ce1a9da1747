#include "render/rasterizer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#include <xmmintrin.h>
#endif

#include "render/raster_shared.h"

namespace {

// The pixel box of a triangle: floor of the minimum to ceil of the maximum,
// inclusive, cut to the bounds (an empty box has x0 > x1 or y0 > y1).
struct PixelBox {
    int x0, y0, x1, y1;
    bool operator==(const PixelBox&) const = default;
};

// The range of the corners' window coordinates.
struct CornerRange {
    float minX, maxX, minY, maxY;
};

inline __attribute__((always_inline)) CornerRange cornerRange(const ScreenVertex& a, const ScreenVertex& b,
                                                              const ScreenVertex& c) {
    return {min3(a.x, b.x, c.x), max3(a.x, b.x, c.x), min3(a.y, b.y, c.y), max3(a.y, b.y, c.y)};
}

// The box before the bounds cut it. Window coordinates are clamped to
// +-100000, so the conversions are safe.
inline __attribute__((always_inline)) PixelBox wholeBox(const CornerRange& r) {
    return {floorToInt(r.minX), floorToInt(r.minY), ceilToInt(r.maxX), ceilToInt(r.maxY)};
}

inline __attribute__((always_inline)) PixelBox cutBox(const Rect& bounds, const PixelBox& whole) {
    return {std::max(bounds.left, whole.x0), std::max(bounds.top, whole.y0), std::min(whole.x1, bounds.right - 1),
            std::min(whole.y1, bounds.bottom - 1)};
}

inline __attribute__((always_inline)) PixelBox pixelBox(const Rect& bounds, const ScreenVertex& a,
                                                        const ScreenVertex& b, const ScreenVertex& c) {
    return cutBox(bounds, wholeBox(cornerRange(a, b, c)));
}

inline __attribute__((always_inline)) float signedArea(const ScreenVertex& a, const ScreenVertex& b,
                                                       const ScreenVertex& c) {
    return (c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x);
}

// Edge functions of one triangle. The weight of pixel centre (qx, qy) for a
// corner is ((qx - p.x) * dy - dx * (qy - p.y)) / area with (p, dx, dy) the
// opposite edge. The per-row product dx * (qy - p.y) is computed once per
// row: it is the same float expression as per pixel, so the weights are
// exactly those of the per-pixel rule.
struct EdgeSetup {
    float px[3], py[3], dx[3], dy[3];
    float area;
    float tiny;  // |area| * 1e-30: a numerator beyond it divides to a normal float
};

EdgeSetup edgeSetup(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, float area) {
    EdgeSetup e;
    // w0 from edge b -> c, w1 from c -> a, w2 from a -> b.
    e.px[0] = b.x, e.py[0] = b.y, e.dx[0] = c.x - b.x, e.dy[0] = c.y - b.y;
    e.px[1] = c.x, e.py[1] = c.y, e.dx[1] = a.x - c.x, e.dy[1] = a.y - c.y;
    e.px[2] = a.x, e.py[2] = a.y, e.dx[2] = b.x - a.x, e.dy[2] = b.y - a.y;
    e.area = area;
    e.tiny = std::fabs(area) * 1e-30f;
    return e;
}

uint32_t sampleTexture(const Texture* texture, bool repeat, float s, float t) {
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->pixels.size() < size_t(texture->width) * size_t(texture->height))
        return 0xFFFFFF;
    float su, tv;
    if (repeat) {
        su = s - std::floor(s);
        tv = t - std::floor(t);
        if (su < 0.0f) su += 1.0f;
        if (tv < 0.0f) tv += 1.0f;
    } else {
        su = std::clamp(s, 0.0f, 1.0f);
        tv = std::clamp(t, 0.0f, 1.0f);
    }
    // Clamped before the conversion, which then truncates like the rule says;
    // a NaN coordinate lands on texel 0 instead of being undefined.
    const auto index = [](float v, int size) {
        const float top = float(size - 1);
        if (!(v > 0.0f)) return 0;
        if (v >= top) return size - 1;
        return int(v);
    };
    const int column = index(float(texture->width - 1) * su, texture->width);
    const int row = index((1.0f - tv) * float(texture->height - 1), texture->height);
    return texture->pixels[size_t(row) * size_t(texture->width) + size_t(column)] & 0xFFFFFFu;
}

}  // namespace

RasterTarget makeRasterTarget(FrameBuffer& frame, const Rect& viewport) {
    RasterTarget target;
    target.frame = &frame;
    target.viewport = viewport;
    target.bounds = {std::max(viewport.left, 0), std::max(viewport.top, 0), std::min(viewport.right, frame.width),
                     std::min(viewport.bottom, frame.height)};
    return target;
}

RasterTarget rasterBand(const RasterTarget& target, int top, int bottom) {
    RasterTarget band = target;
    band.bounds.top = std::max(band.bounds.top, top);
    band.bounds.bottom = std::min(band.bounds.bottom, bottom);
    return band;
}

int clipTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, ClipVertex out[kMaxClipVertices]) {
    ClipVertex polygon[kMaxClipVertices] = {a, b, c};
    int count = 3;
    for (int plane = 0; plane < 2; ++plane) {
        const auto distance = [plane](const ClipVertex& v) { return plane == 0 ? v.z : v.w - v.z; };
        ClipVertex next[kMaxClipVertices];
        int nextCount = 0;
        const ClipVertex* prev = &polygon[count - 1];
        for (int i = 0; i < count; ++i) {
            const ClipVertex& cur = polygon[i];
            const float dPrev = distance(*prev), dCur = distance(cur);
            const bool prevInside = dPrev >= 0.0f, curInside = dCur >= 0.0f;
            if (prevInside != curInside) {
                const float denom = dPrev - dCur;
                float t = std::fabs(denom) <= 0.000001f ? 0.0f : dPrev / denom;
                t = std::clamp(t, 0.0f, 1.0f);
                ClipVertex v;
                v.x = prev->x + (cur.x - prev->x) * t;
                v.y = prev->y + (cur.y - prev->y) * t;
                v.z = prev->z + (cur.z - prev->z) * t;
                v.w = prev->w + (cur.w - prev->w) * t;
                v.s = prev->s + (cur.s - prev->s) * t;
                v.t = prev->t + (cur.t - prev->t) * t;
                const auto channel = [t](PackedColor p, PackedColor q, int shift) {
                    const float from = float((p >> shift) & 255), to = float((q >> shift) & 255);
                    return (PackedColor(int(from + (to - from) * t)) & 255u) << shift;
                };
                v.color = channel(prev->color, cur.color, 16) | channel(prev->color, cur.color, 8) |
                          channel(prev->color, cur.color, 0);
                next[nextCount++] = v;
            }
            if (curInside) next[nextCount++] = cur;
            prev = &cur;
        }
        if (nextCount < 3) return 0;
        std::copy(next, next + nextCount, polygon);
        count = nextCount;
    }
    std::copy(polygon, polygon + count, out);
    return count;
}

namespace {

// The weights of one row. Each weight is fl(fl(fl(qx - p.x) * dy) - r) / area,
// the per-pixel rule with the row's product r = dx * (qy - p.y) computed
// once (the same float expression as per pixel, so the same value).
struct RowWeights {
    const EdgeSetup* e;
    float r[3];
    float numerator(int k, int px) const {
        const float qx = float(px) + 0.5f;
        return (qx - e->px[k]) * e->dy[k] - r[k];
    }
    float weight(int k, int px) const { return numerator(k, px) / e->area; }
    // True only when the weight is surely negative: the numerator has the
    // opposite sign of the area and is too large for the quotient to
    // underflow to -0. Saves the division for most pixels outside.
    bool surelyOutside(int k, int px) const {
        const float n = numerator(k, px);
        return e->area > 0.0f ? n < -e->tiny : n > e->tiny;
    }
};

// Narrows a row [lo, hi] to the pixels near or inside the triangle, which
// only saves work: the exact per-pixel test still runs on what is left.
// Along the row each weight is monotonic in qx and crosses zero at
// qx = p.x + r / dy. Rounding moves where the float weight changes sign by
// far less than a pixel for coordinates within the +-100000 clamp (a few
// units in the last place of the distances involved), so a margin of two
// pixels beyond each crossing keeps every pixel that can pass. Non-finite
// inputs keep the whole row.
bool roughSpan(const RowWeights& row, bool finite, int& lo, int& hi) {
    if (!finite) return lo <= hi;
    const EdgeSetup& e = *row.e;
    for (int k = 0; k < 3; ++k) {
        if (e.dy[k] == 0.0f) continue;
        const double cross = double(e.px[k]) + double(row.r[k]) / double(e.dy[k]) - 0.5;
        if (!std::isfinite(cross)) continue;
        const bool rising = (e.dy[k] > 0.0f) == (e.area > 0.0f);
        if (rising) {
            if (cross - 2.0 > double(lo)) lo = int(std::min(cross - 2.0, double(hi) + 1.0));
        } else {
            if (cross + 2.0 < double(hi)) hi = int(std::max(std::ceil(cross + 2.0), double(lo) - 1.0));
        }
    }
    return lo <= hi;
}

#if defined(__SSE2__)
// One row of a flat fill, four pixels per step. Every lane evaluates the
// same float expressions, in the same order, as the scalar rule (SSE
// arithmetic is IEEE single precision like scalar float), so the weights,
// the depth and the pixels written are exactly the scalar ones; only the
// depth compare and the writes go lane by lane. The edges come normalised to
// a positive area.
struct FlatLanes {
    __m128 px[3], dy[3];
    __m128 area, limit, ad, bd, cd;
};

FlatLanes flatLanes(const EdgeSetup& e, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    FlatLanes l;
    for (int k = 0; k < 3; ++k) {
        l.px[k] = _mm_set1_ps(e.px[k]);
        l.dy[k] = _mm_set1_ps(e.dy[k]);
    }
    l.area = _mm_set1_ps(e.area);
    l.limit = _mm_set1_ps(-e.tiny);
    l.ad = _mm_set1_ps(a.depth);
    l.bd = _mm_set1_ps(b.depth);
    l.cd = _mm_set1_ps(c.depth);
    return l;
}

// rowEnd is the last pixel index of the buffer row: four-wide loads and
// stores never cross it, so they stay inside the row and the band.
inline __attribute__((always_inline)) void fillRowFlat4(const FlatLanes& l, const RowWeights& row, int lo, int hi, int rowEnd, uint32_t* pixels,
                  float* depth, uint32_t color) {
    const __m128 zero = _mm_setzero_ps();
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 area = l.area, limit = l.limit, ad = l.ad, bd = l.bd, cd = l.cd;
    const __m128* px = l.px;
    const __m128* dy = l.dy;
    const __m128 r[3] = {_mm_set1_ps(row.r[0]), _mm_set1_ps(row.r[1]), _mm_set1_ps(row.r[2])};
    const __m128i steps = _mm_set_epi32(3, 2, 1, 0);
    const __m128i colour = _mm_set1_epi32(int(color));
    for (int x = lo; x <= hi; x += 4) {
        const __m128i lane = _mm_add_epi32(_mm_set1_epi32(x), steps);
        const __m128 qx = _mm_add_ps(_mm_cvtepi32_ps(lane), half);
        const __m128 n0 = _mm_sub_ps(_mm_mul_ps(_mm_sub_ps(qx, px[0]), dy[0]), r[0]);
        const __m128 n1 = _mm_sub_ps(_mm_mul_ps(_mm_sub_ps(qx, px[1]), dy[1]), r[1]);
        const __m128 n2 = _mm_sub_ps(_mm_mul_ps(_mm_sub_ps(qx, px[2]), dy[2]), r[2]);
        const __m128 out =
            _mm_or_ps(_mm_or_ps(_mm_cmplt_ps(n0, limit), _mm_cmplt_ps(n1, limit)), _mm_cmplt_ps(n2, limit));
        // Lanes past the end of the span take no part.
        const __m128 inSpan = _mm_castsi128_ps(_mm_cmplt_epi32(lane, _mm_set1_epi32(hi + 1)));
        const __m128 candidates = _mm_andnot_ps(out, inSpan);
        if (!_mm_movemask_ps(candidates)) continue;
        const __m128 w0 = _mm_div_ps(n0, area), w1 = _mm_div_ps(n1, area), w2 = _mm_div_ps(n2, area);
        __m128 pass = _mm_and_ps(_mm_and_ps(_mm_cmpnlt_ps(w0, zero), _mm_cmpnlt_ps(w1, zero)), _mm_cmpnlt_ps(w2, zero));
        const __m128 z = _mm_add_ps(_mm_add_ps(_mm_mul_ps(w0, ad), _mm_mul_ps(w1, bd)), _mm_mul_ps(w2, cd));
        pass = _mm_and_ps(_mm_and_ps(pass, candidates), _mm_cmpnlt_ps(z, zero));
        if (x + 3 <= rowEnd) {
            // Four whole pixels of this row: load, blend, store back. Lanes
            // that fail keep their own values.
            const __m128 stored = _mm_loadu_ps(depth + x);
            const __m128 write = _mm_and_ps(pass, _mm_cmpgt_ps(stored, z));
            _mm_storeu_ps(depth + x, _mm_or_ps(_mm_and_ps(write, z), _mm_andnot_ps(write, stored)));
            const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x));
            const __m128i mask = _mm_castps_si128(write);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + x),
                             _mm_or_si128(_mm_and_si128(mask, colour), _mm_andnot_si128(mask, old)));
            continue;
        }
        // At the right edge of the buffer: lane by lane.
        int lanes = _mm_movemask_ps(pass);
        alignas(16) float zs[4];
        _mm_store_ps(zs, z);
        while (lanes) {
            const int k = __builtin_ctz(unsigned(lanes));
            lanes &= lanes - 1;
            float& d = depth[x + k];
            if (d > zs[k]) {
                d = zs[k];
                pixels[x + k] = color;
            }
        }
    }
}
#endif

bool finiteVertices(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y) &&
           std::isfinite(c.x) && std::isfinite(c.y);
}

// Which pixels of each row can pass, found before any weight is computed;
// it only saves work, the exact per-pixel test still runs on every pixel
// left.
//
// Along a row the numerator of a weight, fl(fl(fl(qx - p.x) * dy) - r), is
// monotonic in qx; in exact arithmetic it is zero at X* = p.x + r / dy. The
// two roundings before the subtraction change the product by a relative
// 2^-23 at most, which moves the sign change by at most |qx - p.x| * 2^-23:
// below 0.02 px with every coordinate within +-100000 (the window clamp) and
// the bounds within 16384 of the origin. The span uses X = p.x + r * (1 / dy)
// in float, within |X* - p.x| * 1.3e-7 plus two roundings of the sums of
// X*: below 0.06 px when |X* - p.x| <= 270000, and a crossing farther than
// that is at least 130000 from every pixel, so X decides the same for all of
// them. A pixel centre more than kSpanMargin outside X therefore has a
// numerator of the outside sign, and with |dy| >= 1e-6 one large enough
// that dividing by the area (below 1e11) gives a normal, strictly negative
// weight. Edges nearer the horizontal do not narrow, nor does anything
// beyond those limits (coordinates beyond the clamp, non-finite ones, huge
// bounds): the whole box is tested. The spans of four rows are found at once,
// a row per lane, well ahead of the pixels that use them.
constexpr float kSpanMargin = 0.25f;
constexpr float kSpanCoordinateLimit = 100000.0f;
constexpr int kSpanBoundsLimit = 16384;
constexpr float kSpanMinDy = 1e-6f;

// Per edge k, the span's left end is max over k of leftBase + r * leftInv,
// the right end min over k of rightBase + r * rightInv, both in pixel
// indices (qx - 0.5). An edge that bounds the other side, or none, has base
// -inf or +inf and factor 0, which leaves the other edges' bound.
struct SpanSetup {
    float leftBase[4], leftInv[4], rightBase[4], rightInv[4];
};

SpanSetup spanSetup(const EdgeSetup& e, const Rect& bounds) {
    const float inf = std::numeric_limits<float>::infinity();
    SpanSetup s;
    for (int k = 0; k < 4; ++k) {
        s.leftBase[k] = -inf;
        s.rightBase[k] = inf;
        s.leftInv[k] = s.rightInv[k] = 0.0f;
    }
    bool usable = bounds.right - bounds.left <= kSpanBoundsLimit && bounds.bottom - bounds.top <= kSpanBoundsLimit &&
                  std::abs(bounds.left) <= kSpanBoundsLimit && std::abs(bounds.top) <= kSpanBoundsLimit;
    // Also false for NaN.
    for (int k = 0; k < 3 && usable; ++k)
        usable = std::fabs(e.px[k]) <= kSpanCoordinateLimit && std::fabs(e.py[k]) <= kSpanCoordinateLimit;
    if (!usable) return s;
    for (int k = 0; k < 3; ++k) {
        if (!(std::fabs(e.dy[k]) >= kSpanMinDy)) continue;
        const float inv = 1.0f / e.dy[k];
        // The weight rises with qx when dy and the area have the same sign.
        if ((e.dy[k] > 0.0f) == (e.area > 0.0f)) {
            s.leftBase[k] = e.px[k] - (0.5f + kSpanMargin);
            s.leftInv[k] = inv;
        } else {
            s.rightBase[k] = e.px[k] - (0.5f - kSpanMargin);
            s.rightInv[k] = inv;
        }
    }
    return s;
}

#if defined(__SSE2__)
// The spans of four rows, one per lane, and the rows' products.
struct FourRows {
    alignas(16) float products[3][4];
    alignas(16) int firsts[4], lasts[4];
};

inline __attribute__((always_inline)) void fourRows(const EdgeSetup& e, const SpanSetup& spans, int top,
                                                    const PixelBox& box, FourRows& out) {
    // Rows top .. top + 3; the products are the scalar rule's floats
    // (qy = py + 0.5 is exact).
    const __m128 qy = _mm_add_ps(_mm_set1_ps(float(top) + 0.5f), _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f));
    const __m128 firstColumn = _mm_set1_ps(float(box.x0)), lastColumn = _mm_set1_ps(float(box.x1));
    __m128 left = firstColumn, right = lastColumn;
    for (int k = 0; k < 3; ++k) {
        const __m128 r = _mm_mul_ps(_mm_set1_ps(e.dx[k]), _mm_sub_ps(qy, _mm_set1_ps(e.py[k])));
        _mm_store_ps(out.products[k], r);
        left = _mm_max_ps(left, _mm_add_ps(_mm_set1_ps(spans.leftBase[k]), _mm_mul_ps(r, _mm_set1_ps(spans.leftInv[k]))));
        right =
            _mm_min_ps(right, _mm_add_ps(_mm_set1_ps(spans.rightBase[k]), _mm_mul_ps(r, _mm_set1_ps(spans.rightInv[k]))));
    }
    // Kept within one column of the box, so the conversions are safe; then
    // ceil of the left end and floor of the right one.
    left = _mm_min_ps(left, _mm_add_ps(lastColumn, _mm_set1_ps(1.0f)));
    right = _mm_max_ps(right, _mm_sub_ps(firstColumn, _mm_set1_ps(1.0f)));
    const __m128i leftCut = _mm_cvttps_epi32(left), rightCut = _mm_cvttps_epi32(right);
    _mm_store_si128(reinterpret_cast<__m128i*>(out.firsts),
                    _mm_sub_epi32(leftCut, _mm_castps_si128(_mm_cmplt_ps(_mm_cvtepi32_ps(leftCut), left))));
    _mm_store_si128(reinterpret_cast<__m128i*>(out.lasts),
                    _mm_add_epi32(rightCut, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(rightCut), right))));
}

// Boxes up to this many four-pixel groups wide take the column path.
constexpr int kColumnGroups = 16;

// The pixel work of the column path, shared by its two loops.
struct ColumnFill {
    __m128 area, limit, zero, ad, bd, cd;
    __m128i colour;

    ColumnFill(const EdgeSetup& e, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
               uint32_t color)
        : area(_mm_set1_ps(e.area)),
          limit(_mm_set1_ps(-e.tiny)),
          zero(_mm_setzero_ps()),
          ad(_mm_set1_ps(a.depth)),
          bd(_mm_set1_ps(b.depth)),
          cd(_mm_set1_ps(c.depth)),
          colour(_mm_set1_epi32(int(color))) {}

    // Four pixels of a row: col holds their column terms, r the row's
    // products. The numerators are the scalar rule's; a lane is a candidate
    // unless one of them is surely of the outside sign, and only candidates
    // need the divisions.
    inline __attribute__((always_inline)) __m128 candidates(const __m128 col[3], const __m128 r[3],
                                                          __m128 n[3]) const {
        n[0] = _mm_sub_ps(col[0], r[0]), n[1] = _mm_sub_ps(col[1], r[1]), n[2] = _mm_sub_ps(col[2], r[2]);
        return _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(n[0], limit), _mm_cmpge_ps(n[1], limit)),
                          _mm_cmpge_ps(n[2], limit));
    }
    // The exact rule on the candidates; the others keep their pixels.
    inline __attribute__((always_inline)) void commit(const __m128 n[3], __m128 candidates, uint32_t* pixels,
                                                      float* depth) const {
        const __m128 w0 = _mm_div_ps(n[0], area), w1 = _mm_div_ps(n[1], area), w2 = _mm_div_ps(n[2], area);
        __m128 pass = _mm_and_ps(_mm_and_ps(_mm_cmpnlt_ps(w0, zero), _mm_cmpnlt_ps(w1, zero)), _mm_cmpnlt_ps(w2, zero));
        const __m128 z = _mm_add_ps(_mm_add_ps(_mm_mul_ps(w0, ad), _mm_mul_ps(w1, bd)), _mm_mul_ps(w2, cd));
        pass = _mm_and_ps(_mm_and_ps(pass, candidates), _mm_cmpnlt_ps(z, zero));
        const __m128 stored = _mm_loadu_ps(depth);
        const __m128 write = _mm_and_ps(pass, _mm_cmpgt_ps(stored, z));
        _mm_storeu_ps(depth, _mm_or_ps(_mm_and_ps(write, z), _mm_andnot_ps(write, stored)));
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
        const __m128i mask = _mm_castps_si128(write);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels),
                         _mm_or_si128(_mm_and_si128(mask, colour), _mm_andnot_si128(mask, old)));
    }
    inline __attribute__((always_inline)) void group(const __m128 col[3], const __m128 r[3], uint32_t* pixels,
                                                     float* depth) const {
        __m128 n[3];
        const __m128 c = candidates(col, r, n);
        if (_mm_movemask_ps(c)) commit(n, c, pixels, depth);
    }
};

// fl(fl(qx - p.x) * dy) of the groups' columns, NaN right of the box.
inline __attribute__((always_inline)) void columnTerms(const EdgeSetup& e, const PixelBox& box, int groups,
                                                       __m128 (*columns)[3]) {
    const __m128i last = _mm_set1_epi32(box.x1);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 px[3] = {_mm_set1_ps(e.px[0]), _mm_set1_ps(e.px[1]), _mm_set1_ps(e.px[2])};
    const __m128 dy[3] = {_mm_set1_ps(e.dy[0]), _mm_set1_ps(e.dy[1]), _mm_set1_ps(e.dy[2])};
    __m128i lane = _mm_add_epi32(_mm_set1_epi32(box.x0), _mm_setr_epi32(0, 1, 2, 3));
    for (int g = 0; g < groups; ++g) {
        const __m128 beyond = _mm_castsi128_ps(_mm_cmpgt_epi32(lane, last));
        const __m128 qx = _mm_add_ps(_mm_cvtepi32_ps(lane), half);
        for (int k = 0; k < 3; ++k) columns[g][k] = _mm_or_ps(_mm_mul_ps(_mm_sub_ps(qx, px[k]), dy[k]), beyond);
        lane = _mm_add_epi32(lane, _mm_set1_epi32(4));
    }
}

#if defined(__SSE2__) && defined(__x86_64__)
#define VIZO_AVX2 __attribute__((target("avx2")))

// The pixel work of the eight-wide fills: one group of eight pixels of a
// row, the column terms col and the row's products r0, r1, r2 given. The
// same float expressions lane by lane as the four-wide path (AVX arithmetic
// is IEEE single precision too), so the same pixels. No first test of the
// numerators is needed: a lane whose weight is negative fails the weight
// test, and a NaN numerator (the columns right of the box are NaN) gives a
// NaN depth, which no stored depth is greater than.
struct EightFill {
    __m256 area, zero, az, bz, cz;
    __m256i colour;
    bool depthsNonNegative;

    VIZO_AVX2 EightFill(float a, float ad, float bd, float cd, uint32_t color)
        : area(_mm256_set1_ps(a)),
          zero(_mm256_setzero_ps()),
          az(_mm256_set1_ps(ad)),
          bz(_mm256_set1_ps(bd)),
          cz(_mm256_set1_ps(cd)),
          colour(_mm256_set1_epi32(int(color))),
          depthsNonNegative(ad >= 0.0f && bd >= 0.0f && cd >= 0.0f) {}

    VIZO_AVX2 inline __attribute__((always_inline)) void group(const __m256 col[3], __m256 r0, __m256 r1, __m256 r2,
                                                               uint32_t* p, float* d) const {
        const __m256 w0 = _mm256_div_ps(_mm256_sub_ps(col[0], r0), area);
        const __m256 w1 = _mm256_div_ps(_mm256_sub_ps(col[1], r1), area);
        const __m256 w2 = _mm256_div_ps(_mm256_sub_ps(col[2], r2), area);
        const __m256 z =
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(w0, az), _mm256_mul_ps(w1, bz)), _mm256_mul_ps(w2, cz));
        // The rule's !(w < 0) for all three weights and !(z < 0), shortened
        // where that changes no write. Without NaN the least weight decides
        // the three tests; a NaN weight may pass or fail here, but it makes z
        // NaN, which is never written. Weights that pass (>= 0 or -0) times
        // depths that are not negative sum to a z that is not negative, or
        // NaN: then the depth test needs no z test.
        __m256 pass = _mm256_cmp_ps(_mm256_min_ps(_mm256_min_ps(w0, w1), w2), zero, _CMP_NLT_UQ);
        if (!depthsNonNegative) pass = _mm256_and_ps(pass, _mm256_cmp_ps(z, zero, _CMP_NLT_UQ));
        const __m256 stored = _mm256_loadu_ps(d);
        const __m256 write = _mm256_and_ps(pass, _mm256_cmp_ps(stored, z, _CMP_GT_OQ));
        _mm256_storeu_ps(d, _mm256_blendv_ps(stored, z, write));
        const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_blendv_epi8(old, colour, _mm256_castps_si256(write)));
    }
};

// fl(fl(qx - p.x) * dy) of the groups of eight columns from the box's left
// one, NaN right of the box.
VIZO_AVX2 inline __attribute__((always_inline)) void eightColumnTerms(const EdgeSetup& e, const PixelBox& box,
                                                                     int groups, __m256 (*columns)[3]) {
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256i last = _mm256_set1_epi32(box.x1);
    for (int g = 0; g < groups; ++g) {
        const __m256i lane =
            _mm256_add_epi32(_mm256_set1_epi32(box.x0 + 8 * g), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        const __m256 beyond = _mm256_castsi256_ps(_mm256_cmpgt_epi32(lane, last));
        const __m256 qx = _mm256_add_ps(_mm256_cvtepi32_ps(lane), half);
        for (int k = 0; k < 3; ++k)
            columns[g][k] = _mm256_or_ps(
                _mm256_mul_ps(_mm256_sub_ps(qx, _mm256_set1_ps(e.px[k])), _mm256_set1_ps(e.dy[k])), beyond);
    }
}

// Boxes of at most eight (G = 1) or sixteen (G = 2) columns, where the
// processor has AVX2: a row is one or two groups of eight, tested whole and
// without a branch. Expects the edges normalised to a positive area and the
// groups inside the buffer row.
template <int G>
VIZO_AVX2 inline __attribute__((always_inline)) void fillSmallFlat(FrameBuffer& fb, const EdgeSetup& e,
                                                                  const PixelBox& box, float ad, float bd, float cd,
                                                                  uint32_t color) {
    __m256 columns[G][3];
    eightColumnTerms(e, box, G, columns);
    const __m256 dx0 = _mm256_set1_ps(e.dx[0]), dx1 = _mm256_set1_ps(e.dx[1]), dx2 = _mm256_set1_ps(e.dx[2]);
    const __m256 py0 = _mm256_set1_ps(e.py[0]), py1 = _mm256_set1_ps(e.py[1]), py2 = _mm256_set1_ps(e.py[2]);
    const __m256 one = _mm256_set1_ps(1.0f);
    const EightFill fill(e.area, ad, bd, cd, color);
    const size_t width = size_t(fb.width);
    const size_t offset = size_t(box.y0) * width + size_t(box.x0);
    uint32_t* pixels = fb.pixels.data() + offset;
    float* depth = fb.depth.data() + offset;
    // y + 0.5 by steps of one: exact for every row of a buffer.
    __m256 qy = _mm256_set1_ps(float(box.y0) + 0.5f);
    for (int y = box.y0; y <= box.y1; ++y, pixels += width, depth += width) {
        const __m256 r0 = _mm256_mul_ps(dx0, _mm256_sub_ps(qy, py0));
        const __m256 r1 = _mm256_mul_ps(dx1, _mm256_sub_ps(qy, py1));
        const __m256 r2 = _mm256_mul_ps(dx2, _mm256_sub_ps(qy, py2));
        qy = _mm256_add_ps(qy, one);
        for (int g = 0; g < G; ++g) fill.group(columns[g], r0, r1, r2, pixels + 8 * g, depth + 8 * g);
    }
}

// Boxes of up to sixty-four columns, eight pixels at a time: each row only
// over the groups its span (fourRows) reaches.
constexpr int kWideGroups = 8;

VIZO_AVX2 void fillWideFlat(FrameBuffer& fb, const EdgeSetup& e, const SpanSetup& spans, const PixelBox& box,
                            float ad, float bd, float cd, uint32_t color) {
    __m256 columns[kWideGroups][3];
    eightColumnTerms(e, box, (box.x1 - box.x0) / 8 + 1, columns);
    const EightFill fill(e.area, ad, bd, cd, color);
    const size_t width = size_t(fb.width);
    FourRows four;
    for (int top = box.y0; top <= box.y1; top += 4) {
        fourRows(e, spans, top, box, four);
        const int rows = std::min(4, box.y1 - top + 1);
        for (int j = 0; j < rows; ++j) {
            if (four.firsts[j] > four.lasts[j]) continue;
            const int g0 = (four.firsts[j] - box.x0) >> 3, g1 = (four.lasts[j] - box.x0) >> 3;
            const __m256 r0 = _mm256_set1_ps(four.products[0][j]), r1 = _mm256_set1_ps(four.products[1][j]);
            const __m256 r2 = _mm256_set1_ps(four.products[2][j]);
            const size_t offset = size_t(top + j) * width + size_t(box.x0);
            uint32_t* pixels = fb.pixels.data() + offset;
            float* depth = fb.depth.data() + offset;
            for (int g = g0; g <= g1; ++g) fill.group(columns[g], r0, r1, r2, pixels + 8 * g, depth + 8 * g);
        }
    }
}

std::atomic<bool> eightWideAllowed{true};

bool haveAvx2() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have && eightWideAllowed.load(std::memory_order_relaxed);
}
#endif

// Triangles whose box is at most kColumnGroups groups wide: most of a
// detailed scene's. The groups of a row start at the box's left column, and
// what depends only on the column, fl(fl(qx - p.x) * dy), is computed once
// for the whole triangle; the columns right of the box get NaN there, which
// no comparison lets through. Boxes of one or two groups test every group
// of every row, the terms held in registers; wider ones only the groups a
// row's span reaches. Expects the edges normalised to a positive area and
// every group inside the buffer row.
__attribute__((target_clones("avx2", "default"))) void fillColumnsFlat(FrameBuffer& fb, const EdgeSetup& e,
                                                                     const SpanSetup& spans, const PixelBox& box,
                                                                     const ScreenVertex& a, const ScreenVertex& b,
                                                                     const ScreenVertex& c, uint32_t color) {
    const ColumnFill fill(e, a, b, c, color);
    const int groups = (box.x1 - box.x0) / 4 + 1;
    const size_t width = size_t(fb.width);
    if (groups <= 2) {
        __m128 columns[2][3];
        columnTerms(e, box, 2, columns);
        const bool two = groups == 2;
        const __m128 dx[3] = {_mm_set1_ps(e.dx[0]), _mm_set1_ps(e.dx[1]), _mm_set1_ps(e.dx[2])};
        const __m128 py[3] = {_mm_set1_ps(e.py[0]), _mm_set1_ps(e.py[1]), _mm_set1_ps(e.py[2])};
        const __m128 rowOffsets = _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f);
        for (int top = box.y0; top <= box.y1; top += 4) {
            // The rows' products for four rows at once, one per lane.
            const __m128 qy = _mm_add_ps(_mm_set1_ps(float(top) + 0.5f), rowOffsets);
            const __m128 products[3] = {_mm_mul_ps(dx[0], _mm_sub_ps(qy, py[0])),
                                        _mm_mul_ps(dx[1], _mm_sub_ps(qy, py[1])),
                                        _mm_mul_ps(dx[2], _mm_sub_ps(qy, py[2]))};
            const int rows = std::min(4, box.y1 - top + 1);
            const size_t offset = size_t(top) * width + size_t(box.x0);
            uint32_t* pixels = fb.pixels.data() + offset;
            float* depth = fb.depth.data() + offset;
            const auto row = [&](auto lane) __attribute__((always_inline)) {
                constexpr int j = decltype(lane)::value;
                const __m128 r[3] = {_mm_shuffle_ps(products[0], products[0], _MM_SHUFFLE(j, j, j, j)),
                                     _mm_shuffle_ps(products[1], products[1], _MM_SHUFFLE(j, j, j, j)),
                                     _mm_shuffle_ps(products[2], products[2], _MM_SHUFFLE(j, j, j, j))};
                fill.group(columns[0], r, pixels + j * width, depth + j * width);
                if (two) fill.group(columns[1], r, pixels + j * width + 4, depth + j * width + 4);
            };
            row(std::integral_constant<int, 0>{});
            if (rows > 1) row(std::integral_constant<int, 1>{});
            if (rows > 2) row(std::integral_constant<int, 2>{});
            if (rows > 3) row(std::integral_constant<int, 3>{});
        }
        return;
    }
    __m128 columns[kColumnGroups][3];
    columnTerms(e, box, groups, columns);
    FourRows four;
    for (int top = box.y0; top <= box.y1; top += 4) {
        fourRows(e, spans, top, box, four);
        const int rows = std::min(4, box.y1 - top + 1);
        for (int j = 0; j < rows; ++j) {
            if (four.firsts[j] > four.lasts[j]) continue;
            const int g0 = (four.firsts[j] - box.x0) >> 2, g1 = (four.lasts[j] - box.x0) >> 2;
            const __m128 r[3] = {_mm_set1_ps(four.products[0][j]), _mm_set1_ps(four.products[1][j]),
                                 _mm_set1_ps(four.products[2][j])};
            const size_t offset = size_t(top + j) * width + size_t(box.x0);
            uint32_t* pixels = fb.pixels.data() + offset;
            float* depth = fb.depth.data() + offset;
            for (int g = g0; g <= g1; ++g) fill.group(columns[g], r, pixels + 4 * g, depth + 4 * g);
        }
    }
}
#endif

#if defined(__SSE2__)
// Normalised to a positive area: negating dx, dy and the area negates every
// product and numerator exactly (rounding to nearest is symmetric), so the
// weights are the same floats and so are the spans.
inline __attribute__((always_inline)) EdgeSetup normalisedEdges(const ScreenVertex& a, const ScreenVertex& b,
                                                                const ScreenVertex& c, float area) {
    EdgeSetup e = edgeSetup(a, b, c, area);
    if (e.area < 0.0f) {
        e.dx[0] = -e.dx[0], e.dx[1] = -e.dx[1], e.dx[2] = -e.dx[2];
        e.dy[0] = -e.dy[0], e.dy[1] = -e.dy[1], e.dy[2] = -e.dy[2];
        e.area = -e.area;
    }
    return e;
}

// The flat fill with four-wide vectors, for a non-empty box and edges
// normalised to a positive area.
void fillFlatSse(const RasterTarget& target, const EdgeSetup& e, const PixelBox& box, const ScreenVertex& a,
                 const ScreenVertex& b, const ScreenVertex& c, uint32_t color) {
    FrameBuffer& fb = *target.frame;
    const int groups = (box.x1 - box.x0) / 4 + 1;
    if (groups <= 2 && box.x0 + 4 * groups <= fb.width) {
        fillColumnsFlat(fb, e, SpanSetup{}, box, a, b, c, color);
        return;
    }
    const SpanSetup spans = spanSetup(e, target.bounds);
    if (groups <= kColumnGroups && box.x0 + 4 * groups <= fb.width) {
        fillColumnsFlat(fb, e, spans, box, a, b, c, color);
        return;
    }
    const FlatLanes lanes = flatLanes(e, a, b, c);
    FourRows four;
    for (int top = box.y0; top <= box.y1; top += 4) {
        fourRows(e, spans, top, box, four);
        const int rows = std::min(4, box.y1 - top + 1);
        for (int j = 0; j < rows; ++j) {
            const int lo = four.firsts[j], hi = four.lasts[j];
            if (lo > hi) continue;
            const int py = top + j;
            const RowWeights row{&e, {four.products[0][j], four.products[1][j], four.products[2][j]}};
            uint32_t* pixels = fb.pixels.data() + size_t(py) * size_t(fb.width);
            float* depth = fb.depth.data() + size_t(py) * size_t(fb.width);
            if (py < box.y1) {
                // Rows are a whole buffer row apart: ask for the next row's
                // lines now, while this row is computed.
                const size_t next = size_t(fb.width) + size_t(lo);
                _mm_prefetch(reinterpret_cast<const char*>(depth + next), _MM_HINT_T0);
                _mm_prefetch(reinterpret_cast<const char*>(pixels + next), _MM_HINT_T0);
            }
            fillRowFlat4(lanes, row, lo, hi, fb.width - 1, pixels, depth, color);
        }
    }
}
#endif

#if defined(__SSE2__) && defined(__x86_64__)
// Any box of the triangle's, by the widest path it fits.
VIZO_AVX2 inline __attribute__((always_inline)) void fillBoxAvx2(const RasterTarget& target, const EdgeSetup& e,
                                                                const PixelBox& box, const ScreenVertex& a,
                                                                const ScreenVertex& b, const ScreenVertex& c,
                                                                uint32_t color) {
    FrameBuffer& fb = *target.frame;
    const int width = box.x1 - box.x0 + 1;
    if (width <= 8 && box.x0 + 8 <= fb.width) {
        fillSmallFlat<1>(fb, e, box, a.depth, b.depth, c.depth, color);
        return;
    }
    if (width <= 16 && box.x0 + 16 <= fb.width) {
        fillSmallFlat<2>(fb, e, box, a.depth, b.depth, c.depth, color);
        return;
    }
    if (width <= 8 * kWideGroups && box.x0 + 8 * ((width - 1) / 8 + 1) <= fb.width) {
        fillWideFlat(fb, e, spanSetup(e, target.bounds), box, a.depth, b.depth, c.depth, color);
        return;
    }
    fillFlatSse(target, e, box, a, b, c, color);
}

// Triangles are filled only over the pixel centres within kTrimMargin of
// their corners' range, where a proof shows that no centre beyond can pass;
// the box, floor to ceil of that range, has up to two rows and two columns
// more.
//
// The proof. Take a box that is not cut by the bounds, of W columns and H
// rows, D = max(W, H), and write u = 2^-24. Its corners lie within it, so a
// pixel centre's offset from a corner is below W across and H down, and the
// differences of the corners sum to twice their ranges: sum |dy| < 2H, sum
// |dx| < 2W. Each float numerator n_k then differs from the exact edge
// function N_k of the corners by under 8u T_k, with T_k = |qx - px| |dy| +
// |dx| |qy - py| and sum T_k < 4WH, and the float area A from the exact one
// by under dA = 16u WH; A >= 1600u WH keeps dA below A / 100. A centre that
// passes has n_k / A >= -2^-149 for each k, so its exact barycentric weights
// N_k / A_exact are each at least -eps_k, eps_k < T_k (8u + 1.0102 dA / A) /
// A. Its y is the weighted sum of the corners' y (the weights sum to 1), so
// it lies at most H * sum(eps) outside [minY, maxY], and x likewise W *
// sum(eps): less than D * 4WH (8uA + 16.17u WH) / A^2. Where that is at most
// kTrimMargin / 2, with 1% to spare for the float arithmetic of the test,
// the box is narrowed; the margin's other half covers the rounding of minY -
// (kTrimMargin + 0.5) and the like for corners within 16384 of the origin.
constexpr float kTrimMargin = 1.0f / 64.0f;

inline bool narrowingProven(const PixelBox& box, float area) {
    constexpr float u = 0x1p-24f;
    const float w = float(box.x1 - box.x0 + 1), h = float(box.y1 - box.y0 + 1), wh = w * h;
    return box.x0 > -16384 && box.y0 > -16384 && box.x1 < 16384 && box.y1 < 16384 && area >= 1600.0f * u * wh &&
           1.01f * std::max(w, h) * 4.0f * wh * (8.0f * u * area + 16.17f * u * wh) <=
               0.5f * kTrimMargin * area * area;
}

// The flat fill where the processor has AVX2: boxes up to sixteen columns
// wide eight pixels at a time and branch-free, up to sixty-four over each
// row's span, wider ones four-wide; only over the centres near the
// corners' range where that is proven enough.
VIZO_AVX2 void fillTriangleFlatAvx2(const RasterTarget& target, const ScreenVertex& a, const ScreenVertex& b,
                                    const ScreenVertex& c, uint32_t color) {
    const float area = signedArea(a, b, c);
    if (!(std::fabs(area) >= 0.0001f)) return;
    const CornerRange range = cornerRange(a, b, c);
    const PixelBox whole = wholeBox(range);
    const PixelBox box = cutBox(target.bounds, whole);
    if (box.x0 > box.x1 || box.y0 > box.y1) return;
    const EdgeSetup e = normalisedEdges(a, b, c, area);
    const bool proven = box == whole && narrowingProven(box, e.area);
    // A branch, not a choice of boxes: the fill need not wait for the proof.
    if (!proven) {
        fillBoxAvx2(target, e, box, a, b, c, color);
        return;
    }
    PixelBox inner;
    inner.x0 = std::max(box.x0, ceilToInt(range.minX - (kTrimMargin + 0.5f)));
    inner.x1 = std::min(box.x1, floorToInt(range.maxX + (kTrimMargin - 0.5f)));
    inner.y0 = std::max(box.y0, ceilToInt(range.minY - (kTrimMargin + 0.5f)));
    inner.y1 = std::min(box.y1, floorToInt(range.maxY + (kTrimMargin - 0.5f)));
    if (inner.x0 <= inner.x1 && inner.y0 <= inner.y1) fillBoxAvx2(target, e, inner, a, b, c, color);
}
#endif

}  // namespace

void allowEightWideFill(bool allowed) {
#if defined(__SSE2__) && defined(__x86_64__)
    eightWideAllowed.store(allowed, std::memory_order_relaxed);
#else
    (void)allowed;
#endif
}

void fillTriangleFlat(const RasterTarget& target, const ScreenVertex& a, const ScreenVertex& b,
                      const ScreenVertex& c, uint32_t color) {
#if defined(__SSE2__) && defined(__x86_64__)
    if (haveAvx2()) {
        fillTriangleFlatAvx2(target, a, b, c, color);
        return;
    }
#endif
    const float area = signedArea(a, b, c);
    if (!(std::fabs(area) >= 0.0001f)) return;
    const PixelBox box = pixelBox(target.bounds, a, b, c);
    if (box.x0 > box.x1 || box.y0 > box.y1) return;
#if defined(__SSE2__)
    const EdgeSetup e = normalisedEdges(a, b, c, area);
    fillFlatSse(target, e, box, a, b, c, color);
#else
    FrameBuffer& fb = *target.frame;
    const EdgeSetup e = edgeSetup(a, b, c, area);
    const bool finite = finiteVertices(a, b, c);
    // Only rows wider than a few vectors are worth narrowing first.
    const bool wide = box.x1 - box.x0 >= 24;
    for (int py = box.y0; py <= box.y1; ++py) {
        const float qy = float(py) + 0.5f;
        const RowWeights row{&e, {e.dx[0] * (qy - e.py[0]), e.dx[1] * (qy - e.py[1]), e.dx[2] * (qy - e.py[2])}};
        int lo = box.x0, hi = box.x1;
        if (wide && !roughSpan(row, finite, lo, hi)) continue;
        uint32_t* pixels = fb.pixels.data() + size_t(py) * size_t(fb.width);
        float* depth = fb.depth.data() + size_t(py) * size_t(fb.width);
        for (int px = lo; px <= hi; ++px) {
            if (row.surelyOutside(0, px) || row.surelyOutside(1, px) || row.surelyOutside(2, px)) continue;
            const float w0 = row.weight(0, px), w1 = row.weight(1, px), w2 = row.weight(2, px);
            if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
            const float z = w0 * a.depth + w1 * b.depth + w2 * c.depth;
            if (z < 0.0f) continue;
            if (depth[px] > z) {
                depth[px] = z;
                pixels[px] = color;
            }
        }
    }
#endif
}

void fillTriangleTextured(const RasterTarget& target, const ScreenVertex& a, const ScreenVertex& b,
                          const ScreenVertex& c, const float st[6], const Texture* texture, bool repeat,
                          float brightness, PackedColor tint) {
    const float area = signedArea(a, b, c);
    if (!(std::fabs(area) >= 0.0001f)) return;
    const PixelBox box = pixelBox(target.bounds, a, b, c);
    if (box.x0 > box.x1 || box.y0 > box.y1) return;
    const EdgeSetup e = edgeSetup(a, b, c, area);
    const bool finite = finiteVertices(a, b, c);
    // Only rows wider than a few vectors are worth narrowing first.
    const bool wide = box.x1 - box.x0 >= 24;
    FrameBuffer& fb = *target.frame;
    for (int py = box.y0; py <= box.y1; ++py) {
        const float qy = float(py) + 0.5f;
        const RowWeights row{&e, {e.dx[0] * (qy - e.py[0]), e.dx[1] * (qy - e.py[1]), e.dx[2] * (qy - e.py[2])}};
        int lo = box.x0, hi = box.x1;
        if (wide && !roughSpan(row, finite, lo, hi)) continue;
        uint32_t* pixels = fb.pixels.data() + size_t(py) * size_t(fb.width);
        float* depth = fb.depth.data() + size_t(py) * size_t(fb.width);
        for (int px = lo; px <= hi; ++px) {
            if (row.surelyOutside(0, px) || row.surelyOutside(1, px) || row.surelyOutside(2, px)) continue;
            const float w0 = row.weight(0, px), w1 = row.weight(1, px), w2 = row.weight(2, px);
            if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
            const float z = w0 * a.depth + w1 * b.depth + w2 * c.depth;
            if (z < 0.0f || !(depth[px] > z)) continue;
            const float iw = w0 * a.invW + w1 * b.invW + w2 * c.invW;
            if (std::fabs(iw) <= 0.000001f) continue;
            depth[px] = z;
            const float s = (w0 * a.invW * st[0] + w1 * b.invW * st[2] + w2 * c.invW * st[4]) / iw;
            const float t = (w0 * a.invW * st[1] + w1 * b.invW * st[3] + w2 * c.invW * st[5]) / iw;
            uint32_t texel = sampleTexture(texture, repeat, s, t);
            uint32_t r = (texel >> 16) & 255, g = (texel >> 8) & 255, bl = texel & 255;
            if (tint != 0) {
                r = (r + ((tint >> 16) & 255)) / 2;
                g = (g + ((tint >> 8) & 255)) / 2;
                bl = (bl + (tint & 255)) / 2;
            }
            pixels[px] = shade(r, g, bl, brightness);
        }
    }
}

bool beginLine2D(const Rect& vp, int x0, int y0, int x1, int y1, LineWalk& walk) {
    const int left = vp.left - 64, right = vp.right + 64, top = vp.top - 64, bottom = vp.bottom + 64;
    const auto outcode = [&](int x, int y) {
        int code = 0;
        if (x < left) code |= 1;
        else if (x > right) code |= 2;
        if (y < top) code |= 4;
        else if (y > bottom) code |= 8;
        return code;
    };
    int code0 = outcode(x0, y0), code1 = outcode(x1, y1);
    // Each pass puts one endpoint on an edge; a few passes always suffice, the
    // cap only guards against truncation bouncing an endpoint between edges.
    for (int pass = 0; code0 != 0 || code1 != 0; ++pass) {
        if ((code0 & code1) || pass == 16) return false;
        const bool first = code0 != 0;
        const int code = first ? code0 : code1;
        double x = 0.0, y = 0.0;
        if (code & (8 | 4)) {
            const int edge = (code & 8) ? bottom : top;
            if (y1 == y0) return false;
            x = double(x0) + (double(x1) - double(x0)) * (double(edge) - double(y0)) / (double(y1) - double(y0));
            y = edge;
        } else {
            const int edge = (code & 2) ? right : left;
            if (x1 == x0) return false;
            y = double(y0) + (double(y1) - double(y0)) * (double(edge) - double(x0)) / (double(x1) - double(x0));
            x = edge;
        }
        // The new endpoint lies on the grown rectangle's edge or between the
        // old endpoints, so it fits an int.
        if (first) {
            x0 = int(x), y0 = int(y);
            code0 = outcode(x0, y0);
        } else {
            x1 = int(x), y1 = int(y);
            code1 = outcode(x1, y1);
        }
    }

    walk.x = x0, walk.y = y0, walk.x1 = x1, walk.y1 = y1;
    walk.dx = std::abs(x1 - x0), walk.dy = -std::abs(y1 - y0);
    walk.sx = x0 < x1 ? 1 : -1, walk.sy = y0 < y1 ? 1 : -1;
    walk.err = walk.dx + walk.dy;
    return true;
}

void drawLineWalk(const RasterTarget& target, LineWalk walk, uint32_t color) {
    const Rect& bounds = target.bounds;
    if (bounds.top >= bounds.bottom || std::max(walk.y, walk.y1) < bounds.top ||
        std::min(walk.y, walk.y1) >= bounds.bottom)
        return;
    // Walk unplotted up to the first row of the bounds, then plot while the
    // line stays in them.
    while (walk.y < bounds.top || walk.y >= bounds.bottom)
        if (!stepLine2D(walk)) return;
    FrameBuffer& fb = *target.frame;
    do {
        if (walk.y < bounds.top || walk.y >= bounds.bottom) return;
        if (walk.x >= bounds.left && walk.x < bounds.right)
            fb.pixels[size_t(walk.y) * size_t(fb.width) + size_t(walk.x)] = color;
    } while (stepLine2D(walk));
}

void drawLine2D(const RasterTarget& target, int x0, int y0, int x1, int y1, uint32_t color) {
    LineWalk walk;
    if (beginLine2D(target.viewport, x0, y0, x1, y1, walk)) drawLineWalk(target, walk, color);
}

bool projectLine3D(Vec3 a, Vec3 b, const Mat4& viewProjection, const Rect& viewport, int& x0, int& y0, int& x1,
                   int& y1) {
    Vec4 ca = transformClip(viewProjection, a);
    Vec4 cb = transformClip(viewProjection, b);
    ScreenVertex sa, sb;
    const bool aProjects = projectToScreen(ca, viewport, sa);
    const bool bProjects = projectToScreen(cb, viewport, sb);
    if (!aProjects || !bProjects) {
        // Cut at the near plane (distance z) and then the far plane (w - z),
        // with the parameter rule of the triangle clipper. Points on the near
        // plane have w = 0.1 and depth 0, so they project.
        auto cut = [&](auto distance) {
            const float da = distance(ca), db = distance(cb);
            if (da < 0.0f && db < 0.0f) return false;
            if (da < 0.0f || db < 0.0f) {
                const float denominator = da - db;
                const float t = std::fabs(denominator) <= 0.000001f ? 0.0f : std::clamp(da / denominator, 0.0f, 1.0f);
                const Vec4 hit{ca.x + (cb.x - ca.x) * t, ca.y + (cb.y - ca.y) * t, ca.z + (cb.z - ca.z) * t,
                               ca.w + (cb.w - ca.w) * t};
                (da < 0.0f ? ca : cb) = hit;
            }
            return true;
        };
        if (!cut([](const Vec4& v) { return v.z; })) return false;
        if (!cut([](const Vec4& v) { return v.w - v.z; })) return false;
        if (!projectToScreen(ca, viewport, sa) || !projectToScreen(cb, viewport, sb)) return false;
    }
    x0 = int(sa.x), y0 = int(sa.y), x1 = int(sb.x), y1 = int(sb.y);
    return true;
}

void drawLine3D(const RasterTarget& target, Vec3 a, Vec3 b, const Mat4& viewProjection, uint32_t color) {
    int x0, y0, x1, y1;
    if (projectLine3D(a, b, viewProjection, target.viewport, x0, y0, x1, y1)) drawLine2D(target, x0, y0, x1, y1, color);
}

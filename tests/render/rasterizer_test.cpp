#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <random>

#include "render/rasterizer.h"
#include "render/reference_raster.h"
#include "scene/mesh_library.h"

namespace {

class RasterTest : public ::testing::Test {
protected:
    FrameBuffer fb;
    void SetUp() override { resize(64, 48); }
    void resize(int w, int h) {
        fb.width = w;
        fb.height = h;
        fb.pixels.assign(size_t(w) * size_t(h), 0);
        fb.depth.assign(size_t(w) * size_t(h), 1.0f);
    }
    uint32_t at(int x, int y) const { return fb.pixels[size_t(y) * size_t(fb.width) + size_t(x)]; }
    int count(uint32_t color) const { return int(std::count(fb.pixels.begin(), fb.pixels.end(), color)); }
    static ScreenVertex sv(float x, float y, float depth = 0.5f) { return {x, y, depth, 1.0f}; }
};

TEST_F(RasterTest, FaceBrightnessFigures) {
    const Vec3 n{0, 0, -1};
    EXPECT_NEAR(faceBrightness(n, n, n, 0.72f, 0.18f), 0.18f * (1.15f - 0.396f) + (0.62f - 0.0864f) + 0.3f, 1e-6f);
    EXPECT_NEAR(faceBrightness(n, n, n, 0.72f, 0.18f), 0.9693, 1e-4);
    // Facing away from the light, the highlight vanishes: only the constant.
    EXPECT_FLOAT_EQ(faceBrightness(n, {0, 0, 1}, n, 0.72f, 0.18f), 0.3f);
}

TEST_F(RasterTest, ClipTriangleCases) {
    const auto v = [](float z, float w, PackedColor color = 0) { return ClipVertex{0, 0, z, w, 0, 0, color}; };
    struct Case {
        const char* name;
        ClipVertex a, b, c;
        int count;
    };
    const Case cases[] = {
        {"inside both planes", v(0.5f, 1), v(0.2f, 1), v(0.9f, 1), 3},
        {"one corner behind the near plane", v(-1, 1), v(0.5f, 1), v(0.5f, 1), 4},
        {"two corners behind the near plane", v(-1, 1), v(-1, 1), v(0.5f, 1), 3},
        {"wholly behind", v(-1, 1), v(-2, 1), v(-0.5f, 1), 0},
        {"wholly beyond the far plane", v(2, 1), v(3, 1), v(1.5f, 1), 0},
        {"cut by both planes", v(-1, 1), v(2, 1), v(0.5f, 1), 5},
        {"on the near plane counts as inside", v(0, 1), v(0, 1), v(0.5f, 1), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipVertex out[kMaxClipVertices];
        EXPECT_EQ(clipTriangle(c.a, c.b, c.c, out), c.count);
    }
    // The walk starts at the edge from the last corner to the first: its cut
    // comes first, on the plane, with the channels halved and truncated.
    ClipVertex out[kMaxClipVertices];
    ASSERT_EQ(clipTriangle(v(-1, 1, 0x000000), v(1, 1, 0xFF00FF), v(1, 1, 0x132131), out), 4);
    EXPECT_EQ(out[0].z, 0.0f);
    EXPECT_EQ(out[0].color, 0x091018u);
    EXPECT_EQ(out[1].color, 0x7F007Fu);
}

// Holds the flat fill to four-wide vectors for one test, or lets it use
// eight where the processor can.
struct FillWidth {
    explicit FillWidth(bool eight) { allowEightWideFill(eight); }
    ~FillWidth() { allowEightWideFill(true); }
};

TEST_F(RasterTest, FlatFillMatchesTheReferenceOnRandomTriangles) {
    // Triangles of every size and winding, partly outside the viewport and
    // overlapping, against the straightforward per-pixel rule, with either
    // vector width.
    for (bool eight : {true, false}) {
        SCOPED_TRACE(eight ? "eight wide" : "four wide");
        const FillWidth width(eight);
        resize(64, 48);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> coord(-20.0f, 84.0f), depth(-0.2f, 1.0f);
        FrameBuffer expected = fb;
        const Rect viewport{5, 3, 60, 40};
        const RasterTarget target = makeRasterTarget(fb, viewport);
        const ref::Target reference{&expected, viewport};
        for (int i = 0; i < 400; ++i) {
            const ScreenVertex a = sv(coord(rng), coord(rng), depth(rng)), b = sv(coord(rng), coord(rng), depth(rng));
            ScreenVertex c = sv(coord(rng), coord(rng), depth(rng));
            if (i % 10 == 0) c = sv(a.x + 0.5f, a.y + 0.3f, a.depth);  // slivers
            // Depths no projection makes, which the rule still decides.
            if (i % 37 == 3) c.depth = std::nanf("");
            if (i % 41 == 5) c.depth = INFINITY;
            if (i % 43 == 7) c.depth = -0.0f;
            const uint32_t color = uint32_t(i) * 2654435761u & 0xFFFFFF;
            fillTriangleFlat(target, a, b, c, color);
            ref::fillFlat(reference, a, b, c, color);
        }
        EXPECT_EQ(fb.pixels, expected.pixels);
        EXPECT_EQ(fb.depth, expected.depth);
    }
}

// Small triangles are filled only over the centres near their corners'
// range once their area proves that no centre beyond it can pass. Triangles
// at and around that proof's limit, corners a hair from pixel centres and
// edges, slivers that it must leave whole, in both windings and at every
// size up to the widest box it takes: every pixel and depth as the rule.
TEST_F(RasterTest, SmallTrianglesNearTheirCornersKeepEveryPixel) {
    resize(96, 80);
    std::mt19937 rng(13);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_int_distribution<int> size(1, 20), flip(0, 1);
    FrameBuffer expected = fb;
    const Rect viewport{0, 0, 96, 80};
    const RasterTarget target = makeRasterTarget(fb, viewport);
    const ref::Target reference{&expected, viewport};
    int drawn = 0;
    for (int i = 0; i < 20000; ++i) {
        const float x = 2.0f + 70.0f * unit(rng), y = 2.0f + 56.0f * unit(rng);
        const float w = float(size(rng)) * unit(rng), h = float(size(rng)) * unit(rng);
        // Corners near pixel centres, or a hair off them.
        const auto near = [&](float v) {
            const float centre = std::floor(v) + 0.5f;
            switch (i % 4) {
                case 0: return centre;
                case 1: return centre + (flip(rng) ? 1.0f : -1.0f) * std::pow(10.0f, -6.0f * unit(rng));
                default: return v;
            }
        };
        ScreenVertex a = sv(near(x), near(y), unit(rng)), b = sv(near(x + w), near(y + h * unit(rng)), unit(rng));
        ScreenVertex c = sv(near(x + w * unit(rng)), near(y + h), unit(rng));
        if (i % 7 == 0) c = sv(a.x + (b.x - a.x) * 0.5f + 1e-3f * unit(rng), a.y + (b.y - a.y) * 0.5f, c.depth);
        if (flip(rng)) std::swap(b, c);
        if (i % 500 == 0) {
            std::fill(fb.depth.begin(), fb.depth.end(), 1.0f);
            expected.depth = fb.depth;
        }
        const uint32_t color = uint32_t(i) * 2654435761u & 0xFFFFFF;
        fillTriangleFlat(target, a, b, c, color);
        ref::fillFlat(reference, a, b, c, color);
        ++drawn;
    }
    EXPECT_EQ(fb.pixels, expected.pixels);
    EXPECT_EQ(fb.depth, expected.depth);
    EXPECT_GT(std::count_if(fb.pixels.begin(), fb.pixels.end(), [](uint32_t p) { return p != 0; }), 5000);
    EXPECT_EQ(drawn, 20000);
}

TEST_F(RasterTest, FlatFillNarrowingKeepsEveryPixelOfHardTriangles) {
    // The fill skips pixels it proves outside before the exact test; these
    // shapes sit where such a proof could go wrong: corners and edges through
    // pixel centres, edges a hair from horizontal or vertical, slivers,
    // triangles far larger than the buffer, coordinates at the window clamp
    // and beyond it, in both windings, drawn whole and in bands.
    resize(97, 83);
    std::mt19937 rng(29);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f), depth(0.0f, 1.0f);
    std::uniform_int_distribution<int> column(-4, 100), flip(0, 1);
    const auto centre = [&] { return float(column(rng)) + 0.5f; };
    struct Shape {
        const char* name;
        std::function<void(ScreenVertex&, ScreenVertex&, ScreenVertex&)> make;
    };
    const Shape shapes[] = {
        {"corners on pixel centres",
         [&](ScreenVertex& a, ScreenVertex& b, ScreenVertex& c) {
             a = sv(centre(), centre()), b = sv(centre(), centre()), c = sv(centre(), centre());
         }},
        {"small, a few pixels",
         [&](ScreenVertex& a, ScreenVertex& b, ScreenVertex& c) {
             const float x = 100.0f * unit(rng) - 2.0f, y = 86.0f * unit(rng) - 2.0f;
             a = sv(x, y), b = sv(x + 4.0f * unit(rng), y + 1.0f + 3.0f * unit(rng));
             c = sv(x - 3.0f * unit(rng), y + 5.0f * unit(rng));
         }},
        {"edge a hair from horizontal",
         [&](ScreenVertex& a, ScreenVertex& b, ScreenVertex& c) {
             const float y = centre(), tilt = std::pow(10.0f, -8.0f * unit(rng));
             a = sv(-20.0f + 30.0f * unit(rng), y), b = sv(60.0f + 50.0f * unit(rng), y + (flip(rng) ? tilt : -tilt));
             c = sv(100.0f * unit(rng), y + (flip(rng) ? 1.0f : -1.0f) * (0.3f + 40.0f * unit(rng)));
         }},
        {"edge a hair from vertical",
         [&](ScreenVertex& a, ScreenVertex& b, ScreenVertex& c) {
             const float x = centre(), tilt = std::pow(10.0f, -8.0f * unit(rng));
             a = sv(x, -10.0f + 20.0f * unit(rng)), b = sv(x + (flip(rng) ? tilt : -tilt), 50.0f + 40.0f * unit(rng));
             c = sv(x + (flip(rng) ? 1.0f : -1.0f) * (0.3f + 40.0f * unit(rng)), 90.0f * unit(rng));
         }},
        {"sliver",
         [&](ScreenVertex& a, ScreenVertex& b, ScreenVertex& c) {
             a = sv(100.0f * unit(rng), 86.0f * unit(rng)), b = sv(100.0f * unit(rng), 86.0f * unit(rng));
             const float t = unit(rng);
             c = sv(a.x + (b.x - a.x) * t + 0.01f * unit(rng), a.y + (b.y - a.y) * t + 0.01f);
         }},
        {"at the window clamp",
         [&](ScreenVertex& a, ScreenVertex& b, ScreenVertex& c) {
             a = sv(flip(rng) ? -100000.0f : 100000.0f, 200000.0f * unit(rng) - 100000.0f);
             b = sv(centre(), centre());
             c = sv(200000.0f * unit(rng) - 100000.0f, flip(rng) ? -100000.0f : 100000.0f);
         }},
        {"beyond the window clamp",
         [&](ScreenVertex& a, ScreenVertex& b, ScreenVertex& c) {
             a = sv(-3.0e6f * unit(rng), 50.0f), b = sv(3.0e6f * unit(rng), 40.0f + 10.0f * unit(rng));
             c = sv(centre(), centre());
         }},
    };
    const Rect viewport{2, 1, 95, 80};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        for (int bands : {1, 7}) {
            // One band with eight-wide vectors where the processor has
            // them, seven with four-wide ones.
            const FillWidth width(bands == 1);
            resize(97, 83);
            FrameBuffer expected = fb;
            const ref::Target reference{&expected, viewport};
            for (int i = 0; i < 300; ++i) {
                ScreenVertex a, b, c;
                shape.make(a, b, c);
                a.depth = depth(rng), b.depth = depth(rng), c.depth = depth(rng);
                if (flip(rng)) std::swap(b, c);
                const uint32_t color = uint32_t(i + 1) * 2654435761u & 0xFFFFFF;
                for (int band = 0; band < bands; ++band) {
                    const int top = 83 * band / bands, bottom = 83 * (band + 1) / bands;
                    fillTriangleFlat(rasterBand(makeRasterTarget(fb, viewport), top, bottom), a, b, c, color);
                }
                ref::fillFlat(reference, a, b, c, color);
            }
            EXPECT_EQ(fb.pixels, expected.pixels) << bands << " bands";
            EXPECT_EQ(fb.depth, expected.depth) << bands << " bands";
        }
    }
}

TEST_F(RasterTest, SmallTrianglesBehindANearerSurfaceMatchTheReference) {
    // Small triangles at depths around a surface drawn first: wholly behind
    // it (the fill may skip them unseen), a hair behind, level with it and
    // partly in front, against the per-pixel rule.
    resize(96, 64);
    FrameBuffer expected = fb;
    const Rect viewport{0, 0, 96, 64};
    const RasterTarget target = makeRasterTarget(fb, viewport);
    const ref::Target reference{&expected, viewport};
    std::mt19937 rng(41);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto both = [&](ScreenVertex a, ScreenVertex b, ScreenVertex c, uint32_t color) {
        fillTriangleFlat(target, a, b, c, color);
        ref::fillFlat(reference, a, b, c, color);
    };
    // Half the buffer at one depth, the other half sloping.
    both(sv(-10, -10, 0.5f), sv(200, -10, 0.5f), sv(-10, 150, 0.5f), 0x101010);
    both(sv(48, -10, 0.45f), sv(200, -10, 0.55f), sv(48, 150, 0.6f), 0x202020);
    for (int i = 0; i < 900; ++i) {
        const float x = 94.0f * unit(rng), y = 62.0f * unit(rng);
        // A third one step of float behind the level half: only rounding
        // of the interpolated depth can bring a pixel of them in front.
        const float depth = i % 3 == 0 ? std::nextafter(0.5f, 1.0f) : 0.35f + 0.3f * unit(rng);
        const float tilt = i % 3 == 1 ? 0.02f * (unit(rng) - 0.5f) : 0.0f;
        both(sv(x, y, depth), sv(x + 1.0f + 12.0f * unit(rng), y + 6.0f * unit(rng), depth + tilt),
             sv(x + 6.0f * unit(rng), y + 1.0f + 9.0f * unit(rng), depth - tilt), uint32_t(i + 1) * 2654435761u & 0xFFFFFF);
    }
    EXPECT_EQ(fb.pixels, expected.pixels);
    EXPECT_EQ(fb.depth, expected.depth);
}

TEST_F(RasterTest, EqualDepthKeepsTheFirstSurface) {
    const Rect viewport{0, 0, 64, 48};
    const RasterTarget target = makeRasterTarget(fb, viewport);
    fillTriangleFlat(target, sv(0, 0), sv(60, 0), sv(0, 40), 0x111111);
    const int first = count(0x111111);
    ASSERT_GT(first, 0);
    fillTriangleFlat(target, sv(0, 0), sv(60, 0), sv(0, 40), 0x222222);  // the same surface again
    EXPECT_EQ(count(0x222222), 0);
    fillTriangleFlat(target, sv(0, 0), sv(60, 0), sv(0, 40, 0.4f), 0x333333);  // nearer over part of it
    EXPECT_GT(count(0x333333), 0);
    // A negative depth is never drawn.
    fillTriangleFlat(target, sv(0, 0, -0.5f), sv(60, 0, -0.5f), sv(0, 40, -0.5f), 0x444444);
    EXPECT_EQ(count(0x444444), 0);
}

TEST_F(RasterTest, FillsStayInsideTheViewportRect) {
    const Rect viewport{10, 8, 30, 20};
    const RasterTarget target = makeRasterTarget(fb, viewport);
    fillTriangleFlat(target, sv(-100, -100), sv(200, -100), sv(-100, 200), 0xABCDEF);
    EXPECT_EQ(count(0xABCDEF), 20 * 12);
    EXPECT_EQ(at(10, 8), 0xABCDEFu);
    EXPECT_EQ(at(29, 19), 0xABCDEFu);
    EXPECT_EQ(at(30, 19), 0u);
    EXPECT_EQ(at(9, 8), 0u);
    // A band limits it further.
    resize(64, 48);
    fillTriangleFlat(rasterBand(makeRasterTarget(fb, viewport), 12, 14), sv(-100, -100), sv(200, -100),
                     sv(-100, 200), 0xABCDEF);
    EXPECT_EQ(count(0xABCDEF), 20 * 2);
}

TEST_F(RasterTest, LineFromFarOutsideIsClippedToTheViewport) {
    const Rect viewport{10, 10, 50, 40};
    FrameBuffer expected = fb;
    drawLine2D(makeRasterTarget(fb, viewport), -2000000, -1500000, 30, 25, 0xFF0000);
    ref::line2D({&expected, viewport}, -2000000, -1500000, 30, 25, 0xFF0000);
    EXPECT_EQ(fb.pixels, expected.pixels);
    EXPECT_GT(count(0xFF0000), 10);
    for (int y = 0; y < fb.height; ++y)
        for (int x = 0; x < fb.width; ++x)
            if (at(x, y) == 0xFF0000u) {
                EXPECT_TRUE(viewport.contains(x, y)) << x << "," << y;
            }
    EXPECT_EQ(at(30, 25), 0xFF0000u);
    // A line wholly outside on one side draws nothing; lines leave depth alone.
    drawLine2D(makeRasterTarget(fb, viewport), -500, 0, -400, 30, 0x00FF00);
    EXPECT_EQ(count(0x00FF00), 0);
    EXPECT_EQ(std::count(fb.depth.begin(), fb.depth.end(), 1.0f), long(fb.depth.size()));
}

TEST_F(RasterTest, LinesOfEveryDirectionMatchTheReference) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> coord(-300, 300);
    const Rect viewport{3, 2, 61, 45};
    FrameBuffer expected = fb;
    for (int i = 0; i < 300; ++i) {
        const int x0 = coord(rng), y0 = coord(rng), x1 = coord(rng) / 4 + 30, y1 = coord(rng) / 4 + 20;
        const uint32_t color = uint32_t(i + 1) * 40503u & 0xFFFFFF;
        drawLine2D(makeRasterTarget(fb, viewport), x0, y0, x1, y1, color);
        ref::line2D({&expected, viewport}, x0, y0, x1, y1, color);
    }
    EXPECT_EQ(fb.pixels, expected.pixels);
}

// Drawn band by band (as the render threads do), each band plotting only its
// own rows, a line gives exactly the pixels of the whole line. Bands of one
// row, bands cut by the viewport's top and bottom, and lines starting far
// above or below a band all keep their pixels; so does a walk resumed at
// the pixel where it enters a band.
TEST_F(RasterTest, LinesDrawnBandByBandEqualTheWholeLine) {
    std::mt19937 rng(23);
    std::uniform_int_distribution<int> coord(-300, 300);
    const Rect viewport{3, 5, 61, 41};
    FrameBuffer whole = fb;
    struct Line {
        int x0, y0, x1, y1;
    };
    std::vector<Line> lines = {{30, 0, 30, 47}, {0, 20, 63, 20}, {60, 46, 2, 1}, {5, 1, 58, 46}, {40, -200, 41, 300}};
    for (int i = 0; i < 200; ++i) lines.push_back({coord(rng), coord(rng), coord(rng) / 4 + 30, coord(rng) / 4 + 20});
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        drawLine2D(makeRasterTarget(whole, viewport), l.x0, l.y0, l.x1, l.y1, uint32_t(i + 1) * 40503u & 0xFFFFFF);
    }
    for (int bands : {2, 3, 7, 48}) {
        SCOPED_TRACE(bands);
        std::fill(fb.pixels.begin(), fb.pixels.end(), 0u);
        FrameBuffer resumed = fb;
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line& l = lines[i];
            const uint32_t color = uint32_t(i + 1) * 40503u & 0xFFFFFF;
            LineWalk walk;
            const bool near = beginLine2D(viewport, l.x0, l.y0, l.x1, l.y1, walk);
            for (int band = 0; band < bands; ++band) {
                const int top = fb.height * band / bands, bottom = fb.height * (band + 1) / bands;
                drawLine2D(rasterBand(makeRasterTarget(fb, viewport), top, bottom), l.x0, l.y0, l.x1, l.y1, color);
                if (!near) continue;
                // Resumed at its first pixel in the band's rows, if any.
                LineWalk entry = walk;
                bool enters = true;
                while (enters && (entry.y < top || entry.y >= bottom)) enters = stepLine2D(entry);
                if (enters) drawLineWalk(rasterBand(makeRasterTarget(resumed, viewport), top, bottom), entry, color);
            }
        }
        EXPECT_EQ(fb.pixels, whole.pixels);
        EXPECT_EQ(resumed.pixels, whole.pixels);
    }
}

// Rows split for the threads: the viewport's rows shared evenly, the rows
// above and below it in the first and the last band; each triangle listed
// in every band its rows reach, in drawing order, and nowhere when it lies
// wholly off the frame.
TEST_F(RasterTest, TrianglesAreBinnedIntoTheBandsTheirRowsTouch) {
    RowBands bands;
    makeRowBands(bands, 48, 8, 40, 4);
    EXPECT_EQ(bands.top, (std::vector<int>{0, 16, 24, 32, 48}));
    ASSERT_EQ(bands.bandOf.size(), 48u);
    for (int y = 0; y < 48; ++y) EXPECT_TRUE(bands.top[size_t(bands.bandOf[size_t(y)])] <= y) << y;
    EXPECT_EQ(bands.bandOf[15], 0);
    EXPECT_EQ(bands.bandOf[16], 1);
    EXPECT_EQ(bands.bandOf[47], 3);

    PreparedMesh prepared;
    const std::pair<int, int> rows[] = {
        {-9, -1},   // 0: above the frame
        {-9, 0},    // 1: reaches row 0
        {15, 16},   // 2: across the first boundary
        {16, 23},   // 3: exactly band 1
        {10, 47},   // 4: every band
        {48, 60},   // 5: below the frame
        {31, 32},   // 6: bands 2 and 3
    };
    for (const auto& [top, bottom] : rows) prepared.rows.push_back({top, bottom});
    binPreparedMesh(prepared, bands);
    const std::vector<std::vector<uint32_t>> expected = {{1, 2, 4}, {2, 3, 4}, {4, 6}, {4, 6}};
    ASSERT_EQ(prepared.bandStart.size(), 5u);
    for (int b = 0; b < 4; ++b) {
        const std::vector<uint32_t> listed(prepared.bandTriangles.begin() + prepared.bandStart[size_t(b)],
                                           prepared.bandTriangles.begin() + prepared.bandStart[size_t(b) + 1]);
        EXPECT_EQ(listed, expected[size_t(b)]) << "band " << b;
    }
    // A frame without rows lists nothing.
    makeRowBands(bands, 0, 0, 0, 3);
    binPreparedMesh(prepared, bands);
    EXPECT_TRUE(prepared.bandTriangles.empty());
}

// Bands cut by measured work: narrow where the work is, wide where it is
// not, and still a partition of the rows when one row outweighs the rest.
TEST_F(RasterTest, BandsCutByWorkShareItEvenly) {
    const auto check = [](const RowBands& bands, int height) {
        ASSERT_EQ(bands.top.front(), 0);
        ASSERT_EQ(bands.top.back(), height);
        for (size_t b = 1; b < bands.top.size(); ++b) ASSERT_LE(bands.top[b - 1], bands.top[b]);
        for (int y = 0; y < height; ++y) {
            const int b = bands.bandOf[size_t(y)];
            ASSERT_TRUE(bands.top[size_t(b)] <= y && y < bands.top[size_t(b) + 1]) << y;
        }
    };
    std::vector<float> work(100, 1.0f);
    for (int y = 60; y < 80; ++y) work[size_t(y)] = 10.0f;  // 200 of the 280 in rows 60..79
    RowBands bands;
    makeRowBandsByWork(bands, 100, 0, 100, 4, work);
    check(bands, 100);
    EXPECT_EQ(bands.top, (std::vector<int>{0, 61, 68, 75, 100}));  // 70, 140 and 210 above each cut
    // Rows outside [first, last) never move the cut inside it.
    makeRowBandsByWork(bands, 100, 10, 90, 2, std::vector<float>(100, 1.0f));
    EXPECT_EQ(bands.top, (std::vector<int>{0, 50, 100}));
    // One row holding nearly everything: the bands around it may be empty.
    std::vector<float> spike(100, 0.001f);
    spike[40] = 1e6f;
    makeRowBandsByWork(bands, 100, 0, 100, 6, spike);
    check(bands, 100);
    // No measured work, or too few figures: the even cut.
    makeRowBandsByWork(bands, 100, 0, 100, 4, std::vector<float>(100, 0.0f));
    EXPECT_EQ(bands.top, (std::vector<int>{0, 25, 50, 75, 100}));
    makeRowBandsByWork(bands, 100, 0, 100, 4, std::vector<float>(10, 1.0f));
    EXPECT_EQ(bands.top, (std::vector<int>{0, 25, 50, 75, 100}));
}

class MeshDrawTest : public RasterTest {
protected:
    const Rect viewport{0, 0, 64, 48};
    EditorCamera camera;  // at (0, 4, -10) looking down a little
    MeshLighting lighting() const {
        MeshLighting l;
        l.viewProjection = viewProjection(camera, viewport);
        l.light = normalize({0.2f, 0.9f, -0.4f});
        l.eye = camera.position;
        return l;
    }
    static Mat4 placed(Vec3 position, Vec3 rotation = {}, Vec3 scale = {1, 1, 1}) {
        SceneObject o;
        o.position = position;
        o.rotation = rotation;
        o.scale = scale;
        return localMatrix(o);
    }
};

// Meshes prepared once and filled band by band from their bins give the
// pixels and depths of drawing each mesh in one pass, for any split of the
// rows.
TEST_F(MeshDrawTest, BinnedFillsEqualTheOnePassDraw) {
    EditorState state;
    buildMeshLibrary(state);
    const Rect cut{3, 5, 61, 41};
    const Mat4 worlds[] = {placed({0, 0, 0}), placed({-1.5f, 0.5f, 1}, {0.3f, 0.7f, 0}, {2, 1, 1}),
                           placed({1, 1.5f, -6}, {}, {3, 3, 3}), placed({2, -1, 3}, {1, 0, 0.4f})};
    const int meshes[] = {kMeshSphere, kMeshCube, kMeshCylinder, kMeshSphere};
    std::vector<PreparedMesh> prepared(4);
    FrameBuffer whole = fb;
    MeshMaterial material;
    for (size_t i = 0; i < 4; ++i) {
        material.selected = i == 1;
        const Mesh& mesh = state.meshes[size_t(meshes[i])];
        prepareMesh(mesh, worlds[i], lighting(), material, cut, prepared[i]);
        drawMesh(makeRasterTarget(whole, cut), mesh, worlds[i], lighting(), material);
    }
    EXPECT_GT(std::count_if(whole.pixels.begin(), whole.pixels.end(), [](uint32_t p) { return p != 0; }), 400);
    for (int count : {1, 2, 5, 36, 48}) {
        SCOPED_TRACE(count);
        resize(64, 48);
        RowBands bands;
        makeRowBands(bands, fb.height, cut.top, cut.bottom, count);
        for (PreparedMesh& p : prepared) binPreparedMesh(p, bands);
        for (int band = 0; band < count; ++band) {
            const RasterTarget target = rasterBand(makeRasterTarget(fb, cut), bands.top[size_t(band)],
                                                   bands.top[size_t(band) + 1]);
            for (const PreparedMesh& p : prepared) fillPreparedMeshBand(target, p, band);
        }
        EXPECT_EQ(fb.pixels, whole.pixels);
        EXPECT_EQ(fb.depth, whole.depth);
    }
}

TEST_F(MeshDrawTest, TriangleCrossingTheNearPlaneIsCutAndStillDrawn) {
    camera.pitch = 0;
    Mesh mesh;
    // A floor triangle from behind the camera to well in front of it.
    mesh.vertices = {{-3, 3, -12, 0x808080}, {3, 3, -12, 0x808080}, {0, 3, 5, 0x808080}};
    mesh.faces = {{0, 2, 1}, {0, 1, 2}};
    FrameBuffer expected = fb;
    MeshMaterial material;
    drawMesh(makeRasterTarget(fb, viewport), mesh, Mat4{}, lighting(), material);
    ref::mesh({&expected, viewport}, mesh, Mat4{}, lighting().viewProjection, lighting().light, camera.position,
              false, 0, material.matte, material.gloss, nullptr, false);
    EXPECT_GT(std::count_if(fb.pixels.begin(), fb.pixels.end(), [](uint32_t p) { return p != 0; }), 100);
    EXPECT_EQ(fb.pixels, expected.pixels);
}

// Two-sided meshes list each triangle twice, the twin (the other winding)
// next, and the view test decides both from one computation. Random pairs,
// some of them seen almost edge on, with a broken pair and single faces
// between them so that runs of pairs start at odd places, from cameras all
// around: every frame equals the reference, which tests each face alone.
TEST_F(MeshDrawTest, TwinFacesEqualTheReferenceFromEveryDirection) {
    resize(96, 72);
    const Rect wide{0, 0, 96, 72};
    std::mt19937 rng(41);
    std::uniform_real_distribution<float> coord(-2.0f, 2.0f), unit(0.0f, 1.0f);
    Mesh mesh;
    for (int i = 0; i < 240; ++i)
        mesh.vertices.push_back({coord(rng), coord(rng), coord(rng), uint32_t(rng()) & 0xFFFFFFu});
    std::uniform_int_distribution<int> vertex(0, 239);
    for (int i = 0; i < 160; ++i) {
        const MeshFace face{vertex(rng), vertex(rng), vertex(rng)};
        mesh.faces.push_back(face);
        if (i % 23 == 7) continue;  // a face without its twin
        if (i % 31 == 5) mesh.faces.push_back({face.b, face.c, face.a});  // not a twin: the same winding
        else mesh.faces.push_back({face.a, face.c, face.b});
    }
    // Pairs whose plane passes through the eye of one of the cameras below.
    const Vec3 eye{0.0f, 0.4f, -6.0f};
    for (int i = 0; i < 24; ++i) {
        const int a = int(mesh.vertices.size());
        const Vec3 p{coord(rng), coord(rng), coord(rng)}, q{coord(rng), coord(rng), coord(rng)};
        const float t = unit(rng);
        const Vec3 r = eye + (p - eye) * t + (q - eye) * (1.0f - t) * (1.0f + 1e-6f * float(i));
        for (const Vec3& v : {p, q, r}) mesh.vertices.push_back({v.x, v.y, v.z, 0x7F9FBF});
        mesh.faces.push_back({a, a + 1, a + 2});
        mesh.faces.push_back({a, a + 2, a + 1});
    }
    for (int view = 0; view < 12; ++view) {
        SCOPED_TRACE(view);
        const float yaw = 6.2831853f * float(view) / 12.0f;
        camera = EditorCamera{{-6.0f * std::sin(yaw), 0.4f, -6.0f * std::cos(yaw)}, yaw, 0.0f};
        resize(96, 72);
        FrameBuffer expected = fb;
        MeshLighting l = lighting();
        l.viewProjection = viewProjection(camera, wide);
        MeshMaterial material;
        drawMesh(makeRasterTarget(fb, wide), mesh, Mat4{}, l, material);
        ref::mesh({&expected, wide}, mesh, Mat4{}, l.viewProjection, l.light, l.eye, false, 0, material.matte,
                  material.gloss, nullptr, false);
        EXPECT_GT(std::count_if(fb.pixels.begin(), fb.pixels.end(), [](uint32_t p) { return p != 0; }), 500);
        EXPECT_EQ(fb.pixels, expected.pixels);
        EXPECT_EQ(fb.depth, expected.depth);
    }
}

// Every prepared triangle carries faceBrightness of its face, to the bit:
// the highlight's power is left out only where it cannot change the sum.
// Materials give exponents of about 28 (the default), 8, 116 (beyond the
// bound's 64), below 1 and negative, with no, negative and large gloss;
// lights come from every side, so bases run from 0 to 1.
TEST_F(MeshDrawTest, PreparedBrightnessIsTheFaceRuleToTheBit) {
    EditorState state;
    buildMeshLibrary(state);
    const Mesh& sphere = state.meshes[kMeshSphere];
    const Mat4 world = placed({0.3f, 3.4f, -4.0f}, {0.2f, 0.5f, 0.1f}, {1.3f, 1.1f, 1.2f});
    struct Material {
        float matte, gloss;
    };
    const Material materials[] = {{0.72f, 0.18f}, {1.0f, 0.5f}, {-0.5f, 0.3f}, {1.1f, 0.4f},
                                  {1.5f, 0.2f},   {0.3f, 0.0f}, {0.6f, -0.7f}, {0.05f, 40.0f}};
    std::mt19937 rng(5);
    std::normal_distribution<float> axis(0.0f, 1.0f);
    int checked = 0;
    for (const Material& m : materials) {
        for (int trial = 0; trial < 6; ++trial) {
            MeshLighting l = lighting();
            l.light = normalize({axis(rng), axis(rng), axis(rng)});
            if (trial == 0) l.light = normalize(l.eye - Vec3{0.3f, 3.4f, -4.0f});  // highlights at their brightest
            MeshMaterial material;
            material.matte = m.matte;
            material.gloss = m.gloss;
            PreparedMesh prepared;
            prepareMesh(sphere, world, l, material, viewport, prepared);
            // The front faces in order, as the per-face rule finds them.
            std::vector<float> expected;
            for (const MeshFace& face : sphere.faces) {
                const auto corner = [&](int i) {
                    const MeshVertex& v = sphere.vertices[size_t(i)];
                    return transformPoint(world, {v.x, v.y, v.z});
                };
                const Vec3 p0 = corner(face.a), p1 = corner(face.b), p2 = corner(face.c);
                const Vec3 n = normalize(cross(p1 - p0, p2 - p0)), toEye = normalize(l.eye - p0);
                if (dot(n, toEye) > 0.0f) expected.push_back(faceBrightness(n, l.light, toEye, m.matte, m.gloss));
            }
            ASSERT_EQ(prepared.triangles.size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i) {
                SCOPED_TRACE(i);
                ASSERT_EQ(std::bit_cast<uint32_t>(prepared.triangles[i].brightness),
                          std::bit_cast<uint32_t>(expected[i]));
            }
            checked += int(expected.size());
        }
    }
    EXPECT_GT(checked, 8 * 6 * 300);
}

TEST_F(MeshDrawTest, BackFacesAreCulledButOutlined) {
    EditorState state;
    buildMeshLibrary(state);
    const Mesh& ground = state.meshes[kMeshGround];  // faces point down: culled from above
    MeshMaterial material;
    drawMesh(makeRasterTarget(fb, viewport), ground, Mat4{}, lighting(), material);
    EXPECT_EQ(count(0), fb.width * fb.height);
    material.selected = true;
    drawMesh(makeRasterTarget(fb, viewport), ground, Mat4{}, lighting(), material);
    EXPECT_GT(count(0x56D6FF), 20);
    EXPECT_EQ(count(0) + count(0x56D6FF), fb.width * fb.height);
}

TEST_F(MeshDrawTest, FlatShadingUsesTheFirstVertexTintAndBrightness) {
    camera = EditorCamera{{0, 0, -5}, 0, 0};
    Mesh quad;
    quad.vertices = {{-1, -1, 0, 0x804020}, {1, -1, 0, 0xFFFFFF}, {1, 1, 0, 0xFFFFFF}, {-1, 1, 0, 0xFFFFFF}};
    quad.faces = {{0, 3, 2}, {0, 2, 1}};  // facing the camera (-z)
    MeshLighting l = lighting();
    l.light = {0, 0, 1};  // behind the quad: brightness 0.3 exactly
    MeshMaterial material;
    drawMesh(makeRasterTarget(fb, viewport), quad, Mat4{}, l, material);
    const uint32_t plain = uint32_t(int(128 * 0.3f)) << 16 | uint32_t(int(64 * 0.3f)) << 8 | uint32_t(int(32 * 0.3f));
    EXPECT_EQ(at(32, 24), plain);
    resize(64, 48);
    material.tint = 0x0080E0;  // (0x80 + 0x00) / 2, (0x40 + 0x80) / 2, (0x20 + 0xE0) / 2
    drawMesh(makeRasterTarget(fb, viewport), quad, Mat4{}, l, material);
    EXPECT_EQ(at(32, 24), uint32_t(int(64 * 0.3f)) << 16 | uint32_t(int(96 * 0.3f)) << 8 | uint32_t(int(128 * 0.3f)));
}

TEST_F(MeshDrawTest, TexturedStretchAndRepeat) {
    // A 3 x 1 texture on the face at x = 1 of the cube seen straight on.
    // Columns are trunc((W - 1) s): red below s = 0.5, blue above, green
    // only at s = 1. Stretch shows it once, Repeat with scale 4 four times.
    Texture tex;
    tex.width = 3;
    tex.height = 1;
    tex.pixels = {0xFF0000, 0x0000FF, 0x00FF00};
    resize(200, 60);
    const Rect wide{0, 0, 200, 60};
    camera = EditorCamera{{8, 0, 0}, -1.5707964f, 0};  // on +x looking at -x
    MeshLighting l;
    l.viewProjection = viewProjection(camera, wide);
    l.light = {1, 0, 0};
    l.eye = camera.position;
    const auto stripes = [&](const Mat4& world, bool repeat) {
        resize(200, 60);
        MeshMaterial material;
        material.texture = &tex;
        material.repeat = repeat;
        drawMesh(makeRasterTarget(fb, wide), buildCubeMesh(), world, l, material);
        FrameBuffer expected;
        expected.width = 200, expected.height = 60;
        expected.pixels.assign(200 * 60, 0);
        expected.depth.assign(200 * 60, 1.0f);
        ref::mesh({&expected, wide}, buildCubeMesh(), world, l.viewProjection, l.light, l.eye, false, 0,
                  material.matte, material.gloss, &tex, repeat);
        EXPECT_EQ(fb.pixels, expected.pixels);
        int changes = 0;
        uint32_t last = 0;
        for (int x = 0; x < 200; ++x) {
            const uint32_t p = at(x, 30);
            if (p != 0 && last != 0 && p != last) ++changes;
            if (p != 0) last = p;
        }
        return changes;
    };
    EXPECT_EQ(stripes(placed({0, 0, 0}), false), 1);
    EXPECT_EQ(stripes(placed({0, 0, 0}, {}, {1, 1, 4}), true), 7);
    // No texture pixels: white texels through the textured path.
    tex.pixels.clear();
    tex.width = 0;
    stripes(placed({0, 0, 0}), false);
    const uint32_t centre = at(100, 30);
    EXPECT_EQ(centre >> 16 & 255, centre & 255);
    EXPECT_GT(centre & 255, 200u);
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <numbers>

#include "render/frame_buffer.h"
#include "render/reference_raster.h"
#include "render/scene_view.h"
#include "render/thread_pool.h"
#include "scene/sample_scenes.h"
#include "scene/templates.h"

namespace {

// FNV-1a over the pixel values.
uint64_t pixelHash(const FrameBuffer& fb) {
    uint64_t h = 1469598103934665603ull;
    for (uint32_t p : fb.pixels) {
        for (int k = 0; k < 4; ++k) {
            h ^= (p >> (8 * k)) & 255;
            h *= 1099511628211ull;
        }
    }
    return h;
}

// For looking at a frame by eye: VIZO_DUMP_FRAMES=<folder> writes each
// compared frame there as a binary PPM.
void dumpFrame(const FrameBuffer& fb, const char* name) {
    const char* folder = std::getenv("VIZO_DUMP_FRAMES");
    if (!folder) return;
    const std::string path = std::string(folder) + "/" + name + ".ppm";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", fb.width, fb.height);
    for (uint32_t p : fb.pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                      static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
}

class SceneViewTest : public ::testing::Test {
protected:
    EditorState state;
    void SetUp() override {
        resetToTemplate(state, SceneTemplate::Basic);
        size(1360, 820);
    }
    void TearDown() override { setRenderThreadCount(1); }
    void size(int w, int h) {
        ensureFrameBuffer(state.frame, w, h);
        state.viewportRect = {0, 0, w, h};
    }
    uint32_t at(int x, int y) const { return state.frame.pixels[size_t(y) * size_t(state.frame.width) + size_t(x)]; }
    int count(uint32_t color) const {
        return int(std::count(state.frame.pixels.begin(), state.frame.pixels.end(), color));
    }
    // The optimised view against the reference, for every thread count given.
    void expectMatchesReference(bool meshesOnly, const char* name) {
        EditorState expected = state;
        ref::sceneView(expected, meshesOnly);
        dumpFrame(expected.frame, name);
        for (int threads : {1, 3, 8, 16}) {
            SCOPED_TRACE(threads);
            setRenderThreadCount(threads);
            std::fill(state.frame.pixels.begin(), state.frame.pixels.end(), 0x123456u);
            SceneViewOptions options;
            options.meshesOnly = meshesOnly;
            drawSceneView(state, options);
            EXPECT_TRUE(state.frame.pixels == expected.frame.pixels);
            EXPECT_TRUE(state.frame.depth == expected.frame.depth);
        }
    }
};

// The basic scene from the default editor camera over a 1360 x 820 viewport.
// Checked by eye once (camera wireframe and light arrow at the top, the cube
// selected with its outline and gizmo, the platform to the right, the grid
// visible through the culled ground) and pinned here. No icons are loaded in
// the test, so no text or image is part of the frame.
TEST_F(SceneViewTest, GoldenBasicFrame) {
    drawSceneView(state);
    dumpFrame(state.frame, "golden_basic");
    EXPECT_EQ(pixelHash(state.frame), 0x32026dc388215bd5ull) << std::hex << pixelHash(state.frame);
}

TEST_F(SceneViewTest, BasicSceneEqualsTheReference) {
    expectMatchesReference(false, "basic");
    expectMatchesReference(true, "basic_meshes");
}

TEST_F(SceneViewTest, HeavySceneEqualsTheReference) {
    buildHeavyScene(state);
    expectMatchesReference(false, "heavy");
    expectMatchesReference(true, "heavy_meshes");
}

TEST_F(SceneViewTest, CutViewportAndModesEqualTheReference) {
    // An editor-sized viewport, a textured tinted selected object, a child
    // object and Play mode: every path of the view against the reference.
    state.viewportRect = {230, 42, 1040, 688};
    Texture tex;
    tex.width = 4, tex.height = 4;
    for (int i = 0; i < 16; ++i) tex.pixels.push_back(uint32_t(i) * 0x0F0B07u);
    state.textures.push_back(tex);
    SceneObject& cube = state.objects[2];
    cube.hasTexture = true, cube.textureIndex = 0, cube.textureRepeat = true;
    cube.hasColorScript = true, cube.color = 0x3366CC;
    SceneObject child;
    child.meshIndex = kMeshSphere;
    child.position = {1.5f, 1, 0};
    child.parentIndex = 2;
    state.objects.push_back(child);
    state.selectedObject = 6;
    state.gizmoAxis = 2;
    expectMatchesReference(false, "cut_edit");
    state.playMode = true;
    expectMatchesReference(false, "cut_play");
}

// Flown forward from the default view, the grid lines along z start behind
// the camera: they are cut at the near plane and their visible part drawn,
// instead of vanishing whole. The centre line (i = 0) runs down the middle
// column of the view to its bottom edge.
TEST_F(SceneViewTest, GridLinesCrossingTheNearPlaneKeepTheirVisiblePart) {
    state.camera.position = {0.0f, 4.0f, -5.6f};
    state.selectedObject = -1;
    drawSceneView(state);
    int centreLinePixels = 0;
    for (int y = 410; y < 820; ++y) centreLinePixels += at(680, y) == 0x7A875Du;
    EXPECT_GT(centreLinePixels, 100);
    EXPECT_EQ(at(680, 819), 0x7A875Du);
    expectMatchesReference(false, "flown_forward");
    // Steeply down from just above the grid: most lines have one end behind
    // the camera, and some cross the far side of the view too.
    state.camera.position = {0.3f, -0.9f, 0.3f};
    state.camera.pitch = -1.1f;
    expectMatchesReference(false, "low_over_grid");
}

TEST_F(SceneViewTest, BackgroundChoice) {
    struct Case {
        const char* name;
        bool play;
        int selected;
        bool firstActive;
        uint32_t expected;
    };
    // Object 0 is a camera with 204060, object 1 a camera with 102030 at half brightness.
    const Case cases[] = {
        {"edit: the first camera", false, 2, true, 0x204060},
        {"edit: the selected camera", false, 1, true, 0x081018},
        {"play: the first active camera", true, 1, true, 0x204060},
        {"play: an inactive first camera falls to the selection", true, 1, false, 0x081018},
        {"play: inactive and nothing selected: the first camera", true, -1, false, 0x204060},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.objects.resize(3);
        state.objects[0].backgroundColor = 0x204060;
        state.objects[0].active = c.firstActive;
        state.objects[1] = state.objects[0];
        state.objects[1].active = false;
        state.objects[1].backgroundColor = 0x102030;
        state.objects[1].backgroundBrightness = 0.5f;
        state.playMode = c.play;
        state.selectedObject = c.selected;
        drawSceneView(state);
        EXPECT_EQ(at(5, 815), c.expected);
    }
    state.objects.clear();
    state.playMode = false;
    drawSceneView(state);
    EXPECT_EQ(at(5, 815), 0x2D2219u);
    EXPECT_GT(count(0x5B5E46), 1000);  // the grid still shows
    EXPECT_GT(count(0x7A875D), 100);
}

TEST_F(SceneViewTest, ViewportFillAndClearAreSeparate) {
    state.viewportRect = {100, 50, 300, 200};
    drawSceneView(state);
    EXPECT_EQ(at(99, 100), 0x221B16u);
    EXPECT_EQ(at(100, 50), 0x2D2219u);
    EXPECT_EQ(at(300, 100), 0x221B16u);
    EXPECT_EQ(state.viewportRect, (Rect{100, 50, 300, 200}));
    // With the outside covered by the caller, only the viewport is cleared:
    // its pixels and depths are those of the whole clear, the rest untouched,
    // at every thread count.
    const FrameBuffer whole = state.frame;
    SceneViewOptions options;
    options.outsideViewportCovered = true;
    for (int threads : {1, 8}) {
        setRenderThreadCount(threads);
        std::fill(state.frame.pixels.begin(), state.frame.pixels.end(), 0x123456u);
        std::fill(state.frame.depth.begin(), state.frame.depth.end(), -2.0f);
        drawSceneView(state, options);
        for (int y = 0; y < state.frame.height; ++y) {
            for (int x = 0; x < state.frame.width; ++x) {
                const size_t i = size_t(y) * size_t(state.frame.width) + size_t(x);
                const bool inside = x >= 100 && x < 300 && y >= 50 && y < 200;
                ASSERT_EQ(state.frame.pixels[i], inside ? whole.pixels[i] : 0x123456u) << x << "," << y;
                ASSERT_EQ(state.frame.depth[i], inside ? whole.depth[i] : -2.0f) << x << "," << y;
            }
        }
    }
}

TEST_F(SceneViewTest, InactiveObjectsAreHiddenButKeepTheirGizmo) {
    drawSceneView(state);
    const int cubeOutline = count(0x56D6FF);
    ASSERT_GT(cubeOutline, 0);
    state.objects[2].active = false;
    drawSceneView(state);
    EXPECT_EQ(count(0x56D6FF), 0);
    EXPECT_GT(count(0x78E2FF), 100);  // the centre handle
    EXPECT_GT(count(0x4A4BEB), 20);   // the X axis
    // A mesh beyond the library draws nothing and still gets a gizmo; with
    // mesh -1 and no kind it gets none.
    state.objects[2].active = true;
    state.objects[2].meshIndex = 99;
    drawSceneView(state);
    EXPECT_GT(count(0x78E2FF), 100);
    state.objects[2].meshIndex = -1;
    drawSceneView(state);
    EXPECT_EQ(count(0x78E2FF), 0);
}

TEST_F(SceneViewTest, PlayModeHidesMarkersOutlineAndGizmo) {
    state.playMode = true;
    drawSceneView(state);
    EXPECT_EQ(count(0xECDA4D), 0);
    EXPECT_EQ(count(0x56E2FF), 0);
    EXPECT_EQ(count(0x56D6FF), 0);
    EXPECT_EQ(count(0x78E2FF), 0);
    EXPECT_GT(count(0x5B5E46), 0);
    state.gameRuntime = true;
    drawSceneView(state);
    EXPECT_EQ(count(0x5B5E46), 0);
}

TEST_F(SceneViewTest, LightDirection) {
    // The y component is cos rx like the others' factor, so after
    // normalising it is 1 / sqrt 2 whatever rx is (short of pi / 2).
    Vec3 l = sceneLightDirection(state);
    EXPECT_NEAR(l.y, 0.70710678f, 1e-6f);
    EXPECT_NEAR(l.x, std::sin(0.4f) * 0.70710678f, 1e-6f);
    state.objects[1].rotation.x = std::numbers::pi_v<float> / 2;
    l = sceneLightDirection(state);
    EXPECT_NEAR(length(l), 0.0f, 1e-6f);
    state.objects.erase(state.objects.begin() + 1);
    l = sceneLightDirection(state);
    EXPECT_NEAR(l.x * std::sqrt(1.0034f), -0.45f, 1e-6f);
}

TEST_F(SceneViewTest, GizmoGeometryIsWhatIsDrawn) {
    drawSceneView(state);
    const GizmoGeometry g = gizmoGeometry(state);
    ASSERT_TRUE(g.visible);
    EXPECT_EQ(at(g.originX, g.originY), 0x78E2FFu);
    for (int axis = 0; axis < 3; ++axis) {
        ASSERT_TRUE(g.axisVisible[axis]);
        EXPECT_EQ(at(g.endX[axis], g.endY[axis]), gizmoAxisColor(axis + 1, false));
    }
    EXPECT_GT(g.endX[0], g.originX);  // +x goes right
    EXPECT_LT(g.endY[1], g.originY);  // +y goes up
    state.selectedObject = 42;
    EXPECT_FALSE(gizmoGeometry(state).visible);
}

TEST(CameraBackground, BytesScaleInPlace) {
    SceneObject o;
    o.backgroundColor = 0xFF8001;
    o.backgroundBrightness = 0.5f;
    EXPECT_EQ(cameraBackground(o), 0x7F4000u);
    o.backgroundBrightness = 7.0f;
    EXPECT_EQ(cameraBackground(o), 0xFF8001u);
    o.backgroundBrightness = -1.0f;
    EXPECT_EQ(cameraBackground(o), 0u);
}

}  // namespace

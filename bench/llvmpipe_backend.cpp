#include "llvmpipe_backend.h"

#if defined(VIZO_BENCH_LLVMPIPE)

#include <EGL/egl.h>
#include <EGL/eglext.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "render/camera.h"
#include "render/math3d.h"

namespace {

struct Context {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    int width = 0, height = 0;
};

bool makeContext(Context& c, int width, int height, std::string& error) {
    // Read by Mesa when the driver loads: llvmpipe, rasterising on the
    // calling thread alone.
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    setenv("LP_NUM_THREADS", "0", 1);
    const auto platformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!platformDisplay) return error = "no-egl-platform-display", false;
    c.display = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (c.display == EGL_NO_DISPLAY || !eglInitialize(c.display, &major, &minor)) return error = "no-egl", false;
    // Eight bits of alpha too: llvmpipe's buffer is then laid out as the
    // read-back asks (BGRA), and reading back is a copy.
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                 EGL_RED_SIZE,     8,               EGL_GREEN_SIZE,      8,
                                 EGL_BLUE_SIZE,    8,               EGL_ALPHA_SIZE,      8,
                                 EGL_DEPTH_SIZE,   24,              EGL_NONE};
    EGLConfig config;
    EGLint configs = 0;
    if (!eglChooseConfig(c.display, attributes, &config, 1, &configs) || configs == 0) return error = "no-config", false;
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    c.surface = eglCreatePbufferSurface(c.display, config, size);
    if (c.surface == EGL_NO_SURFACE) return error = "no-pbuffer", false;
    eglBindAPI(EGL_OPENGL_API);
    c.context = eglCreateContext(c.display, config, EGL_NO_CONTEXT, nullptr);
    if (c.context == EGL_NO_CONTEXT || !eglMakeCurrent(c.display, c.surface, c.surface, c.context))
        return error = "no-context", false;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer || std::string(renderer).find("llvmpipe") == std::string::npos) return error = "not-llvmpipe", false;
    c.width = width, c.height = height;
    return true;
}

// One object's triangles with unshared corners, so that flat shading takes
// each face's colour from its corners alike; and its matrix for OpenGL.
struct Batch {
    std::vector<float> positions;
    std::vector<uint8_t> colors;
    float matrix[16];  // column-major
    GLuint buffers[2] = {0, 0};  // positions and colours, uploaded once
    GLsizei vertices = 0;
};

// Clip space here has depth from 0 to w and y growing down the window;
// OpenGL's has depth from -w to w and y growing up.
void toOpenGL(const Mat4& m, float out[16]) {
    Mat4 g = m;
    for (int col = 0; col < 4; ++col) {
        g.m[4 + col] = -m.m[4 + col];
        g.m[8 + col] = 2.0f * m.m[8 + col] - m.m[12 + col];
    }
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) out[col * 4 + row] = g.m[row * 4 + col];
}

std::vector<Batch> batches(const EditorState& state) {
    const Mat4 viewProj = viewProjection(renderCamera(state), state.viewportRect);
    const std::vector<Mat4> world = worldMatrices(state.objects);
    std::vector<Batch> out;
    for (size_t k = 0; k < state.objects.size(); ++k) {
        const SceneObject& object = state.objects[k];
        if (!object.active || object.isEntity || object.isCamera || object.isLight || object.isText) continue;
        if (!object.hasShape || object.meshIndex < 0 || object.meshIndex >= int(state.meshes.size())) continue;
        const Mesh& mesh = state.meshes[size_t(object.meshIndex)];
        Batch& batch = out.emplace_back();
        toOpenGL(mul(viewProj, world[k]), batch.matrix);
        for (const MeshFace& face : mesh.faces) {
            const int corners[3] = {face.a, face.b, face.c};
            const PackedColor color = mesh.vertices[size_t(face.a)].color;
            for (int corner : corners) {
                const MeshVertex& v = mesh.vertices[size_t(corner)];
                batch.positions.insert(batch.positions.end(), {v.x, v.y, v.z});
                batch.colors.insert(batch.colors.end(), {uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color), 255});
            }
        }
    }
    return out;
}

void drawFrame(const Context& c, const std::vector<Batch>& all, std::vector<uint32_t>& readBack) {
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const Batch& batch : all) {
        glLoadMatrixf(batch.matrix);
        glBindBuffer(GL_ARRAY_BUFFER, batch.buffers[0]);
        glVertexPointer(3, GL_FLOAT, 0, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, batch.buffers[1]);
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, nullptr);
        glDrawArrays(GL_TRIANGLES, 0, batch.vertices);
    }
    glReadPixels(0, 0, c.width, c.height, GL_BGRA, GL_UNSIGNED_BYTE, readBack.data());
}

long coveredPixels(const std::vector<uint32_t>& pixels) {
    const uint32_t clear = pixels.empty() ? 0 : pixels[0];
    long n = 0;
    for (uint32_t p : pixels) n += p != clear;
    return n;
}

}  // namespace

LlvmpipeTiming timeLlvmpipeMeshes(const EditorState& state) {
    LlvmpipeTiming result;
    static Context context;
    const int width = state.frame.width, height = state.frame.height;
    if (context.display == EGL_NO_DISPLAY && !makeContext(context, width, height, result.error)) return result;
    if (context.width != width || context.height != height) return result.error = "size-changed", result;
    std::vector<Batch> all = batches(state);
    // The meshes live in buffers of the driver's, as a program drawing them
    // every frame would keep them.
    for (Batch& batch : all) {
        glGenBuffers(2, batch.buffers);
        glBindBuffer(GL_ARRAY_BUFFER, batch.buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.positions.size() * sizeof(float)), batch.positions.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, batch.buffers[1]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.colors.size()), batch.colors.data(), GL_STATIC_DRAW);
        batch.vertices = GLsizei(batch.positions.size() / 3);
    }
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glShadeModel(GL_FLAT);
    glEnable(GL_CULL_FACE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    std::vector<uint32_t> readBack(size_t(width) * size_t(height));
    // The faces the scene view keeps are those facing the camera; which
    // winding OpenGL must keep for that follows from the flip of y. Closed
    // shapes cover the same pixels either way, but open ones (the ground,
    // seen from above its culled side) do not: the right winding is the one
    // that covers less.
    long covered[2] = {0, 0};
    for (int winding = 0; winding < 2; ++winding) {
        glFrontFace(winding == 0 ? GL_CCW : GL_CW);
        drawFrame(context, all, readBack);
        covered[winding] = coveredPixels(readBack);
    }
    glFrontFace(covered[0] <= covered[1] ? GL_CCW : GL_CW);
    result.covered = std::min(covered[0], covered[1]);
    result.timing = timeFrames([&] { drawFrame(context, all, readBack); });
    for (Batch& batch : all) glDeleteBuffers(2, batch.buffers);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return result;
}

#else

LlvmpipeTiming timeLlvmpipeMeshes(const EditorState&) {
    LlvmpipeTiming result;
    result.error = "not-built";
    return result;
}

#endif

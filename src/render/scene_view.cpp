#include "render/scene_view.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <chrono>
#include <string>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif


#include "core/utf8.h"
#include "render/camera.h"
#include "render/draw_helpers.h"
#include "render/rasterizer.h"
#include "render/store_choice.h"
#include "render/thread_choice.h"
#include "render/thread_pool.h"

namespace {

constexpr uint32_t kFrameClear = 0x221B16;
constexpr uint32_t kDefaultBackground = 0x2D2219;
constexpr uint32_t kGridLine = 0x5B5E46;
constexpr uint32_t kGridCentreLine = 0x7A875D;
constexpr uint32_t kCameraWire = 0xECDA4D;
constexpr uint32_t kLightArrow = 0x56E2FF;
constexpr uint32_t kHandle = 0x78E2FF;
constexpr uint32_t kTextPanelFill = 0x312924;
constexpr uint32_t kTextPanelLine = 0x56D6FF;
constexpr uint32_t kTextDefault = 0xF5F8FC;

// ---------------------------------------------------------------------------
// The recorded view.

struct SceneOp {
    enum Kind { Clear, Fill, Line, MeshDraw, Host } kind = Clear;
    Rect rect;           // Fill
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // Line
    uint32_t color = 0;  // Clear, Fill, Line
    int mesh = -1;       // MeshDraw: index into meshes
    int line = -1;       // Line: index of its walk into lines
    std::function<void(FrameBuffer&)> host;  // Host: runs alone on the calling thread
};

// Borrows the mesh and the material's texture from the editor state. With several bands, one task
// writes prepared and the bands then only read it.
struct MeshJob {
    const Mesh* mesh = nullptr;
    Mat4 world;
    MeshMaterial material;
    PreparedMesh prepared;
};

// The time each row took in the plan's frames before, kept by playPlan: the
// bands of the next frame are cut so that each takes an equal share. Each
// band's time is spread evenly over its rows, and blended a quarter into
// what the row had: a row's figure follows the scene within about ten
// frames, and one frame's noise moves the cut little (blending half in cut
// the heavy scene's bands a tenth apart on eight threads).
struct RowTimes {
    std::vector<float> perRow;  // per row of the frame; empty until measured
    int height = -1;
    Rect viewport;
};

struct ScenePlan {
    std::vector<SceneOp> ops;
    std::vector<MeshJob> meshes;  // the first meshCount are this frame's; the rest keep their storage
    size_t meshCount = 0;
    // Each line's walk after the clip, and where the walk enters each band
    // (bands entries per line, made by playPlan when the rows are split).
    std::vector<LineWalk> lines;
    std::vector<LineWalk> bandEntries;
    std::vector<char> entersBand;
    RowBands bands;  // the rows of each band, made by playPlan
    LocalMatrices localMatrices;  // the objects' local matrices of the frame before
    RowTimes rowTimes;
    StoreChoice clearStores;
    bool streamClear = true;           // this frame's clear streams
    // This frame's work per band (its own, less its waits), summed over the
    // band's runs: what the next frame's bands are cut by (RowTimes), and
    // in sum what the kind of the clear's stores is chosen by, since plain
    // stores leave the rows in the cache for the drawing and streaming ones
    // do not.
    std::vector<double> workSeconds;
    // Set once mesh k (k < meshCount) is prepared and binned, or the band
    // entries of line k - meshCount are found: bands may start before all are.
    std::unique_ptr<std::atomic<int>[]> ready;
    size_t readyCapacity = 0;
    MeshLighting lighting;
    Rect viewport;
    bool clearOnlyViewport = false;
    void clear(uint32_t color) {
        SceneOp op;
        op.kind = SceneOp::Clear;
        op.color = color;
        ops.push_back(std::move(op));
    }
    void fill(Rect rect, uint32_t color) {
        SceneOp op;
        op.kind = SceneOp::Fill;
        op.rect = rect;
        op.color = color;
        ops.push_back(std::move(op));
    }
    void line(int x0, int y0, int x1, int y1, uint32_t color) {
        SceneOp op;
        op.kind = SceneOp::Line;
        op.x0 = x0, op.y0 = y0, op.x1 = x1, op.y1 = y1;
        op.color = color;
        LineWalk walk;
        if (!beginLine2D(viewport, x0, y0, x1, y1, walk)) return;  // nothing near the viewport
        op.line = int(lines.size());
        lines.push_back(walk);
        ops.push_back(std::move(op));
    }
    void line3D(Vec3 a, Vec3 b, uint32_t color) {
        int x0, y0, x1, y1;
        if (projectLine3D(a, b, lighting.viewProjection, viewport, x0, y0, x1, y1)) line(x0, y0, x1, y1, color);
    }
    void mesh(const Mesh& m, const Mat4& world, const MeshMaterial& material) {
        if (meshCount == meshes.size()) meshes.emplace_back();
        MeshJob& job = meshes[meshCount];
        job.mesh = &m;
        job.world = world;
        job.material = material;
        SceneOp op;
        op.kind = SceneOp::MeshDraw;
        op.mesh = int(meshCount++);
        ops.push_back(std::move(op));
    }
    void host(std::function<void(FrameBuffer&)> fn) {
        SceneOp op;
        op.kind = SceneOp::Host;
        op.host = std::move(fn);
        ops.push_back(std::move(op));
    }
};

// Fill n words with one value, sixteen bytes per store. The clear writes
// the frame once and reads none of it, so the aligned middle may go around
// the cache (streaming stores; the clear fences after them) or not, as
// measured faster (store_choice.h). Either way the stores are written out
// sixteen bytes at a time: a plain loop is not vectorised at this build's
// optimisation level and would take three times as long.
void fillWords(uint32_t* out, size_t n, uint32_t value, bool streaming) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(int(value));
    for (; i < n && (reinterpret_cast<uintptr_t>(out + i) & 15) != 0; ++i) out[i] = value;
    if (streaming)
        for (; i + 4 <= n; i += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(out + i), v);
    else
        for (; i + 4 <= n; i += 4) _mm_store_si128(reinterpret_cast<__m128i*>(out + i), v);
#else
    (void)streaming;
#endif
    std::fill(out + i, out + n, value);
}

void fillDepth(float* out, size_t n, bool streaming) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128 one = _mm_set1_ps(1.0f);
    for (; i < n && (reinterpret_cast<uintptr_t>(out + i) & 15) != 0; ++i) out[i] = 1.0f;
    if (streaming)
        for (; i + 4 <= n; i += 4) _mm_stream_ps(out + i, one);
    else
        for (; i + 4 <= n; i += 4) _mm_store_ps(out + i, one);
#else
    (void)streaming;
#endif
    std::fill(out + i, out + n, 1.0f);
}

void fenceStreamingStores(bool streaming) {
#if defined(__SSE2__)
    if (streaming) _mm_sfence();
#else
    (void)streaming;
#endif
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Waits until item k of the plan is ready; returns the seconds it waited.
double awaitReady(const ScenePlan& plan, size_t k) {
    if (plan.ready[k].load(std::memory_order_acquire) != 0) return 0.0;
    const auto start = std::chrono::steady_clock::now();
    // Short waits spin; a long one (the preparing thread descheduled on a
    // busy machine) gives the core away.
    for (int spins = 0; plan.ready[k].load(std::memory_order_acquire) == 0; ++spins) {
        if (spins >= 2000) {
            std::this_thread::yield();
            continue;
        }
#if defined(__SSE2__)
        _mm_pause();
#endif
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Plays ops [from, to) on the rows of one band. With one band the meshes
// are drawn as they come (each triangle filled as soon as it is made);
// otherwise they are prepared by the tasks of the same job, and each mesh
// and line is waited for until it is ready, the wait added to waited.
void playRows(FrameBuffer& fb, ScenePlan& plan, size_t from, size_t to, int band, double& waited) {
    const int bands = plan.bands.count();
    const bool prepareHere = bands == 1;
    const int top = plan.bands.top[size_t(band)], bottom = plan.bands.top[size_t(band) + 1];
    const RasterTarget target = rasterBand(makeRasterTarget(fb, plan.viewport), top, bottom);
    for (size_t i = from; i < to; ++i) {
        const SceneOp& op = plan.ops[i];
        switch (op.kind) {
            case SceneOp::Clear: {
                const bool streaming = plan.streamClear;
                // A clear followed by a fill is done in one pass over the rows.
                const bool fused = i + 1 < to && plan.ops[i + 1].kind == SceneOp::Fill;
                Rect inner = fused ? plan.ops[i + 1].rect : Rect{};
                inner.left = std::clamp(inner.left, 0, fb.width);
                inner.right = std::clamp(inner.right, 0, fb.width);
                inner.top = std::clamp(inner.top, 0, fb.height);
                inner.bottom = std::clamp(inner.bottom, 0, fb.height);
                const bool hasInner = fused && inner.left < inner.right && inner.top < inner.bottom;
                const uint32_t innerColor = fused ? plan.ops[i + 1].color : 0;
                if (plan.clearOnlyViewport) {
                    // The viewport's pixels, in the colour of the fill that
                    // follows when that is the viewport's own, and its depths;
                    // everything else is painted over later.
                    const bool viewportFill = fused && plan.ops[i + 1].rect == plan.viewport;
                    const uint32_t color = viewportFill ? innerColor : op.color;
                    Rect r = plan.viewport;
                    r.left = std::clamp(r.left, 0, fb.width), r.right = std::clamp(r.right, r.left, fb.width);
                    r.top = std::clamp(r.top, top, bottom), r.bottom = std::clamp(r.bottom, r.top, bottom);
                    for (int y = r.top; y < r.bottom; ++y) {
                        const size_t at = size_t(y) * size_t(fb.width) + size_t(r.left);
                        fillDepth(fb.depth.data() + at, size_t(r.right - r.left), streaming);
                        fillWords(fb.pixels.data() + at, size_t(r.right - r.left), color, streaming);
                    }
                    fenceStreamingStores(streaming);
                    if (viewportFill) ++i;
                    break;
                }
                for (int y = top; y < bottom; ++y) {
                    uint32_t* row = fb.pixels.data() + size_t(y) * size_t(fb.width);
                    float* depth = fb.depth.data() + size_t(y) * size_t(fb.width);
                    fillDepth(depth, size_t(fb.width), streaming);
                    if (hasInner && y >= inner.top && y < inner.bottom) {
                        fillWords(row, size_t(inner.left), op.color, streaming);
                        fillWords(row + inner.left, size_t(inner.right - inner.left), innerColor, streaming);
                        fillWords(row + inner.right, size_t(fb.width - inner.right), op.color, streaming);
                    } else {
                        fillWords(row, size_t(fb.width), op.color, streaming);
                    }
                }
                fenceStreamingStores(streaming);
                if (fused) ++i;
                break;
            }
            case SceneOp::Fill: {
                Rect r = op.rect;
                r.top = std::max(r.top, top);
                r.bottom = std::min(r.bottom, bottom);
                fillRect(fb, r, op.color);
                break;
            }
            case SceneOp::Line: {
                if (prepareHere) {
                    drawLineWalk(target, plan.lines[size_t(op.line)], op.color);
                    break;
                }
                waited += awaitReady(plan, plan.meshCount + size_t(op.line));
                const size_t entry = size_t(op.line) * size_t(bands) + size_t(band);
                if (plan.entersBand[entry]) drawLineWalk(target, plan.bandEntries[entry], op.color);
                break;
            }
            case SceneOp::MeshDraw: {
                MeshJob& job = plan.meshes[size_t(op.mesh)];
                if (prepareHere) {
                    drawMesh(target, *job.mesh, job.world, plan.lighting, job.material);
                } else {
                    waited += awaitReady(plan, size_t(op.mesh));
                    fillPreparedMeshBand(target, job.prepared, band);
                }
                break;
            }
            case SceneOp::Host: break;
        }
    }
}

// Walks one line once and keeps the state where it enters each band, so
// that each band plots only its own stretch of the line.
void findBandEntries(ScenePlan& plan, int line) {
    const int bands = plan.bands.count();
    const int height = int(plan.bands.bandOf.size());
    LineWalk walk = plan.lines[size_t(line)];
    LineWalk* entries = plan.bandEntries.data() + size_t(line) * size_t(bands);
    char* enters = plan.entersBand.data() + size_t(line) * size_t(bands);
    int band = -1;  // the band of the row last plotted
    do {
        const int row = walk.y;
        if (row < 0 || row >= height) {
            band = -1;
            continue;
        }
        const int here = plan.bands.bandOf[size_t(row)];
        if (here == band) continue;
        band = here;
        entries[band] = walk;
        enters[band] = 1;
    } while (stepLine2D(walk));
}

// Bands of rows handed to the render threads: one per thread. The bands
// are cut to equal measured times, and every further band would set up
// again each triangle that crosses into it.
int bandCount(int rows, int threads) {
    if (threads <= 1) return 1;
    return std::clamp(rows / 8, 1, threads);
}


void cutBandsByRowTimes(ScenePlan& plan, RowTimes& times, int height, int first, int last, int bands) {
    if (times.height != height || !(times.viewport == plan.viewport)) {
        times.perRow.clear();
        times.height = height;
        times.viewport = plan.viewport;
    }
    if (times.perRow.empty()) makeRowBands(plan.bands, height, first, last, bands);
    else makeRowBandsByWork(plan.bands, height, first, last, bands, times.perRow);
}

void learnRowTimes(const ScenePlan& plan, RowTimes& times) {
    const int height = times.height;
    if (times.perRow.size() != size_t(height)) times.perRow.assign(size_t(height), 0.0f);
    const bool first = std::all_of(times.perRow.begin(), times.perRow.end(), [](float t) { return t == 0.0f; });
    for (int b = 0; b < plan.bands.count(); ++b) {
        const int top = plan.bands.top[size_t(b)], bottom = plan.bands.top[size_t(b) + 1];
        if (bottom <= top) continue;
        const float each = float(plan.workSeconds[size_t(b)] / double(bottom - top));
        for (int y = top; y < bottom; ++y) {
            float& t = times.perRow[size_t(y)];
            t = first ? each : 0.75f * t + 0.25f * each;
        }
    }
}

void playPlan(FrameBuffer& fb, ScenePlan& plan) {
    if (fb.pixels.empty() || fb.width < 1 || fb.height < 1) return;
    const int threads = renderThreadCount();
    // The bands share the viewport's rows, where the work is; the rows above
    // and below it go to the first and the last band.
    const int first = std::clamp(plan.viewport.top, 0, fb.height);
    const int last = std::clamp(plan.viewport.bottom, first, fb.height);
    const int bands = bandCount(last - first, threads);
    RowTimes& times = plan.rowTimes;
    // The clear's stores as measured fastest for what it covers.
    const bool clears =
        std::any_of(plan.ops.begin(), plan.ops.end(), [](const SceneOp& op) { return op.kind == SceneOp::Clear; });
    if (clears) {
        const Rect& v = plan.viewport;
        const size_t area = plan.clearOnlyViewport
                                ? size_t(std::max(std::min(v.right, fb.width) - std::max(v.left, 0), 0)) *
                                      size_t(std::max(std::min(v.bottom, fb.height) - std::max(v.top, 0), 0))
                                : size_t(fb.width) * size_t(fb.height);
        plan.streamClear = clearStreams(plan.clearStores, area * (sizeof(uint32_t) + sizeof(float)));
    }
    plan.workSeconds.assign(size_t(bands), 0.0);
    // Plays ops [from, to) band by band, timing each band's own work.
    const auto playBand = [&fb, &plan](size_t from, size_t to, int band) {
        const auto start = std::chrono::steady_clock::now();
        double waited = 0.0;
        playRows(fb, plan, from, to, band, waited);
        plan.workSeconds[size_t(band)] += secondsSince(start) - waited;
    };
    const auto nextHost = [&plan](size_t from) {
        while (from < plan.ops.size() && plan.ops[from].kind != SceneOp::Host) ++from;
        return from;
    };
    size_t from = 0;
    if (bands == 1) {
        makeRowBands(plan.bands, fb.height, first, last, 1);
    } else {
        cutBandsByRowTimes(plan, times, fb.height, first, last, bands);
        const size_t meshes = plan.meshCount, lines = plan.lines.size();
        plan.bandEntries.resize(lines * size_t(bands));
        plan.entersBand.assign(lines * size_t(bands), 0);
        if (plan.readyCapacity < meshes + lines) {
            plan.readyCapacity = std::max(meshes + lines, plan.readyCapacity * 2);
            plan.ready = std::make_unique<std::atomic<int>[]>(plan.readyCapacity);
        }
        for (size_t k = 0; k < meshes + lines; ++k) plan.ready[k].store(0, std::memory_order_relaxed);
        // One job: every mesh prepared and binned and every line walked, then
        // the bands of the ops before the first host step. Tasks are handed
        // out in index order, so a band waits only for items already taken
        // by running threads, and starts on what is ready while the rest is
        // still being prepared.
        const size_t to = nextHost(0);
        const int items = int(meshes + lines);
        runRenderTasks(items + (to > 0 ? bands : 0), [&, meshes, items, to](int i) {
            if (i < int(meshes)) {
                MeshJob& job = plan.meshes[size_t(i)];
                prepareMesh(*job.mesh, job.world, plan.lighting, job.material, plan.viewport, job.prepared);
                binPreparedMesh(job.prepared, plan.bands);
            } else if (i < items) {
                findBandEntries(plan, i - int(meshes));
            } else {
                playBand(0, to, i - items);
                return;
            }
            plan.ready[size_t(i)].store(1, std::memory_order_release);
        });
        if (to > 0) {
            if (to < plan.ops.size()) plan.ops[to].host(fb);
            from = to + 1;
        }
    }
    while (from < plan.ops.size()) {
        const size_t to = nextHost(from);
        if (to > from) runRenderTasks(bands, [&](int band) { playBand(from, to, band); });
        if (to < plan.ops.size()) plan.ops[to].host(fb);
        from = to + 1;
    }
    if (bands > 1) learnRowTimes(plan, times);
    if (clears) {
        double seconds = 0.0;
        for (double t : plan.workSeconds) seconds += t;
        recordClearedFrameTime(plan.clearStores, seconds);
    }
}

// r = normalised (v.z, 0, -v.x), or (1, 0, 0) when that vanishes.
Vec3 flatRight(Vec3 v) {
    Vec3 r = normalize({v.z, 0.0f, -v.x});
    if (dot(r, r) <= 0.0001f) r = {1.0f, 0.0f, 0.0f};
    return r;
}

Vec3 lightVector(const SceneObject& light) {
    const float rx = light.rotation.x, ry = light.rotation.y;
    return normalize({std::sin(ry) * std::cos(rx), std::cos(rx), std::cos(ry) * std::cos(rx)});
}

void recordIconMarker(ScenePlan& plan, const Icon& icon, Vec3 position, bool selected) {
    if (!icon.loaded()) return;
    ScreenVertex s;
    if (!projectToScreen(transformClip(plan.lighting.viewProjection, position), plan.viewport, s)) return;
    const int size = selected ? 28 : 24;
    const int left = int(s.x) - size / 2, top = int(s.y) - size / 2;
    // Leaves a border of 3 pixels around the 28-pixel icon: at s.x = 100, left is 86 and the fill
    // covers 83 to 116. Recorded first so that the icon lands on top.
    if (selected) plan.fill({left - 3, top - 3, left + 31, top + 31}, kHandle);
    const Icon* image = &icon;
    // Captures a pointer, so the icon must outlive the playing of the plan.
    plan.host([image, left, top, size](FrameBuffer& fb) { drawImageAt(fb, *image, left, top, size); });
}

void recordCameraWire(ScenePlan& plan, Vec3 p, const SceneObject& object) {
    const Vec3 f = forwardVector(object.rotation.y, object.rotation.x);
    const Vec3 r = flatRight(f);
    const Vec3 u = normalize(cross(f, r));
    const Vec3 c = p + f * 2.4f;
    // Listed around the rim, so joining each corner to the next draws the four sides and not the
    // diagonals.
    const Vec3 corners[4] = {c + r * 0.8f + u * 0.55f, c - r * 0.8f + u * 0.55f, c - r * 0.8f - u * 0.55f,
                             c + r * 0.8f - u * 0.55f};
    plan.line3D(p, c, kCameraWire);
    for (const Vec3& corner : corners) plan.line3D(p, corner, kCameraWire);
    for (int k = 0; k < 4; ++k) plan.line3D(corners[k], corners[(k + 1) % 4], kCameraWire);
}

void recordLightArrow(ScenePlan& plan, Vec3 p, const SceneObject& object) {
    const Vec3 d = lightVector(object);
    const Vec3 tip = p + d * 3.0f;
    const Vec3 r = flatRight(d);
    const Vec3 u = normalize(cross(d, r));
    const Vec3 back = tip - d * 0.42f;
    plan.line3D(p, tip, kLightArrow);
    plan.line3D(tip, back + r * 0.28f, kLightArrow);
    plan.line3D(tip, back - r * 0.28f, kLightArrow);
    plan.line3D(tip, back + u * 0.28f, kLightArrow);
    plan.line3D(tip, back - u * 0.28f, kLightArrow);
}

void recordText(ScenePlan& plan, const SceneObject& object, Vec3 position, bool selected) {
    ScreenVertex s;
    if (!projectToScreen(transformClip(plan.lighting.viewProjection, position), plan.viewport, s)) return;
    const int x = int(s.x), y = int(s.y);
    std::string text = object.text.empty() ? std::string("Text") : object.text;
    // Absolute values keep a mirrored object from shrinking its text: scale (1, -2, 3) gives 2,
    // and textSize 24 then gives 48 pixels. Distance from the camera plays no part.
    const float meanScale =
        std::max((std::fabs(object.scale.x) + std::fabs(object.scale.y) + std::fabs(object.scale.z)) / 3.0f, 0.4f);
    // Clamped as a float first: the conversion of a huge size is then defined.
    const int height = int(std::clamp(meanScale * object.textSize, 8.0f, 128.0f));
    const uint32_t color = object.hasColorScript ? (object.color & 0xFFFFFFu) : kTextDefault;
    if (selected) {
        // The cap keeps the product below within int. It cannot change the width, estimated at
        // half the height per character, because the limit of 260 is reached far earlier.
        const int length = int(std::min<size_t>(utf8::length(text), 100000));
        const int w = std::clamp(height * length / 2 + 18, 72, 260);
        const Rect panel{x - 7, y - 5, x + w, y + 9 + height};
        plan.host([panel](FrameBuffer& fb) { drawBevelPanel(fb, panel, kTextPanelFill, kTextPanelLine); });
    }
    plan.host([x, y, text = std::move(text), color, height](FrameBuffer& fb) {
        drawText(fb, x, y, text, color, height, 600);
    });
}

// While playing, the first active camera wins. Failing that, or when editing, it is the selected
// camera, then the first camera in the list whether active or not; -1 means none.
int backgroundObject(const EditorState& state) {
    const auto& objects = state.objects;
    if ((state.playMode || state.gameRuntime) && !objects.empty()) {
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i].isCamera && objects[i].active) return int(i);
    }
    if (isValidObjectIndex(state, state.selectedObject) && objects[size_t(state.selectedObject)].isCamera)
        return state.selectedObject;
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].isCamera) return int(i);
    return -1;
}

void buildPlan(EditorState& state, const SceneViewOptions& options, ScenePlan& plan) {
    const Rect viewport = state.viewportRect;
    plan.viewport = viewport;
    plan.clearOnlyViewport = options.outsideViewportCovered;
    plan.clear(kFrameClear);
    const int background = backgroundObject(state);
    plan.fill(viewport, background >= 0 ? cameraBackground(state.objects[size_t(background)]) : kDefaultBackground);

    const EditorCamera camera = renderCamera(state);
    plan.lighting.viewProjection = viewProjection(camera, viewport);
    plan.lighting.light = sceneLightDirection(state);
    plan.lighting.eye = camera.position;

    const bool overlays = !state.playMode && !state.gameRuntime;
    const bool markersHidden = state.playMode || state.gameRuntime;
    if (!state.gameRuntime && !options.meshesOnly) {
        // The lines along z run from -9 to 11, the length of the ground.
        for (int i = -9; i <= 9; ++i) {
            const float f = float(i);
            const uint32_t color = i == 0 ? kGridCentreLine : kGridLine;
            plan.line3D({f, -1.02f, -9.0f}, {f, -1.02f, 11.0f}, color);
            plan.line3D({-9.0f, -1.01f, f}, {9.0f, -1.01f, f}, color);
        }
    }

    const std::vector<Mat4> world = worldMatrices(state.objects, plan.localMatrices);
    auto positionOf = [&](size_t k) { return Vec3{world[k].m[3], world[k].m[7], world[k].m[11]}; };
    for (size_t k = 0; k < state.objects.size(); ++k) {
        const SceneObject& object = state.objects[k];
        if (!object.active) continue;
        const bool isMarker = object.isEntity || object.isCamera || object.isLight;
        if (isMarker && markersHidden) continue;
        const bool selected = int(k) == state.selectedObject;
        if (options.meshesOnly && (isMarker || object.isText)) continue;
        if (object.isEntity) {
            recordIconMarker(plan, state.icons[kIconEntity], positionOf(k), selected);
        } else if (object.isCamera) {
            const Vec3 p = positionOf(k);
            recordCameraWire(plan, p, object);
            recordIconMarker(plan, state.icons[kIconCamera], p, selected);
        } else if (object.isLight) {
            const Vec3 p = positionOf(k);
            recordLightArrow(plan, p, object);
            recordIconMarker(plan, state.icons[kIconLight], p, selected);
        } else if (object.isText) {
            recordText(plan, object, positionOf(k), overlays && selected);
        } else if (object.hasShape && object.meshIndex >= 0 && object.meshIndex < int(state.meshes.size())) {
            MeshMaterial material;
            material.tint = object.hasColorScript ? object.color : 0;
            material.matte = object.matte;
            material.gloss = object.gloss;
            if (object.hasTexture && object.textureIndex >= 0 && object.textureIndex < int(state.textures.size()))
                material.texture = &state.textures[size_t(object.textureIndex)];
            material.repeat = object.textureRepeat;
            material.selected = overlays && selected && !options.meshesOnly;
            plan.mesh(state.meshes[size_t(object.meshIndex)], world[k], material);
        }
    }

    if (overlays && !options.meshesOnly) {
        const GizmoGeometry gizmo = gizmoGeometry(state, plan.lighting.viewProjection, viewport);
        if (gizmo.visible) {
            for (int axis = 0; axis < 3; ++axis) {
                if (!gizmo.axisVisible[axis]) continue;
                const uint32_t color = gizmoAxisColor(axis + 1, state.gizmoAxis == axis + 1);
                const int ex = gizmo.endX[axis], ey = gizmo.endY[axis];
                plan.line(gizmo.originX, gizmo.originY, ex, ey, color);
                plan.fill({ex - 4, ey - 4, ex + 5, ey + 5}, color);
            }
            plan.fill({gizmo.originX - 5, gizmo.originY - 5, gizmo.originX + 6, gizmo.originY + 6}, kHandle);
        }
    }
}

}  // namespace

// Scales each channel in place and truncates: 0x804020 at brightness 0.5 becomes 0x402010. Bits
// above the low 24 are dropped.
uint32_t cameraBackground(const SceneObject& object) {
    const float f = std::clamp(object.backgroundBrightness, 0.0f, 1.0f);
    const auto channel = [f](uint32_t c, int shift) {
        const float v = float((c >> shift) & 255) * f;
        return uint32_t(std::clamp(v, 0.0f, 255.0f)) << shift;
    };
    const uint32_t c = object.backgroundColor;
    return channel(c, 16) | channel(c, 8) | channel(c, 0);
}

// Takes the first light in the list, active or not; later lights have no effect.
Vec3 sceneLightDirection(const EditorState& state) {
    for (const SceneObject& object : state.objects)
        if (object.isLight) return lightVector(object);
    // The squares of 0.45, 0.85 and 0.28 add up to 1.0034, so dividing by the root gives the unit
    // vector that shading expects.
    const float norm = std::sqrt(1.0034f);
    return {-0.45f / norm, 0.85f / norm, -0.28f / norm};
}

uint32_t gizmoAxisColor(int axis, bool dragged) {
    switch (axis) {
        case 1: return dragged ? 0x808AFF : 0x4A4BEB;
        case 2: return dragged ? 0x7EECA0 : 0x76D25F;
        case 3: return dragged ? 0xFFB47E : 0xF59152;
        default: return kHandle;
    }
}

GizmoGeometry gizmoGeometry(const EditorState& state, const Mat4& viewProjection, const Rect& viewport) {
    GizmoGeometry g;
    if (!isValidObjectIndex(state, state.selectedObject)) return g;
    if (!objectHasVisual(state.objects[size_t(state.selectedObject)])) return g;
    g.origin = worldPosition(state.objects, state.selectedObject);
    ScreenVertex o;
    if (!projectToScreen(transformClip(viewProjection, g.origin), viewport, o)) return g;
    g.visible = true;
    g.originX = int(o.x);
    g.originY = int(o.y);
    const Vec3 axes[3] = {{1.25f, 0, 0}, {0, 1.25f, 0}, {0, 0, 1.25f}};
    for (int axis = 0; axis < 3; ++axis) {
        ScreenVertex e;
        if (!projectToScreen(transformClip(viewProjection, g.origin + axes[axis]), viewport, e)) continue;
        g.axisVisible[axis] = true;
        g.endX[axis] = int(e.x);
        g.endY[axis] = int(e.y);
    }
    return g;
}

// Uses the same camera and viewport as buildPlan, so the positions match the handles drawn for the
// same state.
GizmoGeometry gizmoGeometry(const EditorState& state) {
    return gizmoGeometry(state, viewProjection(renderCamera(state), state.viewportRect), state.viewportRect);
}

// Sets only what recordIconMarker reads. The plan has no clear, so the icon goes onto the frame as
// it stands.
void drawIconMarker(EditorState& state, const Icon& icon, Vec3 worldPosition, const Mat4& viewProjection,
                    bool selected) {
    ScenePlan plan;
    plan.viewport = state.viewportRect;
    plan.lighting.viewProjection = viewProjection;
    recordIconMarker(plan, icon, worldPosition, selected);
    playPlan(state.frame, plan);
}

namespace {

// Drawn on the main thread only.
bool viewChoosesThreads = false;
ThreadChoice viewThreads;

}  // namespace

void chooseSceneViewThreads(int maxThreads) {
    viewChoosesThreads = maxThreads > 0;
    if (viewChoosesThreads) viewThreads = makeThreadChoice(std::min(maxThreads, kMaxRenderThreads));
}

void drawSceneView(EditorState& state, const SceneViewOptions& options) {
    thread_local ScenePlan plan;
    const auto start = std::chrono::steady_clock::now();
    if (viewChoosesThreads) setRenderThreadCount(threadsForNextFrame(viewThreads));
    plan.ops.clear();
    plan.meshCount = 0;
    plan.lines.clear();
    buildPlan(state, options, plan);
    playPlan(state.frame, plan);
    if (viewChoosesThreads)
        recordFrameTime(viewThreads, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

// Draws the editor's eight panel icons as 64x64 RGBA PNGs into a folder, or
// the application icon alone at another size (for the desktop's icon theme):
//
//   vizo_icon_gen OUTPUT_FOLDER [--preview SHEET.png]
//   vizo_icon_gen --app-icon SIZE FILE.png
//
// Every icon is a few flat vector shapes (polygons, circles, rounded
// rectangles, thick strokes) in the editor's warm palette, anti-aliased by
// sampling each pixel 8x8 times, on a transparent background. They are drawn
// to stay readable when the panels show them at 18 and 28 pixels: large
// silhouettes, few details, a dark rim where a shape meets the dark chrome.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/common/common.h"

namespace {

constexpr int kSize = 64;
constexpr int kSamples = 8;  // per axis

using Shape = std::function<bool(float, float)>;

struct Point {
    float x, y;
};

// Straight (not premultiplied) RGBA, `size` pixels a side. The drawings are
// made in 64 units a side whatever the size, so one drawing serves every size.
struct Canvas {
    int size;
    std::vector<float> r, g, b, a;
    explicit Canvas(int side = kSize)
        : size(side), r(size_t(side) * side), g(size_t(side) * side), b(size_t(side) * side),
          a(size_t(side) * side) {}
};

// Paints `shape` in `rgb` over the canvas with the coverage its samples give.
void paint(Canvas& canvas, const Shape& shape, uint32_t rgb, float opacity = 1.0f) {
    const float sr = ((rgb >> 16) & 0xFF) / 255.0f, sg = ((rgb >> 8) & 0xFF) / 255.0f, sb = (rgb & 0xFF) / 255.0f;
    const int n = canvas.size;
    const float unit = float(kSize) / float(n);  // drawing units per pixel
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    if (shape((x + (sx + 0.5f) / kSamples) * unit, (y + (sy + 0.5f) / kSamples) * unit)) ++inside;
                }
            }
            if (!inside) continue;
            const float alpha = opacity * inside / float(kSamples * kSamples);
            const size_t i = static_cast<size_t>(y) * n + x;
            const float outA = alpha + canvas.a[i] * (1 - alpha);
            auto mix = [&](float src, float dst) { return (src * alpha + dst * canvas.a[i] * (1 - alpha)) / outA; };
            canvas.r[i] = mix(sr, canvas.r[i]);
            canvas.g[i] = mix(sg, canvas.g[i]);
            canvas.b[i] = mix(sb, canvas.b[i]);
            canvas.a[i] = outA;
        }
    }
}

Shape circle(float cx, float cy, float radius) {
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}

Shape ring(float cx, float cy, float inner, float outer) {
    return [=](float x, float y) {
        const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d <= outer * outer && d >= inner * inner;
    };
}

Shape roundRect(float x0, float y0, float x1, float y1, float radius) {
    return [=](float x, float y) {
        if (x < x0 || x > x1 || y < y0 || y > y1) return false;
        const float cx = std::clamp(x, x0 + radius, x1 - radius);
        const float cy = std::clamp(y, y0 + radius, y1 - radius);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}

// Even-odd fill of a closed polygon.
Shape polygon(std::vector<Point> points) {
    return [points = std::move(points)](float x, float y) {
        bool inside = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Point& p = points[i];
            const Point& q = points[j];
            if ((p.y > y) != (q.y > y) && x < (q.x - p.x) * (y - p.y) / (q.y - p.y) + p.x) inside = !inside;
        }
        return inside;
    };
}

// A stroke of the given width with round ends.
Shape stroke(Point a, Point b, float width) {
    return [=](float x, float y) {
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        const float px = a.x + t * dx - x, py = a.y + t * dy - y;
        return px * px + py * py <= width * width / 4;
    };
}

Shape without(Shape keep, Shape cut) {
    return [=](float x, float y) { return keep(x, y) && !cut(x, y); };
}

Shape within(Shape a, Shape b) {
    return [=](float x, float y) { return a(x, y) && b(x, y); };
}

// The palette: warm tones that sit on the dark brown chrome, with cyan and
// green as the cool accents.
constexpr uint32_t kAmber = 0xE6AA50;
constexpr uint32_t kAmberLight = 0xF5C878;
constexpr uint32_t kAmberDark = 0xB97A2E;
constexpr uint32_t kCyan = 0x5CD2FF;
constexpr uint32_t kCyanDark = 0x2A86B0;
constexpr uint32_t kGreen = 0x69DC91;
constexpr uint32_t kGreenDark = 0x3E9E62;
constexpr uint32_t kGreenLight = 0xA4F0BE;
constexpr uint32_t kCream = 0xFFF3DC;
constexpr uint32_t kRim = 0x2B1C12;
constexpr uint32_t kYellow = 0xFFD75E;
constexpr uint32_t kSteel = 0x9AA4AE;
constexpr uint32_t kOrange = 0xF08A3C;
constexpr uint32_t kOrangeDark = 0xB85A22;

void drawCamera(Canvas& c) {
    // A film camera: two reels over a body, a lens cone in front.
    paint(c, circle(20, 17, 11), kRim);
    paint(c, circle(40, 17, 11), kRim);
    paint(c, circle(20, 17, 9), kCyan);
    paint(c, circle(40, 17, 9), kCyan);
    paint(c, circle(20, 17, 3), kCyanDark);
    paint(c, circle(40, 17, 3), kCyanDark);
    paint(c, roundRect(4, 26, 46, 56, 6), kRim);
    paint(c, polygon({{42, 36}, {62, 28}, {62, 54}, {42, 46}}), kRim);
    paint(c, roundRect(6, 28, 44, 54, 5), kAmber);
    paint(c, polygon({{44, 38}, {60, 31}, {60, 51}, {44, 44}}), kAmberDark);
    paint(c, roundRect(11, 33, 23, 39, 2), kAmberLight);
}

void drawEntity(Canvas& c) {
    // A cube seen from above a corner: three faces, three shades.
    const Point top{32, 5}, left{6, 18}, right{58, 18}, bottomLeft{6, 46}, bottomRight{58, 46}, bottom{32, 60};
    paint(c, polygon({top, right, bottomRight, bottom, bottomLeft, left}), kRim);
    paint(c, polygon({{32, 8}, {54, 19}, {32, 30}, {10, 19}}), kGreenLight);
    paint(c, polygon({{9, 21}, {31, 32}, {31, 57}, {9, 45}}), kGreen);
    paint(c, polygon({{33, 32}, {55, 21}, {55, 45}, {33, 57}}), kGreenDark);
}

void drawLight(Canvas& c) {
    // A bulb with a screw base and a few rays.
    for (int i = 0; i < 5; ++i) {
        const float angle = static_cast<float>(M_PI) * (1.0f + i / 4.0f);
        const Point from{32 + std::cos(angle) * 24, 26 + std::sin(angle) * 24};
        const Point to{32 + std::cos(angle) * 30, 26 + std::sin(angle) * 30};
        paint(c, stroke(from, to, 4.5f), kYellow);
    }
    paint(c, circle(32, 26, 18), kRim);
    paint(c, polygon({{21, 36}, {43, 36}, {40, 50}, {24, 50}}), kRim);
    paint(c, circle(32, 26, 16), kYellow);
    paint(c, polygon({{23, 34}, {41, 34}, {38, 48}, {26, 48}}), kYellow);
    paint(c, circle(26, 21, 5), kCream);
    paint(c, roundRect(22, 47, 42, 62, 3), kRim);
    paint(c, roundRect(24, 48, 40, 52, 1.5f), kSteel);
    paint(c, roundRect(24, 54, 40, 58, 1.5f), kSteel);
}

void drawFiles(Canvas& c) {
    // A folder: the back with its tab, a sheet, the front.
    paint(c, polygon({{3, 14}, {24, 14}, {29, 20}, {61, 20}, {61, 56}, {3, 56}}), kRim);
    paint(c, polygon({{5, 16}, {23, 16}, {28, 22}, {59, 22}, {59, 54}, {5, 54}}), kAmberDark);
    paint(c, roundRect(12, 19, 54, 40, 1), kCream);
    paint(c, polygon({{3, 29}, {61, 29}, {59, 56}, {5, 56}}), kRim);
    paint(c, polygon({{5, 31}, {59, 31}, {57.5f, 54}, {6.5f, 54}}), kAmber);
    paint(c, roundRect(5, 31, 59, 34, 1), kAmberLight);
}

void drawCode(Canvas& c) {
    // A hexagon with a C and two plus signs.
    std::vector<Point> outer, inner;
    for (int i = 0; i < 6; ++i) {
        const float angle = static_cast<float>(M_PI) / 6 + i * static_cast<float>(M_PI) / 3;
        outer.push_back({32 + std::cos(angle) * 31, 32 + std::sin(angle) * 31});
        inner.push_back({32 + std::cos(angle) * 28, 32 + std::sin(angle) * 28});
    }
    paint(c, polygon(outer), kRim);
    paint(c, polygon(inner), kCyanDark);
    paint(c, within(polygon(inner), [](float, float y) { return y < 32; }), kCyan, 0.35f);
    // The C: a thick ring open to the right.
    const Shape opening = polygon({{22, 32}, {40, 14}, {40, 50}});
    paint(c, without(ring(22, 32, 7, 14), opening), kCream);
    auto plus = [&](float cx, float cy) {
        paint(c, roundRect(cx - 5.5f, cy - 2.25f, cx + 5.5f, cy + 2.25f, 1), kCream);
        paint(c, roundRect(cx - 2.25f, cy - 5.5f, cx + 2.25f, cy + 5.5f, 1), kCream);
    };
    plus(39.5f, 32);
    plus(53, 32);
}

void drawScene(Canvas& c) {
    // A framed landscape: sky, sun, hills.
    paint(c, roundRect(3, 9, 61, 55, 6), kRim);
    const Shape inside = roundRect(6, 12, 58, 52, 4);
    paint(c, inside, kCyanDark);
    paint(c, within(inside, [](float, float y) { return y < 28; }), kCyan, 0.45f);
    paint(c, circle(44, 24, 7), kYellow);
    paint(c, within(inside, polygon({{4, 52}, {4, 40}, {22, 24}, {36, 38}, {42, 34}, {60, 48}, {60, 52}})), kGreen);
    paint(c, within(inside, polygon({{4, 52}, {4, 46}, {18, 40}, {34, 48}, {60, 44}, {60, 52}})), kGreenDark);
}

void drawModel(Canvas& c) {
    // A low-poly gem: six facets in orange tones around a raised centre.
    const std::vector<Point> rim{{32, 4}, {58, 20}, {58, 44}, {32, 60}, {6, 44}, {6, 20}};
    paint(c, polygon(rim), kRim);
    const Point top{32, 8}, upperRight{55, 22}, lowerRight{55, 42}, bottom{32, 56}, lowerLeft{9, 42},
        upperLeft{9, 22}, mid{32, 30};
    paint(c, polygon({top, upperRight, mid}), kAmberLight);
    paint(c, polygon({top, mid, upperLeft}), kAmber);
    paint(c, polygon({upperLeft, mid, lowerLeft}), kOrange);
    paint(c, polygon({upperRight, lowerRight, mid}), kAmber);
    paint(c, polygon({mid, lowerRight, bottom}), kOrangeDark);
    paint(c, polygon({mid, bottom, lowerLeft}), kOrange);
}

void drawApplication(Canvas& c) {
    // The logo: an amber tile with a bold V and a cyan spark.
    paint(c, roundRect(3, 3, 61, 61, 13), kRim);
    paint(c, roundRect(6, 6, 58, 58, 11), kAmber);
    paint(c, within(roundRect(6, 6, 58, 58, 11), [](float x, float y) { return x + y < 52; }), kAmberLight, 0.6f);
    paint(c, polygon({{11, 13}, {25, 13}, {32, 33}, {39, 13}, {53, 13}, {38, 53}, {26, 53}}), kRim);
    paint(c, polygon({{14, 15.5f}, {23.5f, 15.5f}, {32, 40}, {40.5f, 15.5f}, {50, 15.5f}, {36, 50.5f}, {28, 50.5f}}),
          kCream);
    paint(c, circle(50, 49, 4.5f), kCyan);
}

std::vector<uint32_t> toArgb(const Canvas& canvas) {
    std::vector<uint32_t> argb(canvas.r.size());
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint32_t a = byte(canvas.a[i]);
        argb[i] = a == 0 ? 0 : (a << 24) | (byte(canvas.r[i]) << 16) | (byte(canvas.g[i]) << 8) | byte(canvas.b[i]);
    }
    return argb;
}

// A contact sheet for judging the icons where they are used: on the panel
// fill, at full size, and as the panels show them at 28 and 18 pixels
// (nearest-neighbour, like the editor's image drawing), enlarged 3x and 4x.
bool writePreview(const std::vector<std::vector<uint32_t>>& icons, const std::string& path) {
    constexpr uint32_t kPanel = 0x251F1C;
    struct Row {
        int size, zoom;
    };
    const Row rows[] = {{64, 1}, {28, 3}, {18, 4}};
    constexpr int kCell = 96;
    const int width = kCell * static_cast<int>(icons.size());
    const int height = kCell * 3;
    std::vector<uint32_t> sheet(static_cast<size_t>(width) * height, kPanel);
    for (size_t n = 0; n < icons.size(); ++n) {
        for (int r = 0; r < 3; ++r) {
            const int size = rows[r].size, zoom = rows[r].zoom;
            const int ox = static_cast<int>(n) * kCell + (kCell - size * zoom) / 2;
            const int oy = r * kCell + (kCell - size * zoom) / 2;
            for (int y = 0; y < size * zoom; ++y) {
                for (int x = 0; x < size * zoom; ++x) {
                    const uint32_t s = icons[n][(y / zoom) * kSize / size * kSize + (x / zoom) * kSize / size];
                    uint32_t& d = sheet[static_cast<size_t>(oy + y) * width + ox + x];
                    const uint32_t a = s >> 24;
                    auto mix = [a](uint32_t sc, uint32_t dc) { return (sc * a + dc * (255 - a) + 127) / 255; };
                    d = (mix((s >> 16) & 255, (d >> 16) & 255) << 16) | (mix((s >> 8) & 255, (d >> 8) & 255) << 8) |
                        mix(s & 255, d & 255);
                }
            }
        }
    }
    return commonWritePng(path, sheet.data(), width, height);
}

// The application icon alone at another size, for the desktop's icon theme.
int writeApplicationIcon(const std::string& sizeText, const std::string& path) {
    const int size = std::atoi(sizeText.c_str());
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "the icon size must be 16 to 1024 pixels, got %s\n", sizeText.c_str());
        return 2;
    }
    Canvas canvas(size);
    drawApplication(canvas);
    const std::vector<uint32_t> argb = toArgb(canvas);
    if (commonWritePngArgb(path, argb.data(), size, size)) return 0;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--app-icon") return writeApplicationIcon(argv[2], argv[3]);
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--preview")) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [--preview SHEET.png] | --app-icon SIZE FILE.png\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<std::pair<const char*, void (*)(Canvas&)>> icons = {
        {"camera.png", drawCamera}, {"entity.png", drawEntity}, {"light.png", drawLight},
        {"files.png", drawFiles},   {"c-plus-plus.png", drawCode}, {"scene.png", drawScene},
        {"obj.png", drawModel},     {"ve.png", drawApplication},
    };
    int failures = 0;
    std::vector<std::vector<uint32_t>> drawn;
    for (const auto& [name, draw] : icons) {
        Canvas canvas;
        draw(canvas);
        drawn.push_back(toArgb(canvas));
        const std::string path = folder + "/" + name;
        if (!commonWritePngArgb(path, drawn.back().data(), kSize, kSize)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    if (argc == 4 && !writePreview(drawn, argv[3])) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        ++failures;
    }
    return failures ? 1 : 0;
}

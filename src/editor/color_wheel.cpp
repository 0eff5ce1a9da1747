/*
 * Turns HSV values into packed pixels and paints a hue-saturation disc with a swatch beside it.
 * The disc loop visits each pixel of the clipped bounding square, passes its offset to the wheel
 * function and writes the packed result straight into the buffer.
 */
#include "editor/color_wheel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/draw_helpers.h"

namespace {

uint32_t channel(float c) { return uint32_t(int(std::trunc(255.0f * c))) & 255u; }

}  // namespace

PackedColor hsvToPackedColor(float h, float s, float v) {
    if (!std::isfinite(h)) h = 0.0f;
    const float scaled = 6.0f * (h - std::floor(h));
    const float whole = std::floor(scaled);
    // Rounding can make the wrapped hue exactly 1: h = -1e-9f gives scaled 6, which folds back to
    // sector 0, red.
    const int i = ((int(whole) % 6) + 6) % 6;
    const float f = scaled - whole;
    const float p = (1.0f - s) * v;
    const float q = (1.0f - f * s) * v;
    const float t = (1.0f - (1.0f - f) * s) * v;
    float r = 0, g = 0, b = 0;
    switch (i) {
        case 0: r = v, g = t, b = p; break;
        case 1: r = q, g = v, b = p; break;
        case 2: r = p, g = v, b = t; break;
        case 3: r = p, g = q, b = v; break;
        case 4: r = t, g = p, b = v; break;
        default: r = v, g = p, b = q; break;
    }
    // For h = 0.5, s = v = 1: sector 3, f = 0, so r = 0, g = b = 1 and the result is 0xFFFF00.
    return channel(r) + 256u * channel(g) + 65536u * channel(b);
}

PackedColor wheelColorAt(double dx, double dy, int r) {
    const double radius = std::max(r, 1);
    // Shifts the angle to 0..1: straight right of the centre gives 0.5.
    const double hue = (std::atan2(dy, dx) + std::numbers::pi) / (2.0 * std::numbers::pi);
    const double saturation = std::clamp(std::sqrt(dx * dx + dy * dy) / radius, 0.0, 1.0);
    return hsvToPackedColor(float(hue), float(saturation), 1.0f);
}

void drawColorWheel(FrameBuffer& fb, int cx, int cy, int r, PackedColor current) {
    const long long r2 = (long long)r * r;
    // Pixels are written without a bounds check, so the square is clipped first; a wheel wholly
    // outside leaves an empty range.
    const int top = std::max(cy - r, 0), bottom = std::min(cy + r, fb.height - 1);
    const int left = std::max(cx - r, 0), right = std::min(cx + r, fb.width - 1);
    for (int py = top; py <= bottom; ++py) {
        uint32_t* row = fb.pixels.data() + size_t(py) * size_t(fb.width);
        const long long dy = py - cy;
        for (int px = left; px <= right; ++px) {
            const long long dx = px - cx;
            if (dx * dx + dy * dy <= r2) row[px] = wheelColorAt(double(dx), double(dy), r);
        }
    }
    const Rect swatch{cx + r + 8, cy - 9, cx + r + 34, cy + 17};
    fillRect(fb, Rect(swatch), current);
    drawFrameEdges(fb, swatch, 0x606060, 0x443B36, 0x14100D, 0x606060, 0x14100D);
}

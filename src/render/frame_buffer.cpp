/*
 * Sizes the pixel and depth arrays, draws rectangles, text and images into the pixels, and hands
 * them to the platform. ensureFrameBuffer has to run before drawing, because the primitives clip
 * against the stored width and height and find a row at y * width. Size and arrays therefore have
 * to change together.
 */
#include "render/frame_buffer.h"

#include <algorithm>

#include "core/texture.h"
#include "platform/platform.h"

namespace {

// A fresh array, advised onto large pages before anything touches it. The
// spare capacity (never touched, so never backed) lets the advice cover
// whole large pages to the end of the buffer.
template <typename T>
void allocateFrameArray(std::vector<T>& array, size_t count, T value) {
    // Two megabytes counted in elements: 524288 for four-byte ones.
    constexpr size_t kSpare = (size_t(2) << 20) / sizeof(T);
    if (count < kSpare) {  // smaller than one large page
        array.assign(count, value);
        return;
    }
    std::vector<T> fresh;
    fresh.reserve(count + kSpare);
    platformAdviseLargePages(fresh.data(), fresh.capacity() * sizeof(T));
    // The count fits the reserved capacity, so assign does not reallocate and fills the very block
    // that was advised.
    fresh.assign(count, value);
    // Moving keeps the advised block. The old array lives until here, so a resize briefly holds
    // both.
    array = std::move(fresh);
}

}  // namespace

void ensureFrameBuffer(FrameBuffer& fb, int clientWidth, int clientHeight) {
    // A minimised window keeps the old buffer; the frame is drawn into it and
    // nothing is presented.
    if (clientWidth < 1 || clientHeight < 1) return;
    // An unchanged size leaves last frame's pixels and depth in place; clearFrame is what resets
    // them.
    if (clientWidth == fb.width && clientHeight == fb.height && !fb.pixels.empty()) return;
    const size_t count = size_t(clientWidth) * size_t(clientHeight);
    fb.width = clientWidth;
    fb.height = clientHeight;
    // Pointers taken into the old pixels or depth are invalid after a resize.
    allocateFrameArray(fb.pixels, count, 0u);
    allocateFrameArray(fb.depth, count, 1.0f);
}

void clearFrame(FrameBuffer& fb, uint32_t color) {
    std::fill(fb.pixels.begin(), fb.pixels.end(), color);
    std::fill(fb.depth.begin(), fb.depth.end(), 1.0f);
}

void fillRect(FrameBuffer& fb, Rect& rect, uint32_t color) {
    // A rectangle wholly outside collapses: 900 to 950 in a buffer 800 wide becomes 800 to 800 and
    // is skipped, though the caller still gets those coordinates.
    rect.left = std::clamp(rect.left, 0, fb.width);
    rect.right = std::clamp(rect.right, 0, fb.width);
    rect.top = std::clamp(rect.top, 0, fb.height);
    rect.bottom = std::clamp(rect.bottom, 0, fb.height);
    if (rect.top >= rect.bottom || rect.left >= rect.right) return;
    for (int y = rect.top; y < rect.bottom; ++y) {
        uint32_t* row = fb.pixels.data() + size_t(y) * size_t(fb.width);
        std::fill(row + rect.left, row + rect.right, color);
    }
}

void drawText(FrameBuffer& fb, int x, int y, std::string_view text, uint32_t color, int height, int weight) {
    if (fb.pixels.empty() || text.empty() || height < 1) return;
    platformDrawText(PixelTarget{fb.pixels.data(), fb.width, fb.height}, x, y, text, color & 0xFFFFFFu, height,
                     weight);
}

int textWidth(std::string_view text, int height, int weight) {
    if (text.empty() || height < 1) return 0;
    return platformTextWidth(text, height, weight);
}

void drawImageAt(FrameBuffer& fb, const Icon& image, int x, int y, int size) {
    if (!image.loaded() || size < 1 || fb.pixels.empty()) return;
    // Only the loop bounds are clipped. Source positions are still measured from the unclipped x
    // and y, so an image cut by an edge keeps its scale.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + size, fb.width), y1 = std::min(y + size, fb.height);
    for (int py = y0; py < y1; ++py) {
        // Nearest neighbour: the texel under the destination pixel's centre.
        const int sy = int((int64_t(py - y) * image.height) / size);
        const uint32_t* src = image.argb.data() + size_t(sy) * size_t(image.width);
        uint32_t* dst = fb.pixels.data() + size_t(py) * size_t(fb.width);
        for (int px = x0; px < x1; ++px) {
            // Rounding down keeps the index inside the row: for 16 texels drawn at size 32, the
            // last pixel gives 31 * 16 / 32 = 15.
            const int sx = int((int64_t(px - x) * image.width) / size);
            const uint32_t s = src[sx];
            const uint32_t a = s >> 24;
            if (a == 0) continue;
            if (a == 255) {
                dst[px] = s & 0xFFFFFFu;
                continue;
            }
            const uint32_t d = dst[px];
            // Adding 127 rounds to the nearest value: source 200 over 100 at alpha 128 gives 38427
            // / 255 = 150.
            const auto blend = [a](uint32_t sc, uint32_t dc) { return (sc * a + dc * (255 - a) + 127) / 255; };
            const uint32_t r = blend((s >> 16) & 255, (d >> 16) & 255);
            const uint32_t g = blend((s >> 8) & 255, (d >> 8) & 255);
            const uint32_t b = blend(s & 255, d & 255);
            dst[px] = (r << 16) | (g << 8) | b;
        }
    }
}

void presentFrame(const FrameBuffer& fb) {
    int w = 0, h = 0;
    platformClientSize(w, h);
    // Minimised: nothing is copied.
    if (w < 1 || h < 1 || fb.pixels.empty()) return;
    // The buffer's own size is passed, as it describes the layout of the pixels even if the window
    // has changed since.
    platformPresent(fb.pixels.data(), fb.width, fb.height);
}

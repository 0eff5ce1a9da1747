// The back buffer and the 2D primitives every drawing part uses.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/frame_buffer.h"
#include "core/rect.h"

struct Icon;

// Resizes to the given client size; a size below 1 (minimised) keeps the old
// buffer. New contents are unspecified (the frame redraws everything) except
// depth, which is 1.0.
void ensureFrameBuffer(FrameBuffer& fb, int clientWidth, int clientHeight);
void clearFrame(FrameBuffer& fb, uint32_t color);
// Clips rect to the buffer, writes the clipped coordinates back, fills it.
void fillRect(FrameBuffer& fb, Rect& rect, uint32_t color);
// Convenience for callers that do not reuse the rectangle.
inline void fillRect(FrameBuffer& fb, Rect&& rect, uint32_t color) {
    Rect r = rect;
    fillRect(fb, r, color);
}
// One line of UTF-8 text with its top-left cell corner at (x, y); height is
// the cell height, weight 400 or 600; clipped only by the buffer's edges.
void drawText(FrameBuffer& fb, int x, int y, std::string_view text, uint32_t color, int height,
              int weight);
int textWidth(std::string_view text, int height, int weight);
// Nearest-neighbour scaled into (x, y, x + size, y + size), blended by alpha.
void drawImageAt(FrameBuffer& fb, const Icon& image, int x, int y, int size);
void presentFrame(const FrameBuffer& fb);

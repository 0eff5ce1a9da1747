// The back buffer as plain data; the drawing operations on it live in
// render/frame_buffer.h.
#pragma once

#include <cstdint>
#include <vector>

// Pixels are 0x00RRGGBB, row-major, top row first; depth 1.0 is "nothing drawn".
struct FrameBuffer {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    std::vector<float> depth;
};

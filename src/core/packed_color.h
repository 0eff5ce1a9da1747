#pragma once
#include <cstdint>

// 0x00RRGGBB: red in bits 16-23, green 8-15, blue 0-7, as a frame-buffer pixel.
using PackedColor = uint32_t;

constexpr PackedColor packRgb(int r, int g, int b) {
    return (PackedColor(r & 255) << 16) | (PackedColor(g & 255) << 8) | PackedColor(b & 255);
}
constexpr int redOf(PackedColor c) { return int((c >> 16) & 255); }
constexpr int greenOf(PackedColor c) { return int((c >> 8) & 255); }
constexpr int blueOf(PackedColor c) { return int(c & 255); }

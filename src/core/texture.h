#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A decoded texture: 0x00RRGGBB texels, row-major, top row first. A texel whose
// source alpha was 0 is white; other alphas are dropped (no blending).
struct Texture {
    std::string sourcePath;  // the full path it was read from
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// An icon keeps its alpha: 0xAARRGGBB, blended when drawn.
struct Icon {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
    bool loaded() const { return width > 0 && height > 0; }
};

// The eight panel icons, in load order.
enum IconId {
    kIconCamera = 0,
    kIconEntity,
    kIconLight,
    kIconFiles,
    kIconCode,
    kIconScene,
    kIconModel,
    kIconApplication,
    kIconCount,
};

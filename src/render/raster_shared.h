// Small helpers the triangle fills and the mesh preparation share: their
// float behaviour is part of the per-pixel rule, so there is one copy.
#pragma once

#include <algorithm>
#include <cstdint>

inline constexpr uint32_t kOutlineColor = 0x56D6FF;

// floor and ceil for the clamped window coordinates (|v| <= 100000), by
// truncation and one correction: exact, and without a library call.
inline int floorToInt(float v) {
    const int t = int(v);
    return float(t) > v ? t - 1 : t;
}
inline int ceilToInt(float v) {
    const int t = int(v);
    return float(t) < v ? t + 1 : t;
}

// std::min and std::max of three, comparing in the same order (so NaN
// propagates alike), without the initializer-list loop.
inline float min3(float a, float b, float c) {
    float m = a;
    if (b < m) m = b;
    if (c < m) m = c;
    return m;
}
inline float max3(float a, float b, float c) {
    float m = a;
    if (m < b) m = b;
    if (m < c) m = c;
    return m;
}

// Scales the three channels by the clamped brightness.
inline uint32_t shade(uint32_t r, uint32_t g, uint32_t b, float brightness) {
    const float k = std::clamp(brightness, 0.22f, 1.6f);
    const auto channel = [k](uint32_t v) { return std::min(uint32_t(float(v) * k), 255u); };
    return (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

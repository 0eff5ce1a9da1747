// Builders for the image fixtures the decoder tests feed in: BMP files byte
// by byte, PNGs through the project's own writer, and a temporary folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/common/common.h"

namespace imagetest {

inline void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
inline void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
inline void set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// A BMP with a header of `infoSize` bytes (40, 108 or 124), the given masks
// written where that header keeps them, a palette, and rows exactly as given
// (already padded, in file order).
struct BmpLayout {
    int32_t width = 1;
    int32_t height = 1;  // negative: top-down
    uint16_t bpp = 24;
    uint32_t compression = 0;
    uint32_t infoSize = 40;
    std::vector<uint32_t> masks;    // r, g, b[, a]: after a 40-byte header, inside larger ones
    std::vector<uint32_t> palette;  // 0x00RRGGBB entries
    uint32_t colorsUsed = 0;
    std::vector<uint8_t> rows;
};

inline std::vector<uint8_t> makeBmp(const BmpLayout& s) {
    std::vector<uint8_t> b = {'B', 'M'};
    put32(b, 0);  // file size, filled below
    put32(b, 0);
    put32(b, 0);  // pixel offset, filled below
    put32(b, s.infoSize);
    put32(b, static_cast<uint32_t>(s.width));
    put32(b, static_cast<uint32_t>(s.height));
    put16(b, 1);
    put16(b, s.bpp);
    put32(b, s.compression);
    put32(b, static_cast<uint32_t>(s.rows.size()));
    put32(b, 2835);
    put32(b, 2835);
    put32(b, s.colorsUsed);
    put32(b, 0);
    if (s.infoSize > 40) {
        for (size_t i = 0; i < 4; ++i) put32(b, i < s.masks.size() ? s.masks[i] : 0);
        while (b.size() < 14 + s.infoSize) b.push_back(0);
    } else {
        for (uint32_t m : s.masks) put32(b, m);
    }
    for (uint32_t c : s.palette) put32(b, c);
    set32(b, 10, static_cast<uint32_t>(b.size()));
    b.insert(b.end(), s.rows.begin(), s.rows.end());
    set32(b, 2, static_cast<uint32_t>(b.size()));
    return b;
}

struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::random_device random;
        path = std::filesystem::temp_directory_path() / ("vizo-p1-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

inline std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The bytes of an RGBA PNG of the given 0xAARRGGBB pixels.
inline std::vector<uint8_t> makePng(const TempFolder& folder, const std::vector<uint32_t>& argb, int w, int h) {
    const std::string path = folder.file("fixture.png");
    if (!commonWritePngArgb(path, argb.data(), w, h)) return {};
    return readBytes(path);
}

inline uint32_t crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Rewrites the IHDR size of a PNG made by makePng, with a valid CRC, so that
// only the dimensions are wrong.
inline void setPngSize(std::vector<uint8_t>& png, uint32_t w, uint32_t h) {
    auto be32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = (v >> (24 - 8 * i)) & 0xFF;
    };
    be32(16, w);
    be32(20, h);
    be32(29, crc32(png.data() + 12, 17));  // type and the 13 data bytes
}

}  // namespace imagetest

// Builders for the image fixtures the decoder tests feed in: BMP files byte
// by byte, PNGs through the project's own writer or sample by sample, and a
// temporary folder.
#pragma once

#include <algorithm>
#include <cstddef>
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

// A PNG written sample by sample, for the colour types, depths and chunks
// the project's writer never produces. The image data is zlib "stored"
// blocks (no compression), so what the file holds is exactly `samples`.
struct PngLayout {
    uint32_t width = 1;
    uint32_t height = 1;
    uint8_t bitDepth = 8;
    uint8_t colorType = 2;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    bool interlaced = false;
    uint32_t gamma = 0;                 // gAMA value (1/gamma x 100000); 0: no chunk
    std::vector<uint8_t> palette;       // PLTE: r, g, b triples
    std::vector<uint8_t> transparency;  // tRNS bytes as stored
    std::vector<uint16_t> samples;      // row-major, channel by channel, at bitDepth
};

inline void putBe32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((v >> (24 - 8 * i)) & 0xFF);
}

inline void putPngChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    putBe32(png, static_cast<uint32_t>(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    putBe32(png, crc32(png.data() + start, png.size() - start));
}

inline int pngChannels(uint8_t colorType) {
    switch (colorType) {
        case 2: return 3;
        case 4: return 2;
        case 6: return 4;
        default: return 1;
    }
}

// The filtered scanlines (filter 0) of the whole image, or of each of the
// seven Adam7 passes in turn: pass p holds the pixels at x0 + i * dx,
// y0 + j * dy.
inline std::vector<uint8_t> pngScanlines(const PngLayout& s) {
    struct Pass {
        uint32_t x0, y0, dx, dy;
    };
    static const Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    static const Pass kWhole[] = {{0, 0, 1, 1}};
    const int channels = pngChannels(s.colorType);
    std::vector<uint8_t> out;
    for (const Pass& pass : s.interlaced ? std::vector<Pass>(std::begin(kAdam7), std::end(kAdam7))
                                         : std::vector<Pass>(std::begin(kWhole), std::end(kWhole))) {
        if (pass.x0 >= s.width) continue;  // an empty pass has no scanlines at all
        for (uint32_t y = pass.y0; y < s.height; y += pass.dy) {
            out.push_back(0);
            uint32_t bits = 0, pending = 0;
            for (uint32_t x = pass.x0; x < s.width; x += pass.dx) {
                for (int c = 0; c < channels; ++c) {
                    const uint16_t v = s.samples[(static_cast<size_t>(y) * s.width + x) * channels + c];
                    if (s.bitDepth == 16) {
                        out.push_back(v >> 8);
                        out.push_back(v & 0xFF);
                        continue;
                    }
                    pending = (pending << s.bitDepth) | v;
                    bits += s.bitDepth;
                    if (bits == 8) {
                        out.push_back(static_cast<uint8_t>(pending));
                        bits = pending = 0;
                    }
                }
            }
            if (bits) out.push_back(static_cast<uint8_t>(pending << (8 - bits)));
        }
    }
    return out;
}

// zlib framing around deflate "stored" blocks of at most 65535 bytes.
inline std::vector<uint8_t> zlibStored(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        z.push_back(at + n == raw.size() ? 1 : 0);
        put16(z, static_cast<uint32_t>(n));
        put16(z, static_cast<uint32_t>(~n & 0xFFFF));
        z.insert(z.end(), raw.begin() + static_cast<ptrdiff_t>(at), raw.begin() + static_cast<ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) a = (a + byte) % 65521, b = (b + a) % 65521;
    putBe32(z, (b << 16) | a);
    return z;
}

inline std::vector<uint8_t> makePngFromSamples(const PngLayout& s) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    putBe32(header, s.width);
    putBe32(header, s.height);
    // Deflate compression, adaptive filtering, interlace method 0 or 1 (Adam7).
    for (uint8_t byte : {s.bitDepth, s.colorType, uint8_t{0}, uint8_t{0}, uint8_t{s.interlaced}}) {
        header.push_back(byte);
    }
    putPngChunk(png, "IHDR", header);
    if (s.gamma) {
        std::vector<uint8_t> gamma;
        putBe32(gamma, s.gamma);
        putPngChunk(png, "gAMA", gamma);
    }
    if (!s.palette.empty()) putPngChunk(png, "PLTE", s.palette);
    if (!s.transparency.empty()) putPngChunk(png, "tRNS", s.transparency);
    putPngChunk(png, "IDAT", zlibStored(pngScanlines(s)));
    putPngChunk(png, "IEND", {});
    return png;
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

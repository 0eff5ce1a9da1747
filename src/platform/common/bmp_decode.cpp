// Our own BMP reader: 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed
// (BI_RGB), with channel masks (BI_BITFIELDS, BI_ALPHABITFIELDS) or
// run-length encoded (BI_RLE8, BI_RLE4), rows bottom-up or top-down, every
// header size from the 12-byte core header to the 124-byte V5. Every offset
// and size is checked against the data length, and the dimensions against
// the image limits, before anything is allocated.
#include <algorithm>
#include <cstring>

#include "platform/common/image_decode.h"

namespace {

uint32_t u16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
int32_t s32(const uint8_t* p) {
    const uint32_t v = u32(p);
    int32_t out;
    std::memcpy(&out, &v, sizeof out);
    return out;
}

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;

// Extracts the channel under `mask` scaled to 0..255; 0 for an empty mask.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;  // mask >> shift

    explicit Channel(uint32_t m = 0) : mask(m) {
        if (!m) return;
        while (!((m >> shift) & 1u)) ++shift;
        max = m >> shift;
    }
    uint32_t operator()(uint32_t pixel) const {
        if (!max) return 0;
        const uint64_t v = (pixel & mask) >> shift;
        return static_cast<uint32_t>((v * 255 + max / 2) / max);
    }
};

// A mask must be one run of set bits to describe a channel.
bool contiguous(uint32_t mask) {
    if (!mask) return true;
    while (!(mask & 1u)) mask >>= 1;
    return (mask & (mask + 1)) == 0;
}

// The colour of a palette index; an index beyond the palette reads as black.
struct Palette {
    uint32_t colours[256];
    int size = 0;
    uint32_t operator[](uint32_t index) const {
        return index < static_cast<uint32_t>(size) ? colours[index] : 0xFF000000u;
    }
};

// Decodes a BI_RLE8 or BI_RLE4 stream (`bpp` 8 or 4) into out. The stream is
// a list of two-byte commands, rows from the bottom up:
//   n c      (n >= 1) an encoded run of n pixels: index c, or for 4 bits the
//            two indices in c's nibbles, high first, taken in turn;
//   0 0      end of line: on to the start of the next row up;
//   0 1      end of bitmap;
//   0 2 x y  delta: x pixels right and y rows up;
//   0 n ...  (n >= 3) an absolute run of n indices, one a byte or two a
//            byte, padded to an even number of bytes.
// Pixels no command writes (skipped by a delta or an early end of line or
// bitmap) take palette index 0, as the uncompressed image would with all
// zero bytes. A run or delta is bounded by the image: pixels past the end of
// a row are dropped, not wrapped, and nothing is written above the top row.
// A stream that ends before the end-of-bitmap command is refused, unless it
// has already passed the top row (writers that leave the marker out).
bool decodeRle(const uint8_t* src, size_t size, uint32_t bpp, int w, int h, const Palette& palette,
               DecodedImage& out) {
    DecodedImage image;
    image.width = w;
    image.height = h;
    image.argb.assign(static_cast<size_t>(w) * h, palette[0]);
    // x stops at the row end: pixels past it are dropped, so it never needs
    // to go further. y counts rows from the bottom.
    int64_t x = 0, y = 0;
    auto put = [&](uint32_t byte, uint32_t i) {
        const uint32_t index = bpp == 8 ? byte : (i % 2 ? byte & 0x0F : byte >> 4);
        if (x < w && y < h) image.argb[static_cast<size_t>(h - 1 - y) * w + x] = palette[index];
        ++x;
    };
    size_t pos = 0;
    bool ended = false;
    while (!ended && y < h) {
        if (size - pos < 2) return false;
        const uint32_t count = src[pos], value = src[pos + 1];
        pos += 2;
        if (count > 0) {
            for (uint32_t i = 0; i < count && x < w; ++i) put(value, i);
            continue;
        }
        switch (value) {
            case 0:
                x = 0;
                ++y;
                break;
            case 1: ended = true; break;
            case 2:
                if (size - pos < 2) return false;
                x = std::min<int64_t>(x + src[pos], w);
                y += src[pos + 1];
                pos += 2;
                break;
            default: {
                const size_t bytes = bpp == 8 ? value : (value + 1) / 2;
                const size_t padded = bytes + (bytes & 1);
                if (size - pos < padded) return false;
                for (uint32_t i = 0; i < value && x < w; ++i) put(src[pos + (bpp == 8 ? i : i / 2)], i);
                pos += padded;
                break;
            }
        }
    }
    out = std::move(image);
    return true;
}

}  // namespace

bool decodeBmp(const uint8_t* data, size_t size, DecodedImage& out) {
    if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return false;
    const uint64_t pixelOffset = u32(data + 10);
    const uint8_t* info = data + 14;
    const uint32_t infoSize = u32(info);
    if (infoSize < 12 || 14ull + infoSize > size) return false;

    int64_t width = 0, height = 0;
    uint32_t planes = 0, bpp = 0, compression = kBiRgb, colorsUsed = 0;
    bool core = infoSize < 40;
    if (core) {
        if (infoSize != 12) return false;
        width = u16(info + 4);
        height = u16(info + 6);  // unsigned: core bitmaps are always bottom-up
        planes = u16(info + 8);
        bpp = u16(info + 10);
    } else {
        width = s32(info + 4);
        height = s32(info + 8);
        planes = u16(info + 12);
        bpp = u16(info + 14);
        compression = u32(info + 16);
        colorsUsed = u32(info + 32);
    }
    const bool topDown = height < 0;
    if (topDown) height = -height;  // int64: safe for INT32_MIN
    if (planes != 1 || width < 1 || height < 1) return false;
    if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels) return false;

    // Channel masks: inside V2+ headers, or right after a 40-byte header.
    uint32_t rMask = 0, gMask = 0, bMask = 0, aMask = 0;
    size_t paletteStart = 14 + infoSize;
    if (compression == kBiBitfields || compression == kBiAlphaBitfields) {
        if (bpp != 16 && bpp != 32) return false;
        const uint8_t* masks = info + 40;
        const size_t maskCount = compression == kBiAlphaBitfields ? 4 : 3;
        if (infoSize == 40) {
            if (paletteStart + 4 * maskCount > size) return false;
            paletteStart += 4 * maskCount;
        } else if (infoSize < 40 + 4 * maskCount) {
            return false;
        }
        rMask = u32(masks), gMask = u32(masks + 4), bMask = u32(masks + 8);
        if (maskCount == 4 || infoSize >= 56) aMask = u32(masks + 12);
        if (!contiguous(rMask) || !contiguous(gMask) || !contiguous(bMask) || !contiguous(aMask)) return false;
    } else if (compression == kBiRgb) {
        switch (bpp) {
            case 1: case 4: case 8: case 24: break;
            case 16: rMask = 0x7C00, gMask = 0x03E0, bMask = 0x001F; break;
            case 32: rMask = 0xFF0000, gMask = 0xFF00, bMask = 0xFF; break;  // 4th byte unused
            default: return false;
        }
    } else if ((compression == kBiRle8 && bpp == 8) || (compression == kBiRle4 && bpp == 4)) {
        // Run-length bitmaps are always stored bottom-up; a negative height
        // has no meaning for them.
        if (topDown) return false;
    } else {
        return false;  // JPEG and PNG inside BMP are not read, nor RLE at another depth
    }
    const bool rle = compression == kBiRle8 || compression == kBiRle4;

    // Rows are padded to four bytes; the last row need not carry its padding.
    const uint64_t stride = ((static_cast<uint64_t>(width) * bpp + 31) / 32) * 4;
    const uint64_t lastRowBytes = (static_cast<uint64_t>(width) * bpp + 7) / 8;
    if (pixelOffset < 14 + static_cast<uint64_t>(infoSize) || pixelOffset > size) return false;
    if (!rle && pixelOffset + stride * static_cast<uint64_t>(height - 1) + lastRowBytes > size) return false;

    // The palette of indexed images: the colours used (all 2^bpp when the
    // header says 0, always for the core header), as far as they fit before
    // the pixel data; an index beyond them reads as black.
    Palette palette;
    if (bpp <= 8) {
        if (colorsUsed > 256) return false;
        uint64_t count = colorsUsed == 0 ? (1u << bpp) : colorsUsed;
        const size_t entry = core ? 3 : 4;
        const uint64_t room = pixelOffset > paletteStart ? (pixelOffset - paletteStart) / entry : 0;
        count = std::min(count, room);
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* p = data + paletteStart + i * entry;
            palette.colours[i] =
                0xFF000000u | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
        }
        palette.size = static_cast<int>(count);
    }

    const int w = static_cast<int>(width), h = static_cast<int>(height);
    if (rle) return decodeRle(data + pixelOffset, size - pixelOffset, bpp, w, h, palette, out);
    out.width = w;
    out.height = h;
    out.argb.assign(static_cast<size_t>(w) * h, 0);
    const Channel red(rMask), green(gMask), blue(bMask), alpha(aMask);
    bool anyAlpha = false;
    for (int row = 0; row < h; ++row) {
        const int fileRow = topDown ? row : h - 1 - row;
        const uint8_t* src = data + pixelOffset + stride * static_cast<uint64_t>(fileRow);
        uint32_t* dst = out.argb.data() + static_cast<size_t>(row) * w;
        for (int col = 0; col < w; ++col) {
            uint32_t pixel = 0;
            switch (bpp) {
                case 1: case 4: case 8: {
                    const uint32_t bit = static_cast<uint32_t>(col) * bpp;
                    const uint32_t byte = src[bit / 8];
                    const uint32_t index = (byte >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                    dst[col] = palette[index];
                    continue;
                }
                case 24: {
                    const uint8_t* p = src + col * 3;
                    dst[col] = 0xFF000000u | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
                    continue;
                }
                case 16: pixel = u16(src + col * 2); break;
                default: pixel = u32(src + col * 4); break;
            }
            const uint32_t a = aMask ? alpha(pixel) : 255;
            anyAlpha = anyAlpha || a != 0;
            dst[col] = (a << 24) | (red(pixel) << 16) | (green(pixel) << 8) | blue(pixel);
        }
    }
    // Many writers declare an alpha mask and leave it zero everywhere; such
    // an image is meant opaque, not invisible.
    if (aMask && !anyAlpha) {
        for (uint32_t& p : out.argb) p |= 0xFF000000u;
    }
    return true;
}

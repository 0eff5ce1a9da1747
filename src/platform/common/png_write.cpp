// PNG files from pixel buffers (the driver's screenshots, the icon
// generator), encoded in memory by libpng's simplified API and then written
// with the safe write.
#include <png.h>

#include <cstring>
#include <vector>

#include "platform/common/common.h"
#include "platform/platform.h"

namespace {

bool encodeAndWrite(const std::string& path, const uint32_t* pixels, int w, int h, bool withAlpha) {
    if (!pixels || w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide ||
        static_cast<int64_t>(w) * h > kMaxImagePixels) {
        return false;
    }
    // BGRA bytes in memory are the little-endian words; an opaque image is
    // repacked as BGR so the file carries no alpha channel.
    const size_t count = static_cast<size_t>(w) * h;
    std::vector<uint8_t> packed;
    const void* source = pixels;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_BGRA;
    if (!withAlpha) {
        packed.resize(count * 3);
        for (size_t i = 0; i < count; ++i) {
            packed[i * 3 + 0] = static_cast<uint8_t>(pixels[i]);
            packed[i * 3 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
            packed[i * 3 + 2] = static_cast<uint8_t>(pixels[i] >> 16);
        }
        source = packed.data();
        image.format = PNG_FORMAT_BGR;
    }
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, source, 0, nullptr)) return false;
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, source, 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    bytes.resize(size);
    return platformWriteFileSafely(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

bool commonWritePng(const std::string& path, const uint32_t* xrgb, int w, int h) {
    return encodeAndWrite(path, xrgb, w, h, false);
}

bool commonWritePngArgb(const std::string& path, const uint32_t* argb, int w, int h) {
    return encodeAndWrite(path, argb, w, h, true);
}

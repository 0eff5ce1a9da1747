// Image files to 0xAARRGGBB pixels. The format is sniffed from the first
// bytes, never from the file name: PNG through libpng's simplified API, JPEG
// through TurboJPEG, BMP through our own reader. Files are mapped, not read
// into memory, so the only large allocation is the output itself
// (width * height * 4 bytes, after the header's dimensions passed the limits).
#include <fcntl.h>
#include <png.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cstring>

#include "platform/common/image_decode.h"
#include "platform/platform.h"

namespace {

bool dimensionsAllowed(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

uint32_t bigEndian32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// Walks the chunk list up to IEND and checks that every chunk lies inside the
// data. libpng allocates a buffer of a chunk's declared length before it
// reads the chunk, so a 60-byte file declaring a 1 GiB text chunk would cost
// a 1 GiB allocation; after this check no chunk buffer exceeds the file.
bool pngChunksFit(const uint8_t* data, size_t size) {
    size_t pos = 8;
    while (size - pos >= 12) {
        const uint64_t length = bigEndian32(data + pos);
        if (length > 0x7FFFFFFFu || length + 12 > size - pos) return false;
        const bool end = std::memcmp(data + pos + 4, "IEND", 4) == 0;
        pos += static_cast<size_t>(length) + 12;
        if (end) return true;
    }
    return false;  // no IEND: the file is cut short
}

}  // namespace

bool decodePng(const uint8_t* data, size_t size, DecodedImage& out) {
    if (size < 8 || !pngChunksFit(data, size)) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;  // frees itself
    if (!dimensionsAllowed(image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    // BGRA bytes in memory are little-endian 0xAARRGGBB words.
    image.format = PNG_FORMAT_BGRA;
    DecodedImage decoded;
    decoded.width = static_cast<int>(image.width);
    decoded.height = static_cast<int>(image.height);
    decoded.argb.resize(static_cast<size_t>(decoded.width) * decoded.height);
    static_assert(sizeof(uint32_t) == 4);
    const png_int_32 rowStride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, decoded.argb.data(), rowStride, nullptr)) {
        png_image_free(&image);
        return false;
    }
    png_image_free(&image);
    out = std::move(decoded);
    return true;
}

bool decodeJpeg(const uint8_t* data, size_t size, DecodedImage& out) {
    if (size > 0xFFFFFFFFull) return false;  // TurboJPEG takes an unsigned long, but be plain
    tjhandle handle = tjInitDecompress();
    if (!handle) return false;
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    bool ok = tjDecompressHeader3(handle, data, static_cast<unsigned long>(size), &width, &height,
                                  &subsampling, &colorspace) == 0 &&
              dimensionsAllowed(width, height);
    DecodedImage decoded;
    if (ok) {
        decoded.width = width;
        decoded.height = height;
        decoded.argb.resize(static_cast<size_t>(width) * height);
        // Progressive files with an absurd number of scans are refused
        // instead of decoded for minutes.
        const int flags = TJFLAG_LIMITSCANS;
        if (tjDecompress2(handle, data, static_cast<unsigned long>(size),
                          reinterpret_cast<unsigned char*>(decoded.argb.data()), width, width * 4, height,
                          TJPF_BGRA, flags) != 0) {
            // A warning (a file cut short, a bad marker the decoder skipped)
            // still yields a whole image, as image viewers show it.
            ok = tjGetErrorCode(handle) == TJERR_WARNING;
        }
    }
    tjDestroy(handle);
    if (!ok) return false;
    out = std::move(decoded);
    return true;
}

bool platformDecodeImageBytes(const uint8_t* data, size_t size, DecodedImage& out) {
    if (!data || size < 4) return false;
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return decodePng(data, size, out);
    if (data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return decodeJpeg(data, size, out);
    if (data[0] == 'B' && data[1] == 'M') return decodeBmp(data, size, out);
    return false;
}

bool platformDecodeImageFile(const std::string& path, DecodedImage& out) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 4) {
        close(fd);
        return false;
    }
    const size_t size = static_cast<size_t>(info.st_size);
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (mapped == MAP_FAILED) return false;
    const bool ok = platformDecodeImageBytes(static_cast<const uint8_t*>(mapped), size, out);
    munmap(mapped, size);
    return ok;
}

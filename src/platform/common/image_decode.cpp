// Image files to 0xAARRGGBB pixels. The format is sniffed from the first
// bytes, never from the file name: PNG through libpng's read API, JPEG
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
#include <vector>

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

// libpng reports errors by longjmp. Everything that must survive the jump
// (the structs, the cursor, the pixels) lives in this record, owned by the
// caller, so that readPng keeps no local of its own across setjmp and the
// jump skips no C++ destructor.
struct PngRead {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    DecodedImage decoded;
    std::vector<png_bytep> rows;
};

void pngReadBytes(png_structp png, png_bytep to, size_t count) {
    PngRead& r = *static_cast<PngRead*>(png_get_io_ptr(png));
    if (count > r.size - r.pos) png_error(png, "read past the end");
    std::memcpy(to, r.data + r.pos, count);
    r.pos += count;
}

// Errors are answered by the false return; warnings (an ancillary chunk with
// a bad CRC, a benign oddity) are dropped, as nothing would show them.
void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}

// Decodes into r.decoded as RGBA bytes. Textures keep the values stored in
// the file: no gamma, sRGB or ICC handling at all (gAMA says how to show an
// image, not what its texels are), and 16-bit samples are cut to their high
// byte. Palette, low bit depths and grey are expanded, tRNS becomes alpha
// (compared at the file's own depth), and an image without alpha gets 255.
bool readPng(PngRead& r) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_set_read_fn(r.png, &r, pngReadBytes);
    png_read_info(r.png, r.info);
    if (!dimensionsAllowed(png_get_image_width(r.png, r.info), png_get_image_height(r.png, r.info))) return false;
    png_set_expand(r.png);
    png_set_strip_16(r.png);
    png_set_gray_to_rgb(r.png);
    png_set_add_alpha(r.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    if (png_get_rowbytes(r.png, r.info) != static_cast<size_t>(png_get_image_width(r.png, r.info)) * 4) {
        return false;  // the transforms above always give four bytes a pixel
    }

    r.decoded.width = static_cast<int>(png_get_image_width(r.png, r.info));
    r.decoded.height = static_cast<int>(png_get_image_height(r.png, r.info));
    r.decoded.argb.resize(static_cast<size_t>(r.decoded.width) * r.decoded.height);
    r.rows.resize(static_cast<size_t>(r.decoded.height));
    for (size_t y = 0; y < r.rows.size(); ++y) {
        r.rows[y] = reinterpret_cast<png_bytep>(r.decoded.argb.data() + y * static_cast<size_t>(r.decoded.width));
    }
    png_read_image(r.png, r.rows.data());  // every interlace pass
    png_read_end(r.png, nullptr);          // the chunks after the pixels, up to IEND
    return true;
}

}  // namespace

bool decodePng(const uint8_t* data, size_t size, DecodedImage& out) {
    if (size < 8 || !pngChunksFit(data, size)) return false;
    PngRead r;
    r.data = data;
    r.size = size;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!r.png) return false;
    r.info = png_create_info_struct(r.png);
    const bool ok = r.info && readPng(r);
    png_destroy_read_struct(&r.png, r.info ? &r.info : nullptr, nullptr);
    if (!ok) return false;
    // RGBA bytes to 0xAARRGGBB words, whatever the byte order of the machine.
    for (uint32_t& pixel : r.decoded.argb) {
        uint8_t rgba[4];
        std::memcpy(rgba, &pixel, 4);
        pixel = (static_cast<uint32_t>(rgba[3]) << 24) | (static_cast<uint32_t>(rgba[0]) << 16) |
                (static_cast<uint32_t>(rgba[1]) << 8) | rgba[2];
    }
    out = std::move(r.decoded);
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

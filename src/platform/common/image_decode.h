// The decoders behind platformDecodeImageBytes, one per format. Each checks
// the dimensions against kMaxImageSide and kMaxImagePixels before it
// allocates the pixels, and leaves `out` untouched when it answers false.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

bool decodePng(const uint8_t* data, size_t size, DecodedImage& out);
bool decodeJpeg(const uint8_t* data, size_t size, DecodedImage& out);
bool decodeBmp(const uint8_t* data, size_t size, DecodedImage& out);

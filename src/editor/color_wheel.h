// The colour wheels of the Inspector: a hue-saturation disc at full value.
//
// The wheel is drawn and clicked through the same function, so the pixel
// shown at a point of a wheel is exactly the colour a click there stores.
#pragma once

#include "core/packed_color.h"
#include "render/frame_buffer.h"

// h, s, v in [0, 1] (h wraps; s and v are used as given). Each channel is
// trunc(255 * c) masked to 8 bits and the result is R + 256 G + 65536 B.
// That value is stored and drawn as it is, as a pixel, so the wheel and the
// objects it colours agree whatever the byte order. A hue that is not finite
// counts as 0.
PackedColor hsvToPackedColor(float h, float s, float v);

// The colour at offset (dx, dy) from the centre of a wheel of radius r (a
// radius below 1 counts as 1): hue from the angle, saturation from the
// distance, clamped to 1 past the rim.
PackedColor wheelColorAt(double dx, double dy, int r);

// Every pixel within r of (cx, cy) gets wheelColorAt its offset; then a
// swatch of the current colour at the wheel's right.
void drawColorWheel(FrameBuffer& fb, int cx, int cy, int r, PackedColor current);

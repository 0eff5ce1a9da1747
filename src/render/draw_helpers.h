// The editor's composite drawing helpers, built on fillRect and drawText.
#pragma once

#include <string_view>

#include "render/frame_buffer.h"

// Fill; top row and left column in highlight; second row 443B36; bottom row
// and right column 14100D.
void drawBevelPanel(FrameBuffer& fb, Rect rect, uint32_t fill, uint32_t highlight);
// With shadow: the rectangle moved by (+4, +5) in 131110 and by (+2, +2) in
// 181514 first. Then the fill, top row and left column in highlight, bottom
// row and right column in 161413.
void drawButton(FrameBuffer& fb, Rect rect, uint32_t fill, uint32_t highlight, bool shadow);
// The bottom tabs and tool buttons: active ones amber with a cyan bar.
void drawToggleButton(FrameBuffer& fb, Rect rect, std::string_view label, bool active);
// The one-pixel rows and columns of a panel border, as several panels draw them.
void drawFrameEdges(FrameBuffer& fb, Rect rect, uint32_t top, uint32_t second, uint32_t bottom, uint32_t left,
                    uint32_t right);

// Scrolling of a panel whose content is longer than its view.
// The largest offset that still shows the end of `content` pixels in a view
// of `visible` pixels, rounded up to whole steps of `step` (at least 0).
int maxScrollOffset(int content, int visible, int step);
// A thin bar along the right edge of `track`: its length the visible share,
// its place the offset's. Nothing when everything fits.
void drawScrollIndicator(FrameBuffer& fb, Rect track, int offset, int content, int visible);

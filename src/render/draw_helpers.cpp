/*
 * Builds panels, buttons and scroll bars by laying one-pixel strips over plain fills. Later strips
 * cover earlier ones, so the order of calls decides the colour of shared corners. Right and bottom
 * are exclusive, hence the last row runs from bottom - 1 to bottom.
 */
#include "render/draw_helpers.h"

#include <algorithm>
#include <cstdint>

static Rect offsetRect(Rect r, int dx, int dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// Draws no fill. The sides come last and so own all four corners.
void drawFrameEdges(FrameBuffer& fb, Rect r, uint32_t top, uint32_t second, uint32_t bottom, uint32_t left,
                    uint32_t right) {
    fillRect(fb, Rect{r.left, r.top, r.right, r.top + 1}, top);
    fillRect(fb, Rect{r.left, r.top + 1, r.right, r.top + 2}, second);
    fillRect(fb, Rect{r.left, r.bottom - 1, r.right, r.bottom}, bottom);
    fillRect(fb, Rect{r.left, r.top, r.left + 1, r.bottom}, left);
    fillRect(fb, Rect{r.right - 1, r.top, r.right, r.bottom}, right);
}

void drawBevelPanel(FrameBuffer& fb, Rect rect, uint32_t fill, uint32_t highlight) {
    // Rect(rect) passes a temporary, so the clipping works on a copy. Passing rect itself would
    // write clipped coordinates back, and a panel starting at left = -10 would then show its left
    // edge at column 0.
    fillRect(fb, Rect(rect), fill);
    fillRect(fb, Rect{rect.left, rect.top, rect.right, rect.top + 1}, highlight);
    fillRect(fb, Rect{rect.left, rect.top, rect.left + 1, rect.bottom}, highlight);
    fillRect(fb, Rect{rect.left, rect.top + 1, rect.right, rect.top + 2}, 0x443B36);
    fillRect(fb, Rect{rect.left, rect.bottom - 1, rect.right, rect.bottom}, 0x14100D);
    fillRect(fb, Rect{rect.right - 1, rect.top, rect.right, rect.bottom}, 0x14100D);
}

void drawButton(FrameBuffer& fb, Rect rect, uint32_t fill, uint32_t highlight, bool shadow) {
    if (shadow) {
        // The farther shadow goes first, so the nearer one and then the button cover it.
        fillRect(fb, offsetRect(rect, 4, 5), 0x131110);
        fillRect(fb, offsetRect(rect, 2, 2), 0x181514);
    }
    fillRect(fb, Rect(rect), fill);
    fillRect(fb, Rect{rect.left, rect.top, rect.right, rect.top + 1}, highlight);
    fillRect(fb, Rect{rect.left, rect.top, rect.left + 1, rect.bottom}, highlight);
    fillRect(fb, Rect{rect.left, rect.bottom - 1, rect.right, rect.bottom}, 0x161413);
    fillRect(fb, Rect{rect.right - 1, rect.top, rect.right, rect.bottom}, 0x161413);
}

void drawToggleButton(FrameBuffer& fb, Rect rect, std::string_view label, bool active) {
    fillRect(fb, Rect(rect), active ? 0x805C30 : 0x342C27);
    const uint32_t highlight = active ? 0xE6AA50 : 0x564A42;
    fillRect(fb, Rect{rect.left, rect.top, rect.right, rect.top + 1}, highlight);
    fillRect(fb, Rect{rect.left, rect.top, rect.left + 1, rect.bottom}, highlight);
    fillRect(fb, Rect{rect.left, rect.top + 1, rect.right, rect.top + 2}, 0x443B36);
    fillRect(fb, Rect{rect.left, rect.bottom - 1, rect.right, rect.bottom}, 0x14100D);
    fillRect(fb, Rect{rect.right - 1, rect.top, rect.right, rect.bottom}, 0x14100D);
    // Drawn after the edges, since it replaces the left highlight.
    if (active) fillRect(fb, Rect{rect.left, rect.top, rect.left + 3, rect.bottom}, 0x5CD2FF);
    drawText(fb, rect.left + 8, rect.top + 4, label, active ? 0xF4F8FC : 0xD6DEE6, 14, 600);
}

int maxScrollOffset(int content, int visible, int step) {
    const int excess = content - visible;
    if (excess <= 0) return 0;
    // A step of zero or less counts as 1, which keeps the division valid.
    const int s = std::max(step, 1);
    // With content 250, visible 100 and step 40 the excess 150 becomes 160, so whole steps land
    // exactly on the limit.
    return (excess + s - 1) / s * s;
}

void drawScrollIndicator(FrameBuffer& fb, Rect track, int offset, int content, int visible) {
    const int span = track.height();
    if (content <= visible || span < 8 || content <= 0) return;
    const int length = std::max(int(int64_t(span) * visible / content), 12);
    const int maxOffset = std::max(content - visible, 1);
    // The offset may exceed the true excess because maxScrollOffset rounds up; the clamp keeps
    // that from pushing the bar further. With span 200, content 400 and visible 100 the length is
    // 50, and offset 150 puts the bar 75 below the track's top.
    const int top = track.top + int(int64_t(span - length) * std::clamp(offset, 0, maxOffset) / maxOffset);
    fillRect(fb, Rect{track.right - 4, track.top, track.right - 1, track.bottom}, 0x2E2824);
    fillRect(fb, Rect{track.right - 4, top, track.right - 1, top + length}, 0x8C7C6E);
}

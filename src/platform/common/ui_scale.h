// The window build's UI scale: the back buffer shown enlarged by a whole
// factor, each pixel a square of scale x scale window pixels, so that every
// line stays sharp on a high-density screen. The layout and all geometry stay
// in back-buffer pixels; only the window and the mouse see the factor.
#pragma once

constexpr int kMaxUiScale = 8;

// The factor to use: `requested` (the VIZORUROVO_SCALE variable, may be null)
// when it is a whole number from 1 to kMaxUiScale; otherwise the display's
// density rounded to a whole factor when it is above 1.5 times 96 dpi
// (displayDpi 0 or less: unknown); otherwise 1.
int chooseUiScale(const char* requested, float displayDpi);

// A window coordinate in back-buffer pixels: the pixel of the back buffer
// that the window pixel shows. Rounds down, also left of and above the
// window, where a captured mouse may be.
int toBackBufferCoordinate(int windowCoordinate, int scale);

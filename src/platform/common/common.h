// Services both platform backends share: the pieces of platform.h that do not
// depend on a window (text, image decoding, the safe write, trash and launch,
// the state folder) are defined in common/, and the helpers below are what
// the backends need to build the rest (the folder picker, the window icon's
// executable path, the driver's screenshot).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The running executable's absolute path, read once from /proc/self/exe.
// Empty when it cannot be read.
std::string commonExecutablePath();

// Opens a file with the desktop's associated program (GIO, then xdg-open
// spawned with an argument vector). The windowed backend's
// platformOpenWithDefaultApp; the headless one answers from its script.
bool commonOpenWithDefaultApp(const std::string& path);

// Runs an external folder picker: the desktop portal's FileChooser (directory
// mode) over D-Bus, then zenity, then kdialog. True when one of them ran; then
// `chosen` is the folder picked, or empty when the user cancelled. False when
// none is available, so the caller shows its own picker. `pump` (may be empty)
// is called about every 30 ms while the picker is open so the window keeps
// being repainted; the user's time to choose is never limited.
bool commonChooseFolderExternal(const std::string& title, std::string& chosen,
                                const std::function<void()>& pump = {});

// Writes a 0x00RRGGBB buffer (top byte ignored) as an opaque RGB PNG, safely
// (platformWriteFileSafely). False on any failure.
bool commonWritePng(const std::string& path, const uint32_t* xrgb, int w, int h);
// The same with the top byte as alpha (0xAARRGGBB), an RGBA PNG.
bool commonWritePngArgb(const std::string& path, const uint32_t* argb, int w, int h);

// Releases the fonts, FreeType and fontconfig. Text calls after it start the
// font machinery again.
void commonTextShutdown();
// Everything common/ keeps until exit (the text machinery, reaped launcher
// processes). Backends call it from platformShutdown.
void commonShutdown();

// One code point from UTF-8 at `i`, advancing `i` past it. A malformed or
// truncated sequence yields U+FFFD and advances past the bytes that belonged
// to it (at least one), so decoding always terminates and never reads past
// the end.
uint32_t commonNextCodePoint(std::string_view text, size_t& i);

// The SDL backend's window: creation, presenting the frame, title, icon,
// cursors, capture and the modifier state.
//
// Presenting goes through an SDL_Renderer and one ARGB8888 streaming texture
// the size of the frame (the pixels are 0x00RRGGBB, so the texture's alpha
// byte is 0 and the texture is drawn without blending). When no renderer can
// be had, the frame is blitted onto the window surface instead.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/common/ui_scale.h"
#include "platform/sdl/sdl_backend.h"

SdlBackend& sdlBackend() {
    static SdlBackend backend;
    return backend;
}

namespace {

void dropRenderer(SdlBackend& b) {
    if (b.texture) SDL_DestroyTexture(b.texture);
    if (b.renderer) SDL_DestroyRenderer(b.renderer);
    b.texture = nullptr;
    b.renderer = nullptr;
    b.textureWidth = b.textureHeight = 0;
}

bool presentWithRenderer(SdlBackend& b, const uint32_t* pixels, int width, int height) {
    if (!b.texture || b.textureWidth != width || b.textureHeight != height) {
        if (b.texture) SDL_DestroyTexture(b.texture);
        b.texture = SDL_CreateTexture(b.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      width, height);
        if (!b.texture) return false;
        SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_NONE);
        // Enlarged by the UI scale, each pixel stays a sharp square.
        SDL_SetTextureScaleMode(b.texture, SDL_ScaleModeNearest);
        b.textureWidth = width;
        b.textureHeight = height;
    }
    if (SDL_UpdateTexture(b.texture, nullptr, pixels, width * 4) != 0) return false;
    SDL_SetRenderDrawColor(b.renderer, 0, 0, 0, 255);
    SDL_RenderClear(b.renderer);
    SDL_Rect target{0, 0, width * b.scale, height * b.scale};
    if (SDL_RenderCopy(b.renderer, b.texture, nullptr, &target) != 0) return false;
    SDL_RenderPresent(b.renderer);
    return true;
}

void presentWithSurface(SdlBackend& b, const uint32_t* pixels, int width, int height) {
    SDL_Surface* target = SDL_GetWindowSurface(b.window);
    if (!target) return;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height, 32,
                                                             width * 4, SDL_PIXELFORMAT_RGB888);
    if (!source) return;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_Rect place{0, 0, width * b.scale, height * b.scale};
    // A scaled blit between surfaces of one format picks the nearest pixel.
    if (b.scale == 1) SDL_BlitSurface(source, nullptr, target, &place);
    else SDL_BlitScaled(source, nullptr, target, &place);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(b.window);
}

}  // namespace

bool platformCreateWindow(int clientWidth, int clientHeight, const std::string& title,
                          const DecodedImage* icon) {
    SdlBackend& b = sdlBackend();
    if (b.window) return true;
    // The window class must match the desktop entry's StartupWMClass; SDL
    // reads it when the video subsystem starts.
    setenv("SDL_VIDEO_X11_WMCLASS", "vizorurovo", 1);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "vizorurovo", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "vizorurovo: cannot open the display: %s\n", SDL_GetError());
        return false;
    }
    // With no display SDL falls back to drawing nowhere; a window nobody can
    // see is a failure to create one, unless that driver was asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (invisible && !std::getenv("SDL_VIDEODRIVER")) {
        std::fprintf(stderr, "vizorurovo: cannot create the window: no display is available\n");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    float dpi = 0.0f;
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) != 0) dpi = 0.0f;
    b.scale = chooseUiScale(std::getenv("VIZORUROVO_SCALE"), dpi);
    b.frameStats = std::getenv("VIZORUROVO_FRAME_STATS") != nullptr;
    b.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                clientWidth * b.scale, clientHeight * b.scale,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!b.window) {
        std::fprintf(stderr, "vizorurovo: cannot create the window: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    b.title = title;
    b.normalWidth = clientWidth * b.scale;
    b.normalHeight = clientHeight * b.scale;
    b.renderer = SDL_CreateRenderer(b.window, -1, 0);
    if (icon && icon->width > 0 && icon->height > 0 &&
        icon->argb.size() == size_t(icon->width) * size_t(icon->height)) {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon->argb.data()), icon->width,
                                               icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (surface) {
            SDL_SetWindowIcon(b.window, surface);
            SDL_FreeSurface(surface);
        }
    }
    b.cursors[0] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    b.cursors[1] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZEWE);
    b.cursors[2] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZENS);
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    SDL_EventState(SDL_DROPBEGIN, SDL_ENABLE);
    SDL_EventState(SDL_DROPCOMPLETE, SDL_ENABLE);
    SDL_StartTextInput();
    b.modifiers = Uint16(SDL_GetModState());
    return true;
}

void platformDestroyWindow() {
    SdlBackend& b = sdlBackend();
    if (!b.window) return;
    dropRenderer(b);
    for (SDL_Cursor*& c : b.cursors) {
        if (c) SDL_FreeCursor(c);
        c = nullptr;
    }
    SDL_DestroyWindow(b.window);
    b.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void platformSetWindowTitle(const std::string& title) {
    SdlBackend& b = sdlBackend();
    b.title = title;
    if (b.window) SDL_SetWindowTitle(b.window, title.c_str());
}

std::string platformWindowTitle() { return sdlBackend().title; }

void platformClientSize(int& width, int& height) {
    SdlBackend& b = sdlBackend();
    width = height = 0;
    if (!b.window || (SDL_GetWindowFlags(b.window) & SDL_WINDOW_MINIMIZED)) return;
    if (!b.renderer || SDL_GetRendererOutputSize(b.renderer, &width, &height) != 0)
        SDL_GetWindowSizeInPixels(b.window, &width, &height);
    // The back buffer covers the whole squares of the window's pixels.
    width /= b.scale;
    height /= b.scale;
}

void sdlNoteNormalSize() {
    SdlBackend& b = sdlBackend();
    if (!b.window) return;
    const Uint32 flags = SDL_GetWindowFlags(b.window);
    if (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN)) return;
    SDL_GetWindowSize(b.window, &b.normalWidth, &b.normalHeight);
}

bool platformWindowPlacement(int& width, int& height, bool& maximised) {
    SdlBackend& b = sdlBackend();
    sdlNoteNormalSize();
    width = b.normalWidth / b.scale;
    height = b.normalHeight / b.scale;
    maximised = b.window && (SDL_GetWindowFlags(b.window) & SDL_WINDOW_MAXIMIZED) != 0;
    return b.window && width > 0 && height > 0;
}

void platformRestoreWindowPlacement(int width, int height, bool maximised) {
    SdlBackend& b = sdlBackend();
    if (!b.window || width < 1 || height < 1) return;
    // A size kept from a larger screen must not leave the window's edges out
    // of reach.
    width *= b.scale;
    height *= b.scale;
    SDL_Rect usable{};
    const int display = SDL_GetWindowDisplayIndex(b.window);
    if (display >= 0 && SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        width = std::min(width, usable.w);
        height = std::min(height, usable.h);
    }
    SDL_SetWindowSize(b.window, width, height);
    SDL_SetWindowPosition(b.window, SDL_WINDOWPOS_CENTERED_DISPLAY(std::max(display, 0)),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(std::max(display, 0)));
    b.normalWidth = width;
    b.normalHeight = height;
    if (maximised) SDL_MaximizeWindow(b.window);
}

void sdlShowPixels(const uint32_t* pixels, int width, int height) {
    SdlBackend& b = sdlBackend();
    if (!b.window || !pixels || width < 1 || height < 1) return;
    if (b.renderer && presentWithRenderer(b, pixels, width, height)) return;
    if (b.renderer) dropRenderer(b);  // a window surface cannot be used beside a renderer
    presentWithSurface(b, pixels, width, height);
}

void sdlNoteFrameStats(bool presented) {
    SdlBackend& b = sdlBackend();
    if (!b.frameStats) return;
    if (presented) ++b.statsPresented;
    const int64_t now = platformCounter();
    if (b.statsSince == 0) b.statsSince = now;
    const double seconds = double(now - b.statsSince) / double(platformCounterFrequency());
    if (seconds < 1.0) return;
    std::fprintf(stderr, "vizorurovo: %d frames presented in %.2f s\n", b.statsPresented, seconds);
    b.statsPresented = 0;
    b.statsSince = now;
}

void platformPresent(const uint32_t* pixels, int width, int height) {
    SdlBackend& b = sdlBackend();
    if (!pixels || width < 1 || height < 1) return;  // minimised: nothing is copied
    sdlNoteFrameStats(true);
    b.lastFrame.assign(pixels, pixels + size_t(width) * size_t(height));
    b.lastFrameWidth = width;
    b.lastFrameHeight = height;
    sdlShowPixels(pixels, width, height);
}

int platformRefreshRate() {
    SdlBackend& b = sdlBackend();
    if (!b.window) return 0;
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(b.window, &mode) != 0 || mode.refresh_rate <= 0) {
        const int display = SDL_GetWindowDisplayIndex(b.window);
        if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    }
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

void platformCaptureMouse(bool capture) { SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE); }

void platformSetCursor(CursorKind cursor) {
    SdlBackend& b = sdlBackend();
    int i = cursor == CursorKind::SizeWE ? 1 : cursor == CursorKind::SizeNS ? 2 : 0;
    if (b.cursors[i]) SDL_SetCursor(b.cursors[i]);
}

// As the messages handed out so far report them: a Ctrl+N typed quickly is
// still Ctrl+N although the Ctrl release already waits in the queue.
bool platformCtrlHeld() { return (sdlBackend().modifiers & KMOD_CTRL) != 0; }
bool platformShiftHeld() { return (sdlBackend().modifiers & KMOD_SHIFT) != 0; }

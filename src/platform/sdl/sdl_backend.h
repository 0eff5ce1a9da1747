// What the files of the SDL backend share. Not for use outside sdl/.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"

struct SdlBackend {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // null: the window-surface path is used
    SDL_Texture* texture = nullptr;    // ARGB8888 streaming, the frame's size
    int textureWidth = 0;
    int textureHeight = 0;
    SDL_Cursor* cursors[3] = {nullptr, nullptr, nullptr};
    std::string title;
    // The window's size in window units while it was last neither maximised
    // nor minimised: what a maximised window returns to.
    int normalWidth = 0;
    int normalHeight = 0;
    // The UI scale (platform/common/ui_scale.h): window pixels per
    // back-buffer pixel along each side.
    int scale = 1;

    // VIZORUROVO_FRAME_STATS set: once a second, the number of frames
    // presented in it goes to standard error (for measuring the loop).
    bool frameStats = false;
    int64_t statsSince = 0;
    int statsPresented = 0;

    // A copy of the last frame the program presented, so a modal dialog can
    // be drawn over it and repainted while it waits.
    std::vector<uint32_t> lastFrame;
    int lastFrameWidth = 0;
    int lastFrameHeight = 0;

    // Messages made ready but not handed out yet (a completed drop, a quit
    // request, a close seen inside a dialog).
    std::deque<WindowMessage> ready;
    bool dropping = false;
    std::vector<std::string> droppedPaths;
    bool destroySent = false;

    // The modifiers as of the last key event taken from SDL's queue, which
    // is what Ctrl and Shift mean to the handler of the message just handed
    // out. SDL_GetModState would already include keys still queued behind it.
    Uint16 modifiers = 0;
};

SdlBackend& sdlBackend();

// Notes the window's size as its normal one unless it is maximised,
// minimised or full screen.
void sdlNoteNormalSize();

// Counts a presented frame for the frame statistics, and reports them when
// a second has passed.
void sdlNoteFrameStats(bool presented);

// Takes one event from SDL's queue into the program's terms: mouse positions
// in back-buffer pixels, and the modifiers followed (sdlNoteModifiers). Every
// place that takes events calls it first.
void sdlTakeEvent(SDL_Event& event);

// Shows a 0x00RRGGBB frame without keeping it as the program's last frame
// (the dialogs present their own composites this way).
void sdlShowPixels(const uint32_t* pixels, int width, int height);

// Translates one SDL event into a window message. False when the event means
// nothing to the program (or only updates the drop being collected).
bool sdlTranslateEvent(const SDL_Event& event, WindowMessage& out);

// Follows the modifier keys through one event taken from SDL's queue,
// whether or not it becomes a message.
void sdlNoteModifiers(const SDL_Event& event);

// The virtual-key code of a key, or 0 when it has none.
int sdlVirtualKey(const SDL_Keysym& key);

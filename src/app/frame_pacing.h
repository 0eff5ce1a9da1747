// When the window build draws a frame and when it rests.
//
// Every frame is drawn from scratch from the state, so a frame drawn while
// nothing has changed since the last one is the same picture again. The loop
// draws when something can have changed: a window message was handled, a held
// key or a running drag moves things each frame, Play mode or the game
// runtime runs, an overlay or menu is up, the status text or the client size
// differs from the frame last drawn. Otherwise it presents nothing and waits
// for the next message.
#pragma once

#include <string>

#include "core/editor_state.h"

// What the loop remembers of the frame it drew last.
struct FramePacing {
    bool anyDrawn = false;
    std::string drawnStatus;
    int drawnWidth = -1, drawnHeight = -1;
    bool drewLast = false;  // the latest iteration drew (then it paces, else it rests)
};

// True while the state moves by itself from frame to frame, or something on
// screen waits for the user: the loop then draws every frame.
bool stateKeepsChanging(const EditorState& state);

// Whether this iteration must draw, after its messages and its update.
bool frameMustBeDrawn(const EditorState& state, const FramePacing& pacing, bool messagesHandled,
                      int clientWidth, int clientHeight);

// Records a drawn frame.
void noteFrameDrawn(FramePacing& pacing, const EditorState& state, int clientWidth, int clientHeight);

// How long a resting loop may wait for a message before it looks again.
// Nothing on screen changes with time while the loop rests, so the wait is
// only a safety net for changes that come from outside the messages.
constexpr int kRestWaitMs = 1000;

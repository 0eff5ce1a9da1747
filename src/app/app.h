// The program's life: start-up, one iteration of the frame loop, shutdown.
// The windowed main loops runFrameIteration until it answers false; the
// headless driver calls it once per scripted frame.
#pragma once

#include "app/frame_pacing.h"
#include "core/editor_state.h"
#include "platform/platform.h"

// The one record of the running program.
EditorState& editorState();

// Start-up in order: clock, icons, basic template, game runtime or Project
// Hub, then the window. Returns false when the window cannot be created (the
// caller then exits with 1).
bool startUp(EditorState& state);
// Drain the messages, measure dt (clamped to 0.05 s), update, render, sleep.
// Returns false once quit has been requested (that frame still ran whole).
bool runFrameIteration(EditorState& state);
// The same iteration drawing only when the frame can differ from the last one
// drawn (see frame_pacing.h); the pictures are those runFrameIteration shows.
bool runRestingFrameIteration(EditorState& state, FramePacing& pacing);
// After a resting iteration: when it drew, sleep until the display's next
// frame; else block until a message comes (or the rest's safety timeout).
void waitAfterIteration(const FramePacing& pacing);
// Releases the frame buffer, the icons and the platform libraries.
void shutDown(EditorState& state);
// The whole program: start-up, the loop, shutdown; the process exit code.
int runProgram();

// The window procedure: routes one message by mode and overlay.
void handleWindowMessage(EditorState& state, const WindowMessage& message);

// The title the window should carry now (game runtime, Hub or editor).
std::string windowTitleFor(const EditorState& state);

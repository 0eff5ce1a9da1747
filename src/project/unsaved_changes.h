// Knowing what is unsaved, and asking before it is thrown away.
//
// The scene is unsaved while its change counter (moved by noteSceneChange,
// core/editor_state.h) differs from the count at the last successful save or
// open. Whatever would throw the scene away (Escape in the Scene editor,
// closing the window, opening or creating another project, the Hub after a
// failed save) first asks settleUnsavedChanges. The game runtime never asks.
#pragma once

#include <string>

#include "core/editor_state.h"

constexpr const char* kUnsavedQuestion = "Projekt ma neulozene zmeny. Ulozit je?";
constexpr const char* kUnsavedCancelled = "Neulozene zmeny zustavaji, akce byla zrusena.";
constexpr const char* kUnsavedDiscarded = "Neulozene zmeny byly zahozeny.";

bool hasUnsavedChanges(const EditorState& state);
// The scene as it stands is what the project's files hold now (a save, an
// open, a new project): the counter is settled and the recovery copy goes.
void markChangesSaved(EditorState& state);
// Only the counter: the scene counts as what the files hold (an open, before
// the recovery copy is looked at).
void settleChangeCount(EditorState& state);

// What the question decided.
enum class UnsavedOutcome {
    Nothing,    // nothing was unsaved; nothing was asked
    Saved,      // "Ano" and the save succeeded
    SaveFailed, // "Ano" but the save failed: its message stands, stay
    Discarded,  // "Ne": go on without saving; the recovery copy is removed
    Cancelled,  // "Zrusit": stay
};
// Asks "Projekt ma neulozene zmeny. Ulozit je?" (Ano / Ne / Zrusit) when the
// scene is unsaved. Ano leaves Play mode first (its changes are never saved)
// and saves the project.
UnsavedOutcome askAboutUnsavedChanges(EditorState& state);
// True when the caller may go on and throw the scene away.
bool settleUnsavedChanges(EditorState& state);

// The title with a leading "*" while the scene is unsaved, without it else.
std::string titleWithUnsavedMark(const EditorState& state, const std::string& title);
// Keeps the window's title mark in step with the scene; called every frame.
void syncUnsavedTitle(const EditorState& state);

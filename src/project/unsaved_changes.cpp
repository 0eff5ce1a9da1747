/*
 * Decides whether the scene is unsaved by comparing change counters in the editor state, and turns
 * a three-way question into leave to go on or stay. The question, the caller's verdict and the
 * title mark rest on the same test. Saving or discarding ends by making the counters equal.
 */
#include "project/unsaved_changes.h"

#include "platform/platform.h"
#include "project/project.h"
#include "project/recovery.h"
#include "scene/play_snapshot.h"

bool hasUnsavedChanges(const EditorState& state) {
    // Any difference counts. The game runtime always reads as saved.
    return !state.gameRuntime && state.sceneChanges != state.savedSceneChanges;
}

void settleChangeCount(EditorState& state) {
    state.savedSceneChanges = state.sceneChanges;
    state.recoveredSceneChanges = state.sceneChanges;
}

void markChangesSaved(EditorState& state) {
    settleChangeCount(state);
    removeRecoveryCopy(state.projectFolder);
}

UnsavedOutcome askAboutUnsavedChanges(EditorState& state) {
    if (!hasUnsavedChanges(state)) return UnsavedOutcome::Nothing;
    const BoxAnswer answer =
        platformMessageBox(kUnsavedQuestion, "VizoRurovo", BoxButtons::YesNoCancel, BoxAnswer::Yes);
    switch (answer) {
        case BoxAnswer::Yes:
            if (state.playMode) stopPlayMode(state);
            saveProject(state);
            // saveProject settles the counter only when both files were written.
            return hasUnsavedChanges(state) ? UnsavedOutcome::SaveFailed : UnsavedOutcome::Saved;
        case BoxAnswer::No:
            // The scene in memory is not reverted; only the counters meet, so asking again returns
            // Nothing.
            markChangesSaved(state);  // nothing is kept: the copy goes too
            setStatus(state, kUnsavedDiscarded);
            return UnsavedOutcome::Discarded;
        case BoxAnswer::Cancel:
        // An unexpected answer counts as Cancel, which loses nothing.
        default:
            setStatus(state, kUnsavedCancelled);
            return UnsavedOutcome::Cancelled;
    }
}

bool settleUnsavedChanges(EditorState& state) {
    const UnsavedOutcome outcome = askAboutUnsavedChanges(state);
    return outcome != UnsavedOutcome::SaveFailed && outcome != UnsavedOutcome::Cancelled;
}

std::string titleWithUnsavedMark(const EditorState& state, const std::string& title) {
    std::string bare = title;
    // Stripping the old star first keeps repeated calls from piling them up: "*Level" stays
    // "*Level" while unsaved.
    if (!bare.empty() && bare[0] == '*') bare.erase(0, 1);
    return hasUnsavedChanges(state) ? "*" + bare : bare;
}

void syncUnsavedTitle(const EditorState& state) {
    const std::string title = platformWindowTitle();
    const std::string wanted = titleWithUnsavedMark(state, title);
    if (wanted != title) platformSetWindowTitle(wanted);
}

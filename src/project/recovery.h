// Recovery copies: what the user has not saved yet, kept outside the project
// so that a crash or a killed process loses at most a few seconds of work.
//
// While the scene is unsaved, updateRecovery (every frame) starts a copy a
// short quiet time after the last change, and at least every
// kRecoveryMaxInterval seconds while changes go on. The copy is taken from a
// snapshot on the frame loop's thread and written by one worker thread, so
// the frame never waits for the disk.
//
// One folder per project under $XDG_STATE_HOME/VizoRurovo/recovery/, named
// after the project folder and a hash of its full path:
//   a/ and b/       two slots, each project.vorn and scene.scene in their
//                   normal formats
//   recovery.txt    the marker, written last: which slot is whole, for which
//                   project, when, and each file's size and hash
// A copy goes to the slot the marker does not name, then the marker is
// replaced, every file by the safe write: whenever the process dies, the
// marker names a slot that was written whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/editor_state.h"

constexpr double kRecoveryQuietSeconds = 2.0;
constexpr double kRecoveryMaxInterval = 30.0;
constexpr const char* kRecoveryQuestion = "Byly nalezeny neulozene zmeny z minula. Obnovit je?";
constexpr const char* kRecoveredMessage = "Obnoveny neulozene zmeny z ";  // followed by the time
constexpr const char* kRecoveryDeclined = "Neulozene zmeny z minula byly zahozeny.";
constexpr const char* kRecoveryWriteFailed = "Kopii neulozenych zmen se nepodarilo zapsat.";
constexpr const char* kRecoveryUnreadable = "Kopii neulozenych zmen se nepodarilo nacist.";

// The recovery folder of a project folder; empty when there is no state folder.
std::string recoveryFolderFor(const std::string& projectFolder);

// What a copy is made from: taken on the frame loop's thread, written on the
// worker's.
struct RecoverySnapshot {
    std::string projectFolder;
    std::string currentScenePath;
    std::vector<SceneObject> objects;  // texture paths filled in from the texture list
};
RecoverySnapshot takeRecoverySnapshot(const EditorState& state);
// Writes the snapshot as the recovery copy into folder (see above); false when
// a file could not be written (the previous copy then stands).
bool writeRecoveryCopy(const RecoverySnapshot& snapshot, const std::string& folder);

// A whole copy as read back: every file checked against the marker.
struct RecoveryCopy {
    std::string projectBytes;
    std::string sceneBytes;
    int64_t writtenAt = 0;  // seconds since 1970, from the marker
};
// False when the folder holds no whole copy for projectFolder.
bool readRecoveryCopy(const std::string& folder, const std::string& projectFolder, RecoveryCopy& out);
// True when the copy's marker is newer than every one of the saved files
// that exists (project.vorn and the scene it names).
bool recoveryIsNewerThan(const std::string& folder, const std::vector<std::string>& savedFiles);

// Per frame: starts a copy when one is due, takes in the result of the last.
void updateRecovery(EditorState& state);
// Seconds of program clock until updateRecovery has something to do; a
// negative value when nothing waits (a resting loop may then sleep on).
double secondsToNextRecovery(const EditorState& state);
// Waits until the worker has written what it was given.
void waitForRecoveryWriter();
// Removes the project's recovery copy (after the worker is done with it).
void removeRecoveryCopy(const std::string& projectFolder);
// Stops the worker; at shutdown.
void stopRecoveryWriter();

// After a project was opened: when its recovery copy is newer than its saved
// files, asks whether to bring the changes back. Ano loads the recovered
// scene, marked unsaved; Ne removes the copy. A stale copy is removed.
void offerRecovery(EditorState& state);

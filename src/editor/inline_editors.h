// The two modal text entries: the RenameOverlay (an object's name, a Text
// object's text, and a mode kept for the names of files and folders) and
// the NumberEditOverlay (one Position, Rotation or Scale component, or the
// text size of the selected object).
//
// While either is open it covers the whole window, mouse input is ignored
// and the keyboard belongs to it (the routing hands it Enter, Esc, Backspace
// and the typed characters). A refused entry keeps the overlay open with the
// text as typed and changes nothing; a committed one is one undo step.
#pragma once

#include <string>

#include "core/editor_state.h"

// RenameOverlay modes (renameKind); 0 when closed.
constexpr int kRenameClosed = 0;
constexpr int kRenameObjectName = 1;
constexpr int kRenameFileEntry = 2;  // a Files panel entry; committed by commitFileRename
constexpr int kRenameObjectText = 3;

// NumberEditOverlay field groups (numberEditField).
constexpr int kNumberPosition = 0;
constexpr int kNumberRotation = 1;
constexpr int kNumberScale = 2;
constexpr int kNumberTextSize = 3;

constexpr size_t kRenameTextLimit = 80;  // characters of renameText
constexpr size_t kNumberTextLimit = 32;  // characters of numberText
constexpr size_t kObjectTextLimit = 120; // characters of a Text object's text

// Opens the RenameOverlay with the first 80 characters of the initial text;
// ends any Files press or drag and closes the menus.
void openRenameOverlay(EditorState& state, int mode, int target, const std::string& initialText);
// Opens the NumberEditOverlay for an Inspector box: 20..28 a transform
// component, 57 the text size. Nothing happens without a valid selection or
// for any other id.
void openNumberEdit(EditorState& state, int actionId);

// Enter: applies the entry (see the .cpp for each mode's checks).
void commitRename(EditorState& state);
void commitNumber(EditorState& state);
// Esc: closes with the cancel message; nothing changes.
void cancelRename(EditorState& state);
void cancelNumber(EditorState& state);

// The number an entry stands for: leading and trailing spaces dropped, ','
// read as '.', then the longest number at its start (the rest is ignored).
// False when there is none, or it is not finite or out of float range.
bool parseNumberEntry(const std::string& text, float& value);

// Both overlays draw over the whole frame, last.
void drawRenameOverlay(EditorState& state);
void drawNumberEditOverlay(EditorState& state);

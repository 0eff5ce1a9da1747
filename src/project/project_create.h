// Creating a project from one of the two templates, and the way back from the
// editor to the Project Hub.
#pragma once

#include <string>
#include <string_view>

#include "core/editor_state.h"

enum ProjectTemplate : int { kTemplateBasic = 0, kTemplateEmpty = 1 };

// The player script every new project gets as Files/scripts/PlayerController.cpp:
// raw bytes, LF line ends, no byte-order mark.
constexpr std::string_view kPlayerControllerScript =
    "// VizoRurovo PlayerController\n\nfloat moveSpeed = 4.0f;\n\nvoid Update() {\n"
    "    // W/S/A/D pohyb je zatim spousten enginem podle nazvu PlayerController.\n}\n";

// The Hub's template cards, Ctrl+N and the project menu's "Novy projekt":
// asks for the parent folder, then createProjectIn.
void createProject(EditorState& state, int projectTemplate, bool withWindow = true);
// Creates VizoRurovoProject (or the first free VizoRurovoProject_NN) in the
// parent folder from the template (0 basic, anything else empty) and opens it.
// An empty parent means the picker was cancelled. When every candidate name
// is taken (VizoRurovoProject_New exists too) nothing is written and the
// target-exists message is shown.
void createProjectIn(EditorState& state, const std::string& parent, int projectTemplate, bool withWindow = true);
// Writes Files/scripts/PlayerController.cpp unless a file of that name exists.
void ensurePlayerControllerScript(EditorState& state);
// The project menu's "Otevrit projekt": leaves Play mode (restoring the
// scene), saves, reloads the recent list and shows the Hub.
void showProjectHub(EditorState& state, bool withWindow = true);

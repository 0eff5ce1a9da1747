// The editor chrome drawn over the Scene view every frame: the top bar, the
// Hierarchy and Inspector panels, the bottom panel with its Files and Console
// tabs, the edge markers and the tool palette, then the open overlays. It
// draws from the state alone and rebuilds the lists the input handlers test
// against (hierarchyRows, inspectorClickRegions, fileTiles).
#pragma once

#include <string>

#include "core/editor_state.h"

// Draws the chrome into state.frame, sized for the buffer as it is. Expects
// state.viewportRect to have been computed for this frame.
void drawEditorChrome(EditorState& state);

// "VizoRurovo" followed by " > component" for every non-empty component of
// the folder, split at '/' and '\'.
std::string filesBreadcrumb(const std::string& folder);
// A tile's caption: names of 14 or more characters become their first 12
// characters and "...".
std::string fileTileCaption(const std::string& name);

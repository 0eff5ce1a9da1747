// The eight panel icons and the window icon, read from assets/ at start-up.
#pragma once

#include <string>
#include <vector>

#include "core/editor_state.h"
#include "core/texture.h"
#include "platform/platform.h"

// The file name of an icon under assets/ ("camera.png", ...); empty for an id
// outside the table.
const char* iconFileName(int id);

// The file icon `id` is read from: assets/<name> in the first folder of
// platformAssetSearchDirs() that has it; empty when none does.
std::string iconFilePath(int id);

// Loads the icons into state.icons from assets/ in the folders of
// platformAssetSearchDirs(): each icon from the first folder where its file
// exists. An icon that cannot be read stays unloaded; nothing is reported.
void loadIcons(EditorState& state);
// The same over the given folders, in order.
void loadIconsFrom(EditorState& state, const std::vector<std::string>& folders);

// The icon for a Files panel entry of `kind` (a FileKind): the first loaded
// icon of the kind's row of fallbacks, null when none of them is loaded.
const Icon* iconForKind(const EditorState& state, int kind);

// Reads assets/ve.png again, from the first search folder that has it, for
// the window's icon. False when it cannot be read.
bool loadWindowIcon(DecodedImage& out);
bool loadWindowIconFrom(const std::vector<std::string>& folders, DecodedImage& out);

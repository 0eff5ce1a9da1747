// What the editor remembers between runs: the window's size and maximised
// state and the sizes of its three panels, in settings.txt of the user's
// configuration folder. Written safely at exit; a missing or damaged file
// gives the defaults, and a damaged one is replaced at the next exit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/editor_state.h"

struct WindowSettings {
    int windowWidth = 1360;
    int windowHeight = 820;
    bool maximised = false;
    int hierarchyWidth = 230;
    int inspectorWidth = 320;
    int bottomPanelHeight = 132;
};

// The limits a stored value must keep; past them the file counts as damaged.
constexpr int kMinStoredWindowSide = 200;
constexpr int kMaxStoredSide = 16384;

std::vector<std::string> settingsLines(const WindowSettings& settings);
// The settings the lines hold, or nothing when any line is missing, unknown,
// repeated or out of range.
std::optional<WindowSettings> parseSettingsLines(const std::vector<std::string>& lines);

// The file in the configuration folder; empty when there is no such folder.
std::string settingsFilePath();
// The stored settings, or nothing (missing, unreadable or damaged file).
std::optional<WindowSettings> loadWindowSettings();
// What the state and the window hold now; nothing when the window's size is
// not the user's (then nothing is written).
std::optional<WindowSettings> currentWindowSettings(const EditorState& state);
bool saveWindowSettings(const WindowSettings& settings);

// Start-up: the panel sizes go into the state, the window's into the window.
void applyWindowSettings(EditorState& state, const WindowSettings& settings);

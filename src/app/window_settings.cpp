/*
 * Turns the window and panel sizes into tab-separated lines and back, and moves them between the
 * settings file, the editor state and the platform window. Loading goes from path to bytes to
 * lines to parsed values, and a failure at any step yields nothing. Values taken from the running
 * editor are clamped to the parser's own limits, so a saved file passes its range checks when read
 * again.
 */
#include "app/window_settings.h"

#include <algorithm>
#include <charconv>

#include "core/text_file.h"
#include "platform/platform.h"

namespace {

constexpr const char* kHeader = "VizoRurovo settings 1";
constexpr size_t kSettingsBudget = 64 * 1024;

// The whole field must be one decimal number: from_chars skips no leading space, and r.ptr must
// reach the end, so "800", "800px" and "" give success, failure and failure. out is written only
// on success.
bool parseSide(const std::string& text, int low, int& out) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, value);
    if (r.ec != std::errc() || r.ptr != end || value < low || value > kMaxStoredSide) return false;
    out = value;
    return true;
}

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        // At the last field tab is npos, and the huge count makes substr take the rest.
        // "window\t1360\t820" gives three fields; a line without tabs gives one, so f[0] exists
        // for every line.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

}  // namespace

// The names and the order of values within a line must match parseSettingsLines, which accepts the
// lines after the header in any order.
std::vector<std::string> settingsLines(const WindowSettings& s) {
    return {
        kHeader,
        "window\t" + std::to_string(s.windowWidth) + "\t" + std::to_string(s.windowHeight),
        std::string("maximised\t") + (s.maximised ? "1" : "0"),
        "panels\t" + std::to_string(s.hierarchyWidth) + "\t" + std::to_string(s.inspectorWidth) + "\t" +
            std::to_string(s.bottomPanelHeight),
    };
}

std::optional<WindowSettings> parseSettingsLines(const std::vector<std::string>& lines) {
    if (lines.empty() || lines[0] != kHeader) return std::nullopt;
    WindowSettings s;
    bool window = false, maximised = false, panels = false;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const std::vector<std::string> f = fieldsOf(lines[i]);
        // The !window test sends a second window line to the last branch, which rejects the whole
        // file; the other two names work the same way.
        if (f[0] == "window" && !window && f.size() == 3) {
            window = parseSide(f[1], kMinStoredWindowSide, s.windowWidth) &&
                     parseSide(f[2], kMinStoredWindowSide, s.windowHeight);
            if (!window) return std::nullopt;
        } else if (f[0] == "maximised" && !maximised && f.size() == 2 && (f[1] == "0" || f[1] == "1")) {
            s.maximised = f[1] == "1";
            maximised = true;
        } else if (f[0] == "panels" && !panels && f.size() == 4) {
            panels = parseSide(f[1], 0, s.hierarchyWidth) && parseSide(f[2], 0, s.inspectorWidth) &&
                     parseSide(f[3], 0, s.bottomPanelHeight);
            if (!panels) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!window || !maximised || !panels) return std::nullopt;
    return s;
}

std::string settingsFilePath() {
    const std::string folder = platformConfigDir();
    return folder.empty() ? std::string() : folder + "/settings.txt";
}

std::optional<WindowSettings> loadWindowSettings() {
    const std::string path = settingsFilePath();
    std::string bytes;
    if (path.empty() || !readFileBytes(path, bytes, kSettingsBudget)) return std::nullopt;
    return parseSettingsLines(splitTextLines(bytes));
}

std::optional<WindowSettings> currentWindowSettings(const EditorState& state) {
    WindowSettings s;
    if (!platformWindowPlacement(s.windowWidth, s.windowHeight, s.maximised)) return std::nullopt;
    // A window dragged smaller than a usable size comes back at the smallest
    // one kept, not as a damaged file.
    s.windowWidth = std::clamp(s.windowWidth, kMinStoredWindowSide, kMaxStoredSide);
    s.windowHeight = std::clamp(s.windowHeight, kMinStoredWindowSide, kMaxStoredSide);
    // Zero is a valid panel size here and in the parser, unlike the window's sides.
    s.hierarchyWidth = std::clamp(state.hierarchyWidth, 0, kMaxStoredSide);
    s.inspectorWidth = std::clamp(state.inspectorWidth, 0, kMaxStoredSide);
    s.bottomPanelHeight = std::clamp(state.bottomPanelHeight, 0, kMaxStoredSide);
    return s;
}

bool saveWindowSettings(const WindowSettings& settings) {
    const std::string path = settingsFilePath();
    return !path.empty() && writeTextFile(path, settingsLines(settings));
}

// Needs an existing window, so startUp calls it after platformCreateWindow. The sizes are not
// checked again here.
void applyWindowSettings(EditorState& state, const WindowSettings& settings) {
    state.hierarchyWidth = settings.hierarchyWidth;
    state.inspectorWidth = settings.inspectorWidth;
    state.bottomPanelHeight = settings.bottomPanelHeight;
    platformRestoreWindowPlacement(settings.windowWidth, settings.windowHeight, settings.maximised);
}

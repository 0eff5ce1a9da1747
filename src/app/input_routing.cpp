// handleWindowMessage: every window message arrives here during the drain of
// the frame loop and is routed by mode and overlay. The first matching
// branch handles a message. The routing keeps the held-key table itself and
// handles the text-entry keys of the three keyboard overlays; everything else
// goes to the handler of the part that owns it.
#include <algorithm>

#include "app/app.h"
#include "app/utf8.h"

namespace {

constexpr size_t kRenameLimit = 80;
constexpr size_t kNumberLimit = 32;
constexpr size_t kSearchLimit = 40;

bool hubShown(const EditorState& s) { return s.projectHubShown && !s.gameRuntime; }
bool blueprintShown(const EditorState& s) { return s.editorMode == kModeBlueprint && !s.gameRuntime; }

void requestQuit(EditorState& state) {
    state.quitRequested = true;
    platformPostQuit();
}

void keyDownMessage(EditorState& state, const WindowMessage& m) {
    const int key = m.key;
    if (hubShown(state)) {
        if (key == vk::Escape) {
            requestQuit(state);
            return;
        }
        // wire: Ctrl+O openProjectWithDialog, Ctrl+N createProject(basic)
        return;
    }
    if (state.renameOpen) {
        if (key == vk::Escape) {
            state.renameOpen = false;
            state.renameKind = 0;
            state.renameTarget = -1;
            state.renameText.clear();
            setStatus(state, "Prejmenovani zruseno.");
        } else if (key == vk::Back) {
            utf8::popBack(state.renameText);
        }
        return;
    }
    if (state.numberEditOpen) {
        if (key == vk::Back) utf8::popBack(state.numberText);
        return;
    }
    if (state.componentSearchOpen) {
        if (key == vk::Escape) {
            state.componentSearchOpen = false;
            setStatus(state, "Add Component hledani zavreno.");
        } else if (key == vk::Back) {
            utf8::popBack(state.componentSearchText);
        }
        return;
    }
    if (blueprintShown(state)) {
        // wire: runShortcut (every key, repeats included)
        return;
    }
    const bool prefabEditor = state.editorMode == kModePrefab && !state.gameRuntime;
    if (key == vk::Escape && !prefabEditor) {
        requestQuit(state);
        return;
    }
    if (!m.repeat) {
        // wire: runShortcut
    }
    if (!platformCtrlHeld() && key >= 0 && key < 256) state.keyDown[size_t(key)] = true;
}

bool isNumberCharacter(uint32_t c) { return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'); }

void charMessage(EditorState& state, uint32_t c) {
    if (state.renameOpen) {
        if (c < 32 || c == 127) return;
        if (utf8::length(state.renameText) >= kRenameLimit) return;
        utf8::append(state.renameText, c);
    } else if (state.numberEditOpen) {
        if (utf8::length(state.numberText) >= kNumberLimit) return;
        if (isNumberCharacter(c)) utf8::append(state.numberText, c);
        else if (c == ',') state.numberText.push_back('.');
    } else if (state.componentSearchOpen) {
        if (c < 32 || c == 127) return;
        if (utf8::length(state.componentSearchText) >= kSearchLimit) return;
        utf8::append(state.componentSearchText, c);
    }
}

}  // namespace

void handleWindowMessage(EditorState& state, const WindowMessage& m) {
    switch (m.kind) {
        case MessageKind::Destroy:
            requestQuit(state);
            return;
        case MessageKind::Paint:
            // wire: renderFrame
            return;
        case MessageKind::KeyDown:
            keyDownMessage(state, m);
            return;
        case MessageKind::KeyUp:
            if (m.key >= 0 && m.key < 256) state.keyDown[size_t(m.key)] = false;
            return;
        case MessageKind::Char:
            charMessage(state, m.character);
            return;
        case MessageKind::MouseMove:
            if (hubShown(state)) {
                state.mouseX = m.x;
                state.mouseY = m.y;
                platformSetCursor(CursorKind::Arrow);
            }
            // wire: editor mouse move
            return;
        default:
            return;
    }
}

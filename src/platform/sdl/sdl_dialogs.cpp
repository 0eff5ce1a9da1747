// The SDL backend's modal dialogs: the message box, and the folder picker
// with its in-app fallback. Each runs a small event loop of its own and keeps
// the window painted (the last frame, darkened, with the dialog over it)
// until it is answered. Input meant for the editor is not delivered while a
// dialog is up; a request to close the window answers the dialog as Esc
// would and is kept, so the program quits right after.
//
// The keys: a dialog's loop takes the releases of the keys that were down
// when it opened (the O of Ctrl+O is let go while the picker is up), and the
// program would keep them held for ever. So each dialog, however it ends,
// leaves an AllKeysUp message as the first thing the program sees after it.
#include <optional>
#include <vector>

#include "platform/common/common.h"
#include "platform/common/folder_browser.h"
#include "platform/common/modal_ui.h"
#include "platform/common/ui_scale.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr int kWaitMs = 30;

// Draws the backdrop and `drawOver` into a buffer of the current client size
// and shows it. Nothing while the window is minimised.
template <class DrawOver>
void showDialogFrame(DrawOver drawOver) {
    SdlBackend& b = sdlBackend();
    int width = 0, height = 0;
    platformClientSize(width, height);
    if (width < 1 || height < 1) return;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    PixelTarget target{pixels.data(), width, height};
    drawDialogBackdrop(target, b.lastFrame.empty() ? nullptr : b.lastFrame.data(), b.lastFrameWidth,
                       b.lastFrameHeight);
    drawOver(target, width, height);
    sdlShowPixels(pixels.data(), width, height);
}

bool isCloseRequest(const SDL_Event& e) {
    return e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
}

// Keeps a close request for the program, which sees it once the dialog is gone.
void keepCloseRequest(const SDL_Event& e) {
    WindowMessage m;
    if (sdlTranslateEvent(e, m)) sdlBackend().ready.push_back(m);
}

// Events a dialog does not use still own memory.
void discard(const SDL_Event& e) {
    if ((e.type == SDL_DROPFILE || e.type == SDL_DROPTEXT) && e.drop.file) SDL_free(e.drop.file);
}

// While an outside picker runs: keep the window painted, and swallow the
// input it gets meanwhile, as an owner window disabled by its dialog would.
void pumpWhileOutsidePickerRuns() {
    SdlBackend& b = sdlBackend();
    SDL_Event e;
    bool repaint = false;
    while (SDL_PollEvent(&e)) {
        sdlTakeEvent(e);
        if (isCloseRequest(e)) keepCloseRequest(e);
        else if (e.type == SDL_WINDOWEVENT) repaint = true;
        else discard(e);
    }
    if (repaint && !b.lastFrame.empty()) sdlShowPixels(b.lastFrame.data(), b.lastFrameWidth, b.lastFrameHeight);
}

// Waits for the next event, at most kWaitMs, then hands it and every event
// already queued behind it to `handle` until one of them ends the dialog.
// Draining the queue before the next repaint keeps fast typing from falling
// behind one redraw per event.
template <class Result, class Handle>
std::optional<Result> handleWaitingEvents(Handle handle) {
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, kWaitMs)) return std::nullopt;
    do {
        sdlTakeEvent(e);
        if (std::optional<Result> done = handle(e)) return done;
    } while (SDL_PollEvent(&e));
    return std::nullopt;
}

// Lives as long as one dialog: at its end, whichever way it ends, every key
// counts as released before any message that waited behind the dialog.
struct DialogKeys {
    DialogKeys() = default;
    DialogKeys(const DialogKeys&) = delete;
    DialogKeys& operator=(const DialogKeys&) = delete;
    ~DialogKeys() {
        WindowMessage released;
        released.kind = MessageKind::AllKeysUp;
        sdlBackend().ready.push_front(released);
    }
};

// The program's own folder browser, fed with this loop's events.
std::string runFolderBrowser(const std::string& title) {
    FolderBrowser browser = openFolderBrowser(title, folderBrowserStartFolder());
    int width = 0, height = 0;
    auto give = [&](const WindowMessage& m, bool ctrl) -> std::optional<std::string> {
        // The layout of what the user saw, for this message: an earlier one
        // of the same batch may have changed the list.
        const BrowserOutcome outcome = browserMessage(browser, layoutFolderBrowser(browser, width, height), m, ctrl);
        if (outcome == BrowserOutcome::Chosen) return browser.chosen;
        if (outcome == BrowserOutcome::Cancelled) return std::string();
        return std::nullopt;
    };
    auto handle = [&](const SDL_Event& e) -> std::optional<std::string> {
        if (isCloseRequest(e)) {
            keepCloseRequest(e);
            return std::string();
        }
        WindowMessage m;
        switch (e.type) {
            case SDL_KEYDOWN:
                // Alt combinations stay the desktop's, as in the editor.
                if (e.key.keysym.mod & KMOD_ALT) return std::nullopt;
                m.kind = MessageKind::KeyDown;
                m.key = sdlVirtualKey(e.key.keysym);
                m.repeat = e.key.repeat != 0;
                return give(m, (e.key.keysym.mod & KMOD_CTRL) != 0);
            case SDL_TEXTINPUT: {
                if (sdlBackend().modifiers & KMOD_LALT) return std::nullopt;
                const std::string text = e.text.text;
                m.kind = MessageKind::Char;
                for (size_t i = 0; i < text.size();) {
                    m.character = commonNextCodePoint(text, i);
                    if (std::optional<std::string> done = give(m, false)) return done;
                }
                return std::nullopt;
            }
            case SDL_MOUSEMOTION:
                m.kind = MessageKind::MouseMove;
                m.x = e.motion.x;
                m.y = e.motion.y;
                return give(m, false);
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT) return std::nullopt;
                m.kind = e.type == SDL_MOUSEBUTTONUP                          ? MessageKind::LeftUp
                         : e.button.clicks >= 2 && e.button.clicks % 2 == 0 ? MessageKind::LeftDoubleClick
                                                                              : MessageKind::LeftDown;
                m.x = e.button.x;
                m.y = e.button.y;
                return give(m, false);
            case SDL_MOUSEWHEEL:
                m.kind = MessageKind::MouseWheel;
                m.wheelX = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.x : e.wheel.x;
                m.wheelY = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                SDL_GetMouseState(&m.x, &m.y);
                m.x = toBackBufferCoordinate(m.x, sdlBackend().scale);
                m.y = toBackBufferCoordinate(m.y, sdlBackend().scale);
                return give(m, false);
            default: discard(e); return std::nullopt;
        }
    };
    for (;;) {
        platformClientSize(width, height);
        showDialogFrame([&](PixelTarget t, int w, int h) {
            drawFolderBrowser(t, browser, layoutFolderBrowser(browser, w, h));
        });
        if (std::optional<std::string> done = handleWaitingEvents<std::string>(handle)) return *done;
    }
}

}  // namespace

BoxAnswer platformMessageBox(const std::string& text, const std::string& caption, BoxButtons buttons,
                             BoxAnswer defaultAnswer) {
    MessageBoxModel box = makeMessageBox(text, caption, buttons, defaultAnswer);
    if (!sdlBackend().window) return box.defaultAnswer;
    DialogKeys keys;
    int pressed = -1;  // the button the left press began on
    MessageBoxLayout layout;
    auto handle = [&](const SDL_Event& e) -> std::optional<BoxAnswer> {
        if (isCloseRequest(e)) {
            keepCloseRequest(e);
            return messageBoxKey(box, vk::Escape);
        }
        switch (e.type) {
            case SDL_KEYDOWN:
                if (!e.key.repeat) return messageBoxKey(box, sdlVirtualKey(e.key.keysym));
                break;
            case SDL_MOUSEMOTION: box.hovered = messageBoxButtonAt(layout, e.motion.x, e.motion.y); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) pressed = messageBoxButtonAt(layout, e.button.x, e.button.y);
                break;
            case SDL_MOUSEBUTTONUP:
                // A click counts where it began and ended on the same button.
                if (e.button.button == SDL_BUTTON_LEFT) {
                    int released = messageBoxButtonAt(layout, e.button.x, e.button.y);
                    if (released >= 0 && released == pressed) return box.buttons[size_t(released)];
                    pressed = -1;
                }
                break;
            default: discard(e); break;
        }
        return std::nullopt;
    };
    for (;;) {
        int width = 0, height = 0;
        platformClientSize(width, height);
        layout = layoutMessageBox(box, width, height);
        showDialogFrame([&](PixelTarget t, int, int) { drawMessageBox(t, box, layout); });
        if (std::optional<BoxAnswer> answer = handleWaitingEvents<BoxAnswer>(handle)) return *answer;
    }
}

std::string platformChooseFolder(const std::string& title) {
    // An outside picker takes the focus and the keys' releases as surely as
    // the program's own one does.
    DialogKeys keys;
    std::string chosen;
    if (!commonChooseFolderExternal(title, chosen, pumpWhileOutsidePickerRuns))
        chosen = sdlBackend().window ? runFolderBrowser(title) : std::string();
    if (!chosen.empty()) rememberChosenFolder(chosen);
    return chosen;
}

// SDL events to window messages.
//
// Keys become Windows virtual-key codes, which the logic's tables use.
// Letters come from the layout's keycode, so Z and Y swap on a QWERTZ layout
// as the user expects; everything else comes from the physical key
// (scancode), because on many layouts the number row types accented letters
// and still means 1 to 9 to the shortcuts. Keys the logic never names map to
// 0 and are dropped.
//
// What the desktop keeps: a key pressed while Alt is held, and F10, are the
// desktop's own shortcuts (a system key) and never reach the program, nor
// does the text such a press would type.
#include "platform/common/common.h"
#include "platform/common/ui_scale.h"
#include "platform/sdl/sdl_backend.h"

namespace {

struct ScancodeKey {
    SDL_Scancode scancode;
    int code;
};

// Every non-letter key the program knows, by physical position.
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_1, 0x31}, {SDL_SCANCODE_2, 0x32}, {SDL_SCANCODE_3, 0x33}, {SDL_SCANCODE_4, 0x34},
    {SDL_SCANCODE_5, 0x35}, {SDL_SCANCODE_6, 0x36}, {SDL_SCANCODE_7, 0x37}, {SDL_SCANCODE_8, 0x38},
    {SDL_SCANCODE_9, 0x39}, {SDL_SCANCODE_0, 0x30},
    {SDL_SCANCODE_F1, 0x70}, {SDL_SCANCODE_F2, 0x71}, {SDL_SCANCODE_F3, 0x72}, {SDL_SCANCODE_F4, 0x73},
    {SDL_SCANCODE_F5, 0x74}, {SDL_SCANCODE_F6, 0x75}, {SDL_SCANCODE_F7, 0x76}, {SDL_SCANCODE_F8, 0x77},
    {SDL_SCANCODE_F9, 0x78}, {SDL_SCANCODE_F10, 0x79}, {SDL_SCANCODE_F11, 0x7A}, {SDL_SCANCODE_F12, 0x7B},
    {SDL_SCANCODE_LEFT, 0x25}, {SDL_SCANCODE_UP, 0x26}, {SDL_SCANCODE_RIGHT, 0x27}, {SDL_SCANCODE_DOWN, 0x28},
    {SDL_SCANCODE_BACKSPACE, 0x08}, {SDL_SCANCODE_TAB, 0x09}, {SDL_SCANCODE_RETURN, 0x0D},
    {SDL_SCANCODE_KP_ENTER, 0x0D}, {SDL_SCANCODE_ESCAPE, 0x1B}, {SDL_SCANCODE_SPACE, 0x20},
    {SDL_SCANCODE_PAGEUP, 0x21}, {SDL_SCANCODE_PAGEDOWN, 0x22}, {SDL_SCANCODE_END, 0x23},
    {SDL_SCANCODE_HOME, 0x24}, {SDL_SCANCODE_INSERT, 0x2D}, {SDL_SCANCODE_DELETE, 0x2E},
    {SDL_SCANCODE_LSHIFT, 0x10}, {SDL_SCANCODE_RSHIFT, 0x10},
    {SDL_SCANCODE_LCTRL, 0x11}, {SDL_SCANCODE_RCTRL, 0x11},
    {SDL_SCANCODE_LALT, 0x12}, {SDL_SCANCODE_RALT, 0x12},
    {SDL_SCANCODE_PAUSE, 0x13}, {SDL_SCANCODE_CAPSLOCK, 0x14},
    {SDL_SCANCODE_KP_0, 0x60}, {SDL_SCANCODE_KP_1, 0x61}, {SDL_SCANCODE_KP_2, 0x62}, {SDL_SCANCODE_KP_3, 0x63},
    {SDL_SCANCODE_KP_4, 0x64}, {SDL_SCANCODE_KP_5, 0x65}, {SDL_SCANCODE_KP_6, 0x66}, {SDL_SCANCODE_KP_7, 0x67},
    {SDL_SCANCODE_KP_8, 0x68}, {SDL_SCANCODE_KP_9, 0x69},
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A}, {SDL_SCANCODE_KP_PLUS, 0x6B}, {SDL_SCANCODE_KP_MINUS, 0x6D},
    {SDL_SCANCODE_KP_PERIOD, 0x6E}, {SDL_SCANCODE_KP_DIVIDE, 0x6F},
    {SDL_SCANCODE_SEMICOLON, 0xBA}, {SDL_SCANCODE_EQUALS, 0xBB}, {SDL_SCANCODE_COMMA, 0xBC},
    {SDL_SCANCODE_MINUS, 0xBD}, {SDL_SCANCODE_PERIOD, 0xBE}, {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_GRAVE, 0xC0}, {SDL_SCANCODE_LEFTBRACKET, 0xDB}, {SDL_SCANCODE_BACKSLASH, 0xDC},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD}, {SDL_SCANCODE_APOSTROPHE, 0xDE}, {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
};

// The keypad without Num Lock is a second set of navigation keys.
constexpr ScancodeKey kKeypadNavigation[] = {
    {SDL_SCANCODE_KP_0, 0x2D}, {SDL_SCANCODE_KP_1, 0x23}, {SDL_SCANCODE_KP_2, 0x28}, {SDL_SCANCODE_KP_3, 0x22},
    {SDL_SCANCODE_KP_4, 0x25}, {SDL_SCANCODE_KP_5, 0x0C}, {SDL_SCANCODE_KP_6, 0x27}, {SDL_SCANCODE_KP_7, 0x24},
    {SDL_SCANCODE_KP_8, 0x26}, {SDL_SCANCODE_KP_9, 0x21}, {SDL_SCANCODE_KP_PERIOD, 0x2E},
};

bool isSystemKey(const SDL_Keysym& key, int code) {
    return code == 0x79 /* F10 */ || code == 0x12 /* Alt itself */ || (key.mod & KMOD_ALT) != 0;
}

void addCodePoints(const char* text, WindowMessage base, std::deque<WindowMessage>& out) {
    const std::string_view s(text);
    for (size_t i = 0; i < s.size();) {
        base.character = commonNextCodePoint(s, i);
        out.push_back(base);
    }
}

WindowMessage mouseMessage(MessageKind kind, int x, int y) {
    WindowMessage m;
    m.kind = kind;
    m.x = x;
    m.y = y;
    return m;
}

}  // namespace

int sdlVirtualKey(const SDL_Keysym& key) {
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return 0x41 + int(key.sym - SDLK_a);
    if (!(key.mod & KMOD_NUM)) {
        for (const ScancodeKey& k : kKeypadNavigation)
            if (k.scancode == key.scancode) return k.code;
    }
    for (const ScancodeKey& k : kScancodeKeys)
        if (k.scancode == key.scancode) return k.code;
    // A layout whose letter keys type no Latin letter still has them where
    // a QWERTY keyboard does.
    if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
        return 0x41 + int(key.scancode - SDL_SCANCODE_A);
    return 0;
}

void sdlTakeEvent(SDL_Event& e) {
    const int scale = sdlBackend().scale;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            e.motion.x = toBackBufferCoordinate(e.motion.x, scale);
            e.motion.y = toBackBufferCoordinate(e.motion.y, scale);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            e.button.x = toBackBufferCoordinate(e.button.x, scale);
            e.button.y = toBackBufferCoordinate(e.button.y, scale);
            break;
        default: break;
    }
    sdlNoteModifiers(e);
}

void sdlNoteModifiers(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) sdlBackend().modifiers = e.key.keysym.mod;
}

bool sdlTranslateEvent(const SDL_Event& e, WindowMessage& out) {
    SdlBackend& b = sdlBackend();
    out = WindowMessage{};
    switch (e.type) {
        case SDL_QUIT:
            if (b.destroySent) return false;
            b.destroySent = true;
            out.kind = MessageKind::Destroy;
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    sdlNoteNormalSize();
                    out.kind = MessageKind::Paint;
                    return true;
                // The loop rests while nothing changes, so every event after
                // which the window may show stale or no content asks for a
                // frame: the first mapping, an uncovering, a restore.
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out.kind = MessageKind::Paint;
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The releases of the keys held now go to another window.
                    out.kind = MessageKind::AllKeysUp;
                    return true;
                case SDL_WINDOWEVENT_CLOSE:
                    if (b.destroySent) return false;
                    b.destroySent = true;
                    out.kind = MessageKind::Destroy;
                    return true;
                default:
                    return false;
            }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int code = sdlVirtualKey(e.key.keysym);
            if (code == 0 || isSystemKey(e.key.keysym, code)) return false;
            out.kind = e.type == SDL_KEYDOWN ? MessageKind::KeyDown : MessageKind::KeyUp;
            out.key = code;
            out.repeat = e.type == SDL_KEYDOWN && e.key.repeat != 0;
            return true;
        }
        case SDL_TEXTINPUT: {
            // Alt with a letter is a desktop shortcut, not typing (AltGr,
            // which types the third-level characters, is the right Alt).
            if (b.modifiers & KMOD_LALT) return false;
            WindowMessage base;
            base.kind = MessageKind::Char;
            addCodePoints(e.text.text, base, b.ready);
            if (b.ready.empty()) return false;
            out = b.ready.front();
            b.ready.pop_front();
            return true;
        }
        case SDL_MOUSEMOTION:
            out = mouseMessage(MessageKind::MouseMove, e.motion.x, e.motion.y);
            return true;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                // Every second click of a series is the double click; the
                // first, third, ... are plain presses.
                MessageKind kind = e.button.clicks >= 2 && e.button.clicks % 2 == 0 ? MessageKind::LeftDoubleClick
                                                                                    : MessageKind::LeftDown;
                out = mouseMessage(kind, e.button.x, e.button.y);
                return true;
            }
            if (e.button.button == SDL_BUTTON_RIGHT) {
                out = mouseMessage(MessageKind::RightDown, e.button.x, e.button.y);
                return true;
            }
            if (e.button.button == SDL_BUTTON_MIDDLE) {
                out = mouseMessage(MessageKind::MiddleDown, e.button.x, e.button.y);
                return true;
            }
            return false;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) out = mouseMessage(MessageKind::LeftUp, e.button.x, e.button.y);
            else if (e.button.button == SDL_BUTTON_RIGHT)
                out = mouseMessage(MessageKind::RightUp, e.button.x, e.button.y);
            else if (e.button.button == SDL_BUTTON_MIDDLE)
                out = mouseMessage(MessageKind::MiddleUp, e.button.x, e.button.y);
            else return false;
            return true;
        case SDL_MOUSEWHEEL: {
            // Notches at the pointer; a flipped (natural) wheel is turned back
            // so that wheelY > 0 always means away from the user.
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            out = mouseMessage(MessageKind::MouseWheel, x, y);
            const bool flipped = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED;
            out.wheelX = flipped ? -e.wheel.x : e.wheel.x;
            out.wheelY = flipped ? -e.wheel.y : e.wheel.y;
            if (out.wheelX == 0 && out.wheelY == 0) return false;
            return true;
        }
        case SDL_DROPBEGIN:
            b.dropping = true;
            b.droppedPaths.clear();
            return false;
        case SDL_DROPFILE: {
            if (e.drop.file) {
                b.droppedPaths.emplace_back(e.drop.file);
                SDL_free(e.drop.file);
            }
            if (b.dropping) return false;
            // A backend that sends no begin and complete: each file is a drop.
            out.kind = MessageKind::DropFiles;
            out.paths.swap(b.droppedPaths);
            return true;
        }
        case SDL_DROPTEXT:
            if (e.drop.file) SDL_free(e.drop.file);
            return false;
        case SDL_DROPCOMPLETE:
            b.dropping = false;
            if (b.droppedPaths.empty()) return false;
            out.kind = MessageKind::DropFiles;
            out.paths.swap(b.droppedPaths);
            return true;
        default:
            return false;
    }
}

bool platformPollMessage(WindowMessage& out) {
    SdlBackend& b = sdlBackend();
    if (!b.ready.empty()) {
        out = std::move(b.ready.front());
        b.ready.pop_front();
        return true;
    }
    if (!b.window) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        sdlTakeEvent(e);
        if (sdlTranslateEvent(e, out)) return true;
    }
    return false;
}

void platformPostQuit() {
    WindowMessage quit;
    quit.kind = MessageKind::Quit;
    sdlBackend().ready.push_back(quit);
}

void platformWaitMessage(int timeoutMs) {
    SdlBackend& b = sdlBackend();
    if (!b.ready.empty() || !b.window) return;
    // With no event to fill in, SDL only waits: the event stays queued for
    // the next poll.
    SDL_WaitEventTimeout(nullptr, timeoutMs);
    sdlNoteFrameStats(false);
}

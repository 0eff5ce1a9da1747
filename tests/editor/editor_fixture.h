// A small editor to test against: a state with a 1280 x 720 back buffer, the
// headless platform reset to the same client size, and helpers to build
// objects and to draw one frame of chrome so the rebuilt lists exist.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/editor_state.h"
#include "editor/chrome.h"
#include "editor/layout.h"
#include "platform/headless/headless_control.h"
#include "render/frame_buffer.h"

// One expected pixel of a drawn frame.
struct Probe {
    int x, y;
    uint32_t color;
    const char* what;
};

class EditorFixture : public ::testing::Test {
protected:
    EditorState state;

    void SetUp() override { resize(1280, 720); }

    void resize(int width, int height) {
        headlessReset(width, height, 1.0 / 60.0);
        ensureFrameBuffer(state.frame, width, height);
        computeViewportRect(state, width, height);
    }

    int add(const std::string& name, Vec3 position = {}, int parent = -1) {
        SceneObject object;
        object.name = name;
        object.position = position;
        object.parentIndex = parent;
        state.objects.push_back(object);
        return int(state.objects.size()) - 1;
    }

    // One editor frame's chrome: fits the layout and rebuilds the row lists.
    void drawFrame() {
        computeViewportRect(state, state.frame.width, state.frame.height);
        drawEditorChrome(state);
    }

    // The modifier state the program reads follows delivered key messages.
    static void deliverKey(int key, bool down) {
        WindowMessage message;
        message.kind = down ? MessageKind::KeyDown : MessageKind::KeyUp;
        message.key = key;
        headlessQueueMessage(message);
        WindowMessage out;
        while (platformPollMessage(out)) {
        }
    }

    void expectProbes(std::initializer_list<Probe> probes) const {
        for (const Probe& p : probes)
            EXPECT_EQ(pixel(p.x, p.y), p.color) << p.what << " at " << p.x << "," << p.y;
    }

    uint32_t pixel(int x, int y) const { return state.frame.pixels[size_t(y) * size_t(state.frame.width) + size_t(x)]; }
};

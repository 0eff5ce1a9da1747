// A temporary folder per test, a private state folder for the recent list
// (XDG_STATE_HOME) and a fresh headless platform, so each test sees its own
// disk and its own answers to the dialogs.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/editor_state.h"
#include "core/project_io.h"
#include "project/project.h"
#include "scene/scene_file.h"
#include "scene/templates.h"
#include "platform/headless/headless_control.h"

class ProjectTest : public ::testing::Test {
protected:
    // The root folder has to exist before anything is placed in it, and XDG_STATE_HOME has to
    // point into it before a test touches the recent list, or the user's own list would be used.
    void SetUp() override {
        namespace fs = std::filesystem;
        std::random_device seed;
        root = (fs::temp_directory_path() / ("vizo_project_" + std::to_string(seed()))).string();
        fs::create_directories(root);
        const char* old = std::getenv("XDG_STATE_HOME");
        // Kept apart from the value because a variable set to an empty string and one not set at
        // all have to be restored differently.
        hadStateHome = old != nullptr;
        // Copied into a string at once, since the setenv call below may invalidate the pointer
        // that getenv returned.
        if (old) oldStateHome = old;
        setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
        headlessReset(1360, 820, 1.0 / 60.0);
        headlessSetExecutableDir(root + "/exe");
        std::filesystem::create_directories(root + "/exe");
    }
    void TearDown() override {
        // The error_code overload keeps a failed clean-up from throwing, so the environment is
        // still restored afterwards.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        if (hadStateHome) setenv("XDG_STATE_HOME", oldStateHome.c_str(), 1);
        else unsetenv("XDG_STATE_HOME");
        headlessSetExecutableDir("");
    }

    // Plain joining without normalising: path("") is the root with a trailing slash.
    std::string path(const std::string& relative) const { return root + "/" + relative; }
    void makeFolder(const std::string& relative) const { std::filesystem::create_directories(path(relative)); }
    void makeFile(const std::string& relative, const std::string& bytes = "x") const {
        std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
        // Replaces an existing file. The temporary stream closes at the end of the statement, so
        // the bytes can be read back right after the call.
        std::ofstream(path(relative), std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string; where that matters, check pathExists
    // as well.
    static std::string readBytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A project folder with only a Files folder in it.
    std::string makeProject(const std::string& relative) const {
        makeFolder(relative + "/Files");
        return path(relative);
    }
    // A saved project on disk: the basic scene, a texture and a script.
    std::string makeSavedProject(const std::string& relative) {
        // Built in a separate EditorState, so the fixture's state stays untouched and a later
        // openProject has to load everything from disk.
        const std::string folder = path(relative);
        makeFile(relative + "/Files/textures/wood.png", "png bytes");
        makeFile(relative + "/Files/scripts/Player.cpp", "void Update() {}\n");
        EditorState maker;
        maker.projectFolder = folder;
        maker.filesRoot = folder + "/Files";
        maker.currentScenePath = maker.filesRoot + "/Scenes/Main.scene";
        resetToTemplate(maker, SceneTemplate::Basic);
        EXPECT_TRUE(writeSceneFile(maker, maker.currentScenePath, kAnyFolder));
        EXPECT_TRUE(writeProjectFile(maker, folder));
        return folder;
    }
    std::string recentFile() const { return root + "/state/VizoRurovo/recent-projects.txt"; }

    std::string root;
    EditorState state;

private:
    bool hadStateHome = false;
    std::string oldStateHome;
};

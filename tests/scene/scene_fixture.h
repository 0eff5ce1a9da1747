// A state with the built-in mesh library and a project folder of its own in a
// fresh temporary directory, removed after the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "scene/mesh_library.h"

// The default object named Box, field by field, as the current writer puts it.
inline const std::vector<std::string> kBoxFields = {
    "O", "Box",
    "0.000000", "0.000000", "0.000000", "0.000000", "0.000000", "0.000000",
    "1.000000", "1.000000", "1.000000",
    "builtin:Cube", "0", "-1", "0", "0", "0", "1", "0", "1", "1", "1", "1", "0", "1.000000",
    "0", "12897614", "0.720000", "0.180000", "0", "",
    "0", "0", "1", "1", "0.000000", "9.800000", "0", "1", "0", "",
    "0", "1", "1.000000", "0.050000", "0.000000", "0.000000", "0.000000", "1",
    "", "", "", "",
    "1", "0", "2957849", "1.000000", "0", "1", "Text", "18.000000",
};

// gtest builds a new fixture object for each test, so root and state start fresh every time and no
// test sees another's meshes or files.
class SceneFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        // A random number in the folder name keeps test processes that run side by side out of
        // each other's files.
        std::random_device seed;
        root = (fs::temp_directory_path() / ("vizo_scene_" + std::to_string(seed()))).string();
        // This creates root as well as Files, since missing parents are made too.
        fs::create_directories(root + "/Files");
        state.projectFolder = root;
        state.filesRoot = root + "/Files";
        state.filesFolder = root + "/Files";
        // Tests count on the built-in meshes being in place first: the first model loaded then
        // gets the index kBuiltinMeshCount.
        buildMeshLibrary(state);
    }
    void TearDown() override {
        // With an error code remove_all reports a failure instead of throwing, so a folder that
        // cannot be removed does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    std::string path(const std::string& relative) const { return root + "/" + relative; }
    // Parent folders are made first because an ofstream does not create them. The stream is a
    // temporary that closes at the end of its statement, so the bytes are on file before the path
    // is returned.
    std::string writeFile(const std::string& relative, const std::string& bytes) const {
        const std::string full = path(relative);
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }
    // A file that cannot be opened reads as an empty string.
    static std::string readBytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string root;
    EditorState state;
};

// One budget for everything loaded from image and model files while the
// editor runs: a project naming thousands of large textures or models fails
// to load the ones past it, each with its loader's message, instead of taking
// the machine's memory.
#pragma once

#include <cstddef>

#include "core/editor_state.h"

constexpr size_t kDefaultAssetBudget = size_t(2) << 30;  // textures and models together

// The bytes the loaded textures and models hold (the built-in meshes count
// too: they are small).
size_t loadedAssetBytes(const EditorState& state);
// Whether a further load of extraBytes stays within the budget.
bool fitsAssetBudget(const EditorState& state, size_t extraBytes);

// The budget in force; tests lower it to show what happens past it.
size_t assetBudget();
void setAssetBudget(size_t bytes);

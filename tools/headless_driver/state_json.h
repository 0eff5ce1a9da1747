// `print state` and `print object`: the editor state as one line of JSON.
//
// The keys are the state's own field names. Booleans are true/false,
// enumerations and packed colours integers, vectors [x, y, z] and rectangles
// [left, top, right, bottom]; lists of records are arrays of objects. A few
// keys are summaries rather than copies: undoDepth is the number of undo
// steps, meshes give vertex and face counts, textures their size, keyDown the
// list of held key codes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/editor_state.h"
#include "headless_driver/json_writer.h"

struct FolderBrowser;

bool isStateKey(std::string_view key);
// Every key, in the order `print state` writes them.
std::vector<std::string> stateKeys();
// The named keys in the order given; every key when the list is empty.
std::string stateJson(const EditorState& state, const std::vector<std::string>& keys);
// Every field of one object; "null" when the index is not an object's.
std::string objectJson(const EditorState& state, int index);
void writeObjectJson(JsonWriter& w, const SceneObject& object);
// `print file`: the first 64 KiB of a regular file as a JSON string; "none"
// when there is no such file.
std::string fileJson(const std::string& path);
// `print picker`: the in-app folder picker's model (title, sub-folders,
// selection, scroll, focus, message, then the shown folder, the field and
// its cursor); "null" when no picker is open.
std::string pickerJson(const FolderBrowser* picker);

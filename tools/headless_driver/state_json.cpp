/*
 * Writes the editor state, a single scene object, a file or the folder picker as JSON text. A
 * table pairs each state key with a function that writes its value; stateJson prints from that
 * table and isStateKey checks against it, so a key that passes the check can also be printed. The
 * public functions that return text create a JsonWriter, fill it through the json helpers and
 * return its text member. Each begin call needs its matching end, and inside an object a key must
 * be written before its value. The state is only read.
 */
#include "headless_driver/state_json.h"

#include <functional>

#include "platform/common/folder_browser.h"
#include "platform/platform.h"

namespace {

// Writes a value without a key, as the other small writers here do. The caller must have written
// the key already, or be inside an array.
void writeVec3(JsonWriter& w, const Vec3& v) {
    jsonBeginArray(w);
    jsonFloat(w, v.x);
    jsonFloat(w, v.y);
    jsonFloat(w, v.z);
    jsonEndArray(w);
}

// The four edges in the order left, top, right, bottom. Consumers depend on the position, as the
// numbers carry no names.
void writeRect(JsonWriter& w, const Rect& r) {
    jsonBeginArray(w);
    jsonInt(w, r.left);
    jsonInt(w, r.top);
    jsonInt(w, r.right);
    jsonInt(w, r.bottom);
    jsonEndArray(w);
}

// An empty list still produces an empty array, so the key written before it is never left without
// a value.
void writeStrings(JsonWriter& w, const std::vector<std::string>& list) {
    jsonBeginArray(w);
    for (const std::string& s : list) jsonString(w, s);
    jsonEndArray(w);
}

// An array with one object per item; fields writes the keys and values of
// one item between the braces.
template <typename Item, typename Fields>
void writeObjects(JsonWriter& w, const std::vector<Item>& items, Fields&& fields) {
    jsonBeginArray(w);
    for (size_t i = 0; i < items.size(); ++i) {
        jsonBeginObject(w);
        // The index is passed along for lists whose details lie in other lists at the same
        // position, as with the meshes below. fields must write complete pairs of key and value,
        // because the braces are already in place around it.
        fields(items[i], i);
        jsonEndObject(w);
    }
    jsonEndArray(w);
}

void writeCamera(JsonWriter& w, const EditorCamera& camera) {
    jsonBeginObject(w);
    jsonKey(w, "position");
    writeVec3(w, camera.position);
    jsonKey(w, "yaw");
    jsonFloat(w, camera.yaw);
    jsonKey(w, "pitch");
    jsonFloat(w, camera.pitch);
    jsonEndObject(w);
}

using FieldWriter = std::function<void(JsonWriter&, const EditorState&)>;

// One row of the state table. write produces the value alone; stateJson writes key just before
// calling it.
struct StateField {
    const char* key;
    FieldWriter write;
};

// This and the three helpers below turn a pointer to a member into a writer. The closure holds
// only that pointer and no state object, so one table serves whatever EditorState is passed in
// later. A member of another type does not fit these helpers and needs a lambda of its own in the
// table.
FieldWriter boolField(bool EditorState::*field) {
    return [field](JsonWriter& w, const EditorState& s) { jsonBool(w, s.*field); };
}
FieldWriter intField(int EditorState::*field) {
    return [field](JsonWriter& w, const EditorState& s) { jsonInt(w, s.*field); };
}
FieldWriter floatField(float EditorState::*field) {
    return [field](JsonWriter& w, const EditorState& s) { jsonFloat(w, s.*field); };
}
FieldWriter stringField(std::string EditorState::*field) {
    return [field](JsonWriter& w, const EditorState& s) { jsonString(w, s.*field); };
}

// The order of the rows is the order of the output when all keys are printed. Keys must be unique:
// findField would return the first of two equal ones, while a full print would write both. To
// expose another member, add a row; key checking and printing then pick it up.
const std::vector<StateField>& stateFields() {
    // Built on the first call and kept until the program ends, so references and pointers to its
    // rows stay valid. Most rows read the state they are given, but title asks the platform for
    // the current window title. The undo and redo stacks appear only as their sizes, next to their
    // labels.
    static const std::vector<StateField> fields = {
        {"statusLine", stringField(&EditorState::statusLine)},
        {"title", [](JsonWriter& w, const EditorState&) { jsonString(w, platformWindowTitle()); }},
        {"projectHubShown", boolField(&EditorState::projectHubShown)},
        {"gameRuntime", boolField(&EditorState::gameRuntime)},
        {"playMode", boolField(&EditorState::playMode)},
        {"editorMode", intField(&EditorState::editorMode)},
        {"bottomTab", intField(&EditorState::bottomTab)},
        {"transformTool", intField(&EditorState::transformTool)},
        {"selectedObject", intField(&EditorState::selectedObject)},
        {"objects",
         [](JsonWriter& w, const EditorState& s) {
             // Uses the same writer as objectJson, so an object looks alike in both outputs. Its
             // position in this array is the index that objectJson takes.
             jsonBeginArray(w);
             for (const SceneObject& o : s.objects) writeObjectJson(w, o);
             jsonEndArray(w);
         }},
        {"camera", [](JsonWriter& w, const EditorState& s) { writeCamera(w, s.camera); }},
        {"undoDepth", [](JsonWriter& w, const EditorState& s) { jsonInt(w, int64_t(s.undoStack.size())); }},
        {"undoLabels", [](JsonWriter& w, const EditorState& s) { writeStrings(w, s.undoLabels); }},
        {"redoDepth", [](JsonWriter& w, const EditorState& s) { jsonInt(w, int64_t(s.redoStack.size())); }},
        {"redoLabels", [](JsonWriter& w, const EditorState& s) { writeStrings(w, s.redoLabels); }},
        {"clipboardFull", boolField(&EditorState::clipboardFull)},
        {"projectFolder", stringField(&EditorState::projectFolder)},
        {"filesRoot", stringField(&EditorState::filesRoot)},
        {"filesFolder", stringField(&EditorState::filesFolder)},
        {"currentScenePath", stringField(&EditorState::currentScenePath)},
        {"fileEntries",
         [](JsonWriter& w, const EditorState& s) {
             // Entries keep the order of the list, and the position here is what entryIndex of a
             // tile refers to.
             writeObjects(w, s.fileEntries, [&](const FileEntry& e, size_t) {
                 jsonKey(w, "name");
                 jsonString(w, e.name);
                 jsonKey(w, "path");
                 jsonString(w, e.path);
                 jsonKey(w, "folder");
                 jsonString(w, e.folder);
                 jsonKey(w, "kind");
                 jsonInt(w, e.kind);
             });
         }},
        {"selectedFileEntry", intField(&EditorState::selectedFileEntry)},
        // The tiles the last frame drew: the entry, and where.
        {"fileTiles",
         [](JsonWriter& w, const EditorState& s) {
             writeObjects(w, s.fileTiles, [&](const FileTile& t, size_t) {
                 jsonKey(w, "entry");
                 // The index is checked against the present list, and a tile that points outside
                 // it gets an empty name. With 3 entries, index 2 gives the third name, while 3
                 // and -1 give an empty string. The size is cast to int so that a negative index
                 // is compared as a signed number.
                 jsonString(w, t.entryIndex >= 0 && t.entryIndex < int(s.fileEntries.size())
                                   ? s.fileEntries[size_t(t.entryIndex)].name
                                   : std::string());
                 jsonKey(w, "left");
                 jsonInt(w, t.left);
                 jsonKey(w, "top");
                 jsonInt(w, t.top);
             });
         }},
        {"filesScroll", intField(&EditorState::filesScroll)},
        {"hierarchyScroll", intField(&EditorState::hierarchyScroll)},
        {"inspectorScroll", intField(&EditorState::inspectorScroll)},
        {"recentProjects",
         [](JsonWriter& w, const EditorState& s) {
             writeObjects(w, s.recentProjects, [&](const RecentProject& r, size_t) {
                 jsonKey(w, "name");
                 jsonString(w, r.name);
                 jsonKey(w, "folder");
                 jsonString(w, r.folder);
             });
         }},
        {"meshes",
         [](JsonWriter& w, const EditorState& s) {
             writeObjects(w, s.meshes, [&](const Mesh& mesh, size_t i) {
                 jsonKey(w, "name");
                 // Names and sources are separate lists matched to the meshes by position, and
                 // either may be shorter. With 5 meshes and 3 names, the last two meshes get an
                 // empty name instead of a read past the end.
                 jsonString(w, i < s.meshNames.size() ? s.meshNames[i] : std::string());
                 jsonKey(w, "source");
                 jsonString(w, i < s.meshSources.size() ? s.meshSources[i] : std::string());
                 jsonKey(w, "vertices");
                 // Only the numbers of vertices and faces are written, so the output does not grow
                 // with the geometry.
                 jsonInt(w, int64_t(mesh.vertices.size()));
                 jsonKey(w, "faces");
                 jsonInt(w, int64_t(mesh.faces.size()));
             });
         }},
        {"textures",
         [](JsonWriter& w, const EditorState& s) {
             // Describes a texture by its source path and size; no pixel data is written.
             writeObjects(w, s.textures, [&](const Texture& t, size_t) {
                 jsonKey(w, "path");
                 jsonString(w, t.sourcePath);
                 jsonKey(w, "width");
                 jsonInt(w, t.width);
                 jsonKey(w, "height");
                 jsonInt(w, t.height);
             });
         }},
        {"viewportRect", [](JsonWriter& w, const EditorState& s) { writeRect(w, s.viewportRect); }},
        {"hierarchyWidth", intField(&EditorState::hierarchyWidth)},
        {"inspectorWidth", intField(&EditorState::inspectorWidth)},
        {"bottomPanelHeight", intField(&EditorState::bottomPanelHeight)},
        {"createMenuOpen", boolField(&EditorState::createMenuOpen)},
        {"objectMenuOpen", boolField(&EditorState::objectMenuOpen)},
        {"objectMenuTarget", intField(&EditorState::objectMenuTarget)},
        {"projectMenuOpen", boolField(&EditorState::projectMenuOpen)},
        {"filesCreateMenuOpen", boolField(&EditorState::filesCreateMenuOpen)},
        {"fileItemMenuOpen", boolField(&EditorState::fileItemMenuOpen)},
        {"filesMenuTarget", intField(&EditorState::filesMenuTarget)},
        {"hubMenuOpen", boolField(&EditorState::hubMenuOpen)},
        {"hubMenuTarget", intField(&EditorState::hubMenuTarget)},
        {"renameOpen", boolField(&EditorState::renameOpen)},
        {"renameKind", intField(&EditorState::renameKind)},
        {"renameTarget", intField(&EditorState::renameTarget)},
        {"renameText", stringField(&EditorState::renameText)},
        {"numberEditOpen", boolField(&EditorState::numberEditOpen)},
        {"numberEditTarget", intField(&EditorState::numberEditTarget)},
        {"numberEditField", intField(&EditorState::numberEditField)},
        {"numberEditComponent", intField(&EditorState::numberEditComponent)},
        {"numberText", stringField(&EditorState::numberText)},
        {"componentSearchOpen", boolField(&EditorState::componentSearchOpen)},
        {"componentSearchText", stringField(&EditorState::componentSearchText)},
        {"blueprintPaletteOpen", boolField(&EditorState::blueprintPaletteOpen)},
        {"blueprintNodes",
         [](JsonWriter& w, const EditorState& s) {
             // Nodes are written in list order with their id, title and position. A node's id is
             // its own field and need not equal its place in the array.
             writeObjects(w, s.blueprintNodes, [&](const BlueprintNode& n, size_t) {
                 jsonKey(w, "id");
                 jsonInt(w, n.id);
                 jsonKey(w, "title");
                 jsonString(w, n.title);
                 jsonKey(w, "x");
                 jsonInt(w, n.x);
                 jsonKey(w, "y");
                 jsonInt(w, n.y);
             });
         }},
        {"prefabPath", stringField(&EditorState::prefabPath)},
        {"prefabName", stringField(&EditorState::prefabName)},
        {"prefabDirty", boolField(&EditorState::prefabDirty)},
        {"blueprintPath", stringField(&EditorState::blueprintPath)},
        {"blueprintName", stringField(&EditorState::blueprintName)},
        {"blueprintDirty", boolField(&EditorState::blueprintDirty)},
        {"time", floatField(&EditorState::time)},
        {"score", intField(&EditorState::score)},
        {"randomState", [](JsonWriter& w, const EditorState& s) { jsonInt(w, int64_t(s.randomState)); }},
        {"keyDown",
         [](JsonWriter& w, const EditorState& s) {
             // Lists the indexes of the keys that are down, in ascending order, and not a flag per
             // key. If only entries 16 and 65 are set, the array holds 16 and 65; with no key down
             // it is empty.
             jsonBeginArray(w);
             for (size_t k = 0; k < s.keyDown.size(); ++k)
                 if (s.keyDown[k]) jsonInt(w, int64_t(k));
             jsonEndArray(w);
         }},
    };
    return fields;
}

// Compares the keys one by one, exactly and with case. The result points into the static table, so
// callers may keep it but must not free it; nullptr means that no row has this key.
const StateField* findField(std::string_view key) {
    for (const StateField& f : stateFields())
        if (key == f.key) return &f;
    return nullptr;
}

}  // namespace

// The script parser calls this while it reads `print state`, so an unknown key is reported before
// any command runs.
bool isStateKey(std::string_view key) { return findField(key) != nullptr; }

// Copies the keys in table order, which is also the order of a full print.
std::vector<std::string> stateKeys() {
    std::vector<std::string> keys;
    for (const StateField& f : stateFields()) keys.push_back(f.key);
    return keys;
}

// An empty key list means every key, in table order. Otherwise the output follows the order of the
// request, and a key given twice is written twice.
std::string stateJson(const EditorState& state, const std::vector<std::string>& keys) {
    JsonWriter w;
    jsonBeginObject(w);
    // Keeps the key and its value together, in that order, for both ways of choosing the fields.
    auto writeOne = [&](const StateField& f) {
        jsonKey(w, f.key);
        f.write(w, state);
    };
    if (keys.empty()) {
        for (const StateField& f : stateFields()) writeOne(f);
    } else {
        // A key without a row is left out without an error, so a caller that wants misspellings
        // reported has to ask isStateKey first.
        for (const std::string& key : keys)
            if (const StateField* f = findField(key)) writeOne(*f);
    }
    jsonEndObject(w);
    return w.text;
}

std::string objectJson(const EditorState& state, int index) {
    // Tested before the cast below, because a negative index cast to size_t would become a huge
    // one. The answer is the JSON value null, so the output is still valid JSON.
    if (!isValidObjectIndex(state, index)) return "null";
    JsonWriter w;
    writeObjectJson(w, state.objects[size_t(index)]);
    return w.text;
}

std::string fileJson(const std::string& path) {
    std::string bytes;
    // The bare word none, without quotes, marks a file that could not be read. An empty file gives
    // an empty JSON string instead, and a file containing the word none is printed in quotes, so
    // the three cases stay distinct.
    if (!platformReadFile(path, 64 * 1024, bytes)) return "none";
    JsonWriter w;
    jsonString(w, bytes);
    return w.text;
}

// Writes every listed field whether or not the object uses it: texturePath appears even when
// hasTexture is false. Consumers can therefore rely on a fixed set of keys in a fixed order. The
// list is kept by hand, so a new member of SceneObject does not show up until it gets a line here.
void writeObjectJson(JsonWriter& w, const SceneObject& o) {
    jsonBeginObject(w);
    // These short helpers write a key and its value in one call, one helper per type of value, so
    // that no key can be left without its value.
    auto b = [&](const char* k, bool v) { jsonKey(w, k); jsonBool(w, v); };
    // Values are widened to 64 bits. An unsigned 32-bit value such as 0xFF0000FF is thus written
    // as 4278190335 and not as a negative number.
    auto i = [&](const char* k, int64_t v) { jsonKey(w, k); jsonInt(w, v); };
    auto f = [&](const char* k, float v) { jsonKey(w, k); jsonFloat(w, v); };
    auto s = [&](const char* k, const std::string& v) { jsonKey(w, k); jsonString(w, v); };
    auto v3 = [&](const char* k, const Vec3& v) { jsonKey(w, k); writeVec3(w, v); };
    s("name", o.name);
    v3("position", o.position);
    v3("rotation", o.rotation);
    v3("scale", o.scale);
    i("meshIndex", o.meshIndex);
    b("hasAnimation", o.hasAnimation);
    i("parentIndex", o.parentIndex);
    b("isEntity", o.isEntity);
    b("isCamera", o.isCamera);
    b("isLight", o.isLight);
    b("hasShape", o.hasShape);
    b("hasColorScript", o.hasColorScript);
    b("transformExpanded", o.transformExpanded);
    b("shapeExpanded", o.shapeExpanded);
    b("colorScriptExpanded", o.colorScriptExpanded);
    b("animationExpanded", o.animationExpanded);
    i("animationType", o.animationType);
    f("animationSpeed", o.animationSpeed);
    // Written from its own member and not computed from the scripts list below, so a mismatch
    // between the two is visible in the output.
    i("scriptCount", o.scriptCount);
    i("color", o.color);
    // None of the helpers takes a list, so the key and the array are written separately here.
    jsonKey(w, "scripts");
    writeStrings(w, o.scripts);
    f("matte", o.matte);
    f("gloss", o.gloss);
    b("colorWheelOpen", o.colorWheelOpen);
    b("hasCollision", o.hasCollision);
    b("hasGravitation", o.hasGravitation);
    b("collisionExpanded", o.collisionExpanded);
    b("gravitationExpanded", o.gravitationExpanded);
    f("gravityVelocity", o.gravityVelocity);
    f("gravityStrength", o.gravityStrength);
    b("hasTexture", o.hasTexture);
    b("textureExpanded", o.textureExpanded);
    b("textureRepeat", o.textureRepeat);
    i("textureIndex", o.textureIndex);
    s("texturePath", o.texturePath);
    b("hasRigidbody", o.hasRigidbody);
    b("rigidbodyExpanded", o.rigidbodyExpanded);
    f("mass", o.mass);
    f("drag", o.drag);
    v3("velocity", o.velocity);
    b("active", o.active);
    s("collectTargetName", o.collectTargetName);
    s("collectPrefabPath", o.collectPrefabPath);
    s("sourcePrefabPath", o.sourcePrefabPath);
    s("spawnerPrefabPath", o.spawnerPrefabPath);
    b("cameraExpanded", o.cameraExpanded);
    b("backgroundWheelOpen", o.backgroundWheelOpen);
    i("backgroundColor", o.backgroundColor);
    f("backgroundBrightness", o.backgroundBrightness);
    b("isText", o.isText);
    b("textExpanded", o.textExpanded);
    s("text", o.text);
    f("textSize", o.textSize);
    jsonEndObject(w);
}

std::string pickerJson(const FolderBrowser* picker) {
    // A null pointer means that there is no picker to describe, and the output is the JSON value
    // null. Otherwise the browser is only read, and it remains the property of the caller.
    if (!picker) return "null";
    const FolderBrowser& b = *picker;
    JsonWriter w;
    jsonBeginObject(w);
    jsonKey(w, "title");
    jsonString(w, b.title);
    jsonKey(w, "folders");
    // The folder names as the listing holds them, in its order. Its readable and cut flags follow
    // under their own keys, so an empty array can be told apart from a listing marked as not
    // readable.
    writeStrings(w, b.listing.names);
    jsonKey(w, "readable");
    jsonBool(w, b.listing.readable);
    jsonKey(w, "cut");
    jsonBool(w, b.listing.cut);
    jsonKey(w, "selected");
    jsonInt(w, b.selected);
    jsonKey(w, "scroll");
    jsonInt(w, b.scroll);
    jsonKey(w, "focus");
    // Only two words are possible: any focus other than List is written as "field". A further
    // focus value would need its own case here.
    jsonString(w, b.focus == BrowserFocus::List ? "list" : "field");
    jsonKey(w, "fieldAllSelected");
    jsonBool(w, b.fieldAllSelected);
    // A key whose value tests should match belongs here or higher up. Placed after the paths
    // below, it would fall outside the part that a comparison up to the paths covers.
    jsonKey(w, "message");
    jsonString(w, b.message);
    // The paths last: a test's expected output may match up to them.
    jsonKey(w, "shown");
    jsonString(w, b.shown);
    jsonKey(w, "field");
    jsonString(w, b.field);
    jsonKey(w, "cursor");
    // The cursor is cast to the signed 64-bit type that jsonInt is given for the other sizes and
    // positions here.
    jsonInt(w, int64_t(b.cursor));
    jsonEndObject(w);
    return w.text;
}

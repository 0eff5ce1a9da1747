// The object line: one tab-separated line per SceneObject, shared by the
// scene, project and prefab files.
//
// The current line has 61 fields (field 0 is "O"). The format grew by
// appending fields, so the parser accepts every older line of 30 fields or
// more and leaves what it lacks at the defaults of a new object. Numbers are
// written and read in the C conventions whatever the process locale; paths
// are stored relative to the project folder.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/editor_state.h"

constexpr int kObjectLineFields = 61;
constexpr int kObjectLineMinFields = 30;

// Every tab, line feed and carriage return becomes a space.
std::string sanitizeField(std::string_view text);
// The same text appended to out.
void appendSanitizedField(std::string& out, std::string_view text);
// The pieces between separators, empty ones kept: k separators give k + 1.
std::vector<std::string> splitFields(std::string_view line, char separator);
// The same pieces as views into line, put in out (emptied first, so that one
// vector serves every line of a file).
void splitFieldViews(std::string_view line, char separator, std::vector<std::string_view>& out);
// The same into a fixed array: the first keep pieces are put in out, and the
// number of all pieces is returned.
size_t splitFieldViews(std::string_view line, char separator, std::string_view* out, size_t keep);
// The number of pieces splitFields gives, counted only until there are
// enough of them (the count may then pass enough by a few).
size_t countFields(std::string_view line, char separator, size_t enough = SIZE_MAX);

// The object's line without its line end.
std::string formatObjectLine(const EditorState& state, const SceneObject& object);
// Appends the object's line and a CR LF to out.
void writeObjectLine(const EditorState& state, std::string& out, const SceneObject& object);

// False (object untouched) when there are fewer than 30 fields or field 0 is
// not "O". Otherwise the object is reset to a default one, filled from the
// fields, made to keep the record's invariants, and true is returned. A
// "file:" mesh or a texture field loads that file into the state's lists.
bool parseObjectLine(EditorState& state, std::span<const std::string_view> fields, SceneObject& object);
bool parseObjectLine(EditorState& state, const std::vector<std::string>& fields, SceneObject& object);

// parseObjectLine in two steps, so that many lines can be parsed at once and
// their files loaded afterwards in file order, with the very same results.
// The first step reads only the fields and the project folder: the object
// is reset and filled, while the model a "file:" mesh names is left in
// model and the texture in the object's texturePath, both unloaded. The
// first step takes a line of count fields of which only the first
// min(count, kObjectLineFields) are given (no later field is read).
struct ObjectLineModel {
    bool pending = false;  // path is to be loaded as the object's mesh
    std::string path;
};
bool parseObjectFields(const std::string_view* fields, size_t count, const std::string& projectFolder,
                       SceneObject& object, ObjectLineModel& model);
// The second step: loads the model and then the texture, and fills in what
// they give.
void loadObjectLineFiles(EditorState& state, SceneObject& object, const ObjectLineModel& model);

// Number texts as the files read them: the leading number of the text in the
// C locale, or fallback when no number starts it (or it is not finite).
int parseIntField(std::string_view text, int fallback);
float parseFloatField(std::string_view text, float fallback);
// Appends the "%.6f" text of value in the C locale.
void appendFloatField(std::string& out, float value);

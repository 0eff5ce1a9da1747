// The object line: one tab-separated line per SceneObject, shared by the
// scene, project and prefab files.
//
// The current line has 61 fields (field 0 is "O"). The format grew by
// appending fields, so the parser accepts every older line of 30 fields or
// more and leaves what it lacks at the defaults of a new object. Numbers are
// written and read in the C conventions whatever the process locale; paths
// are stored relative to the project folder.
#pragma once

#include <string>
#include <vector>

#include "core/editor_state.h"

constexpr int kObjectLineFields = 61;
constexpr int kObjectLineMinFields = 30;

// Every tab, line feed and carriage return becomes a space.
std::string sanitizeField(const std::string& text);
// The pieces between separators, empty ones kept: k separators give k + 1.
std::vector<std::string> splitFields(const std::string& line, char separator);

// The object's line without its line end.
std::string formatObjectLine(const EditorState& state, const SceneObject& object);
// Appends the object's line and a CR LF to out.
void writeObjectLine(const EditorState& state, std::string& out, const SceneObject& object);
// The object's line appended to a list of lines (for writeTextFile).
void writeObjectLine(const EditorState& state, std::vector<std::string>& lines, const SceneObject& object);

// False (object untouched) when there are fewer than 30 fields or field 0 is
// not "O". Otherwise the object is reset to a default one, filled from the
// fields, made to keep the record's invariants, and true is returned. A
// "file:" mesh or a texture field loads that file into the state's lists.
bool parseObjectLine(EditorState& state, const std::vector<std::string>& fields, SceneObject& object);

// Number texts as the files read them: the leading number of the text in the
// C locale, or fallback when no number starts it (or it is not finite).
int parseIntField(const std::string& text, int fallback);
float parseFloatField(const std::string& text, float fallback);
// Appends the "%.6f" text of value in the C locale.
void appendFloatField(std::string& out, float value);

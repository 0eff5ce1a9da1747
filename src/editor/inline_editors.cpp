/*
 * Runs two modal text entries from opening to commit or cancel, with the whole entry kept in
 * EditorState between calls. Opening clears the Files press and the menus, then stores a target
 * index and a starting text; committing checks that index again, parses or trims the text, pushes
 * an undo step for an object edit and writes the value. File entries go to commitFileRename
 * instead. The close helpers reset the state, so they run after the code that still reads the
 * target or the text. Drawing reads the same fields and changes nothing but the frame.
 */
#include "editor/inline_editors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/utf8.h"
#include "platform/platform.h"
#include "project/file_operations.h"
#include "render/draw_helpers.h"
#include "scene/undo.h"

namespace {

// Strips plain spaces at both ends; tabs and other blanks stay. Text made of spaces alone comes
// back empty, which is how commitRename notices a blank name. Past the first check a non-space
// character exists, so the second search cannot fail.
std::string trimSpaces(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Two decimals, so 1.2345 reads as 1.23. The longest finite float takes 43 characters here (sign,
// 39 digits, point, two decimals), which fits the buffer with its terminator.
std::string formatNumber(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", double(value));
    return text;
}

// Opening either overlay ends a Files press or drag and closes every menu.
void prepareForOverlay(EditorState& state) {
    // Read before the flags are cleared: the mouse is released only when a Files press or drag was
    // under way, so opening an overlay at another time leaves the capture alone.
    const bool filesPress = state.filePressed || state.fileDragging;
    state.filePressed = false;
    state.fileDragging = false;
    state.draggedFileEntry = -1;
    if (filesPress) platformCaptureMouse(false);
    state.createMenuOpen = false;
    state.objectMenuOpen = false;
    state.projectMenuOpen = false;
    state.filesCreateMenuOpen = false;
    state.fileItemMenuOpen = false;
}

void closeRename(EditorState& state) {
    state.renameOpen = false;
    state.renameKind = kRenameClosed;
    state.renameTarget = -1;
    state.renameText.clear();
}

void closeNumber(EditorState& state) {
    state.numberEditOpen = false;
    state.numberEditTarget = -1;
    state.numberText.clear();
}

// Maps a group and component to the float inside the object, or null for a pair that names no
// field. The text size is answered first because it has no component; openNumberEdit stores -1 for
// it. The pointer is good only while the object stays where it is in state.objects.
float* numberEditField(SceneObject& o, int group, int component) {
    if (group == kNumberTextSize) return &o.textSize;
    if (group < kNumberPosition || group > kNumberScale) return nullptr;
    Vec3* vector = group == kNumberPosition ? &o.position : group == kNumberRotation ? &o.rotation : &o.scale;
    switch (component) {
        case 0: return &vector->x;
        case 1: return &vector->y;
        case 2: return &vector->z;
        default: return nullptr;
    }
}

void renameObject(EditorState& state, const std::string& newName) {
    SceneObject& target = state.objects[size_t(state.renameTarget)];
    // A copy, because target is a reference to the object whose name is overwritten below, and the
    // loop over the references still needs the old name.
    const std::string oldName = target.name;
    // Confirming an unchanged name adds no undo step, yet still selects the object and reports the
    // rename.
    if (newName != oldName) pushUndo(state, "Rename object");
    state.objects[size_t(state.renameTarget)].name = newName;
    // References by name follow the rename. An unnamed object is never a
    // reference's target: every object without a target holds the empty name.
    if (!oldName.empty() && newName != oldName)
        for (SceneObject& other : state.objects)
            if (other.collectTargetName == oldName) other.collectTargetName = newName;
    state.selectedObject = state.renameTarget;
    setStatus(state, "Objekt byl prejmenovan.");
}

void editObjectText(EditorState& state) {
    // Reads state.renameText and not the trimmed copy made by commitRename, so leading and
    // trailing spaces survive and an empty text is accepted.
    pushUndo(state, "Edit text object");
    state.objects[size_t(state.renameTarget)].text = utf8::firstCodePoints(state.renameText, kObjectTextLimit);
    state.selectedObject = state.renameTarget;
    setStatus(state, "Text objektu byl upraven.");
}

// The box, title, caption, input line and hint both overlays share.
void drawOverlay(FrameBuffer& fb, int boxWidth, const char* title, const std::string& caption,
                 const std::string& text) {
    fillRect(fb, Rect{0, 0, fb.width, fb.height}, 0x181412);
    // Centres the box but keeps it at least 8 from the left and 56 from the top. A 1000 x 600
    // frame with a 420 box gives x = 290 and y = 229.
    const int x = std::max((fb.width - boxWidth) / 2, 8);
    const int y = std::max((fb.height - 142) / 2, 56);
    const Rect box{x, y, x + boxWidth, y + 142};
    fillRect(fb, Rect(box), 0x312924);
    drawFrameEdges(fb, box, 0x786A60, 0x443B36, 0x14100D, 0x786A60, 0x14100D);
    drawText(fb, x + 18, y + 14, title, 0xFFE278, 18, 600);
    drawText(fb, x + 18, y + 46, caption, 0xBEC6D2, 14, 400);
    const Rect input{x + 18, y + 70, x + boxWidth - 18, y + 100};
    fillRect(fb, Rect(input), 0x1E1916);
    drawFrameEdges(fb, input, 0xFFAA69, 0x443B36, 0x14100D, 0xFFAA69, 0x14100D);
    // The bar stands for the caret. It is glued to the end of the text, as there is no caret
    // position in the state.
    drawText(fb, x + 28, y + 76, text + "|", 0xE8EEF4, 16, 600);
    drawText(fb, x + 18, y + 114, "Enter potvrdi  |  Esc zrusi  |  Backspace maze", 0x9AA4B0, 13, 400);
}

}  // namespace

void openRenameOverlay(EditorState& state, int mode, int target, const std::string& initialText) {
    prepareForOverlay(state);
    state.renameOpen = true;
    state.renameKind = mode;
    state.renameTarget = target;
    state.renameText = utf8::firstCodePoints(initialText, kRenameTextLimit);
    setStatus(state, "Napis novy nazev, Enter potvrdi a Esc zrusi.");
}

void openNumberEdit(EditorState& state, int actionId) {
    SceneObject* selected = selectedObjectPtr(state);
    if (!selected) return;
    const bool textSize = actionId == 57;
    // Ids are refused before prepareForOverlay runs, so a refused one leaves menus and any Files
    // press as they were. The check also guarantees a non-null field for the dereference below.
    if (!textSize && (actionId < 20 || actionId > 28)) return;
    prepareForOverlay(state);
    state.numberEditOpen = true;
    state.numberEditTarget = state.selectedObject;
    // Ids run in threes, one group after another: 24 gives (24 - 20) / 3 = 1, Rotation, and (24 -
    // 20) % 3 = 1, Y.
    state.numberEditField = textSize ? kNumberTextSize : (actionId - 20) / 3;
    state.numberEditComponent = textSize ? -1 : (actionId - 20) % 3;
    state.numberText = formatNumber(*numberEditField(*selected, state.numberEditField, state.numberEditComponent));
    setStatus(state, textSize ? "Napis velikost textu, Enter potvrdi a Esc zrusi."
                              : "Napis hodnotu transformu, Enter potvrdi a Esc zrusi.");
}

bool parseNumberEntry(const std::string& text, float& value) {
    std::string entry = trimSpaces(text);
    // A decimal comma becomes a point, so "1,5" gives 1.5. Every comma is replaced, and "1,234.5"
    // therefore stops at the second point and gives 1.234.
    std::replace(entry.begin(), entry.end(), ',', '.');
    const char* first = entry.data();
    const char* last = entry.data() + entry.size();
    // The standard conversion takes one leading '+'; the reader below does not.
    if (first != last && *first == '+' && first + 1 != last && first[1] != '-' && first[1] != '+') ++first;
    float parsed = 0.0f;
    // The fixed format does not read an exponent, so "1e3" gives 1. The conversion does accept
    // "inf" and "nan", which is why the result is also tested for being finite. On failure the
    // caller's value is left untouched.
    const std::from_chars_result result = std::from_chars(first, last, parsed, std::chars_format::fixed);
    if (result.ec != std::errc() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

void commitNumber(EditorState& state) {
    // The object may be gone by the time Enter arrives, so the stored index is checked again
    // before it is used.
    if (!state.numberEditOpen || !isValidObjectIndex(state, state.numberEditTarget)) {
        closeNumber(state);
        setStatus(state, "Editace cisla zrusena.");
        return;
    }
    float value = 0.0f;
    // Returns without closing, so the user can correct the text.
    if (!parseNumberEntry(state.numberText, value)) {
        setStatus(state, "Zadej platne cislo.");
        return;
    }
    const int target = state.numberEditTarget;
    // Points into state.objects and is written after pushUndo, so nothing in between may move or
    // replace the objects.
    float* field = numberEditField(state.objects[size_t(target)], state.numberEditField, state.numberEditComponent);
    if (!field) {
        closeNumber(state);
        setStatus(state, "Editace cisla zrusena.");
        return;
    }
    // Limits are applied silently to a valid number: a text size of 500 is stored as 180, and a
    // scale of 0 or -2 as 0.01. Position and rotation are stored as entered. Each branch calls
    // pushUndo while the field still has its old value.
    if (state.numberEditField == kNumberTextSize) {
        pushUndo(state, "Edit text size");
        *field = std::clamp(value, 4.0f, 180.0f);
        setStatus(state, "Velikost textu upravena.");
    } else {
        pushUndo(state, "Edit transform number");
        *field = state.numberEditField == kNumberScale ? std::max(value, 0.01f) : value;
        setStatus(state, "Transform hodnota upravena.");
    }
    state.selectedObject = target;
    closeNumber(state);
}

void cancelNumber(EditorState& state) {
    closeNumber(state);
    setStatus(state, "Editace cisla zrusena.");
}

void commitRename(EditorState& state) {
    if (!state.renameOpen) return;
    const std::string text = trimSpaces(state.renameText);
    // An empty text is allowed for a Text object's content; for the other modes the overlay stays
    // open with a message.
    if (text.empty() && state.renameKind != kRenameObjectText) {
        setStatus(state, "Nazev nesmi byt prazdny.");
        return;
    }
    // Matters to the two object modes alone. For a file entry renameTarget is passed on to
    // commitFileRename, which reports by its result whether the overlay may close.
    const bool validObject = isValidObjectIndex(state, state.renameTarget);
    if (state.renameKind == kRenameObjectName && validObject)
        renameObject(state, text);
    else if (state.renameKind == kRenameObjectText && validObject)
        editObjectText(state);
    else if (state.renameKind == kRenameFileEntry && !commitFileRename(state, state.renameTarget, text))
        return;  // a taken name or a failed rename keeps the entry open
    // A vanished target closes without a message.
    closeRename(state);
}

void cancelRename(EditorState& state) {
    closeRename(state);
    setStatus(state, "Prejmenovani zruseno.");
}

void drawRenameOverlay(EditorState& state) {
    const char* caption = state.renameKind == kRenameFileEntry    ? "Novy nazev souboru nebo slozky"
                          : state.renameKind == kRenameObjectText ? "Text objektu"
                                                                  : "Novy nazev objektu";
    drawOverlay(state.frame, 420, "Prejmenovat", caption, state.renameText);
}

void drawNumberEditOverlay(EditorState& state) {
    static const char* const kGroups[] = {"Position", "Rotation", "Scale", "Text Size"};
    static const char* const kAxes[] = {"X", "Y", "Z"};
    // Keeps the lookup inside the four captions. The axis is added for transform groups only, so
    // group 1 with component 2 reads "Rotation Z" and the text size has no axis.
    const int group = std::clamp(state.numberEditField, 0, 3);
    std::string caption = kGroups[group];
    if (group <= kNumberScale && state.numberEditComponent >= 0 && state.numberEditComponent <= 2)
        caption += std::string(" ") + kAxes[state.numberEditComponent];
    drawOverlay(state.frame, 380, "Upravit cislo", caption, state.numberText);
}

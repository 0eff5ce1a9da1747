/*
 * Lays out, draws and runs five pop-up menus whose state is kept in EditorState: an open flag for
 * each, plus stored corners and target indices. Opening a menu stores its corner and sets its
 * flag, drawOpenMenus paints whatever is flagged, and menusPress turns a later press into a row
 * number for that menu's run function. The row number is the only link between a label and its
 * action, so label lists and switch cases must keep the same order. The two Files menus share one
 * stored corner, so opening either closes the other.
 */
#include "editor/menus.h"

#include <algorithm>

#include "blueprint/editor_modes.h"
#include "core/paths.h"
#include "editor/drag_drop.h"
#include "editor/hierarchy.h"
#include "editor/inline_editors.h"
#include "editor/layout.h"
#include "project/file_operations.h"
#include "project/build_project.h"
#include "project/files_model.h"
#include "project/project.h"
#include "project/project_create.h"
#include "render/draw_helpers.h"
#include "scene/object_commands.h"

namespace {

constexpr uint32_t kMenuFill = 0x312924;
constexpr uint32_t kMenuLight = 0x786A60;
constexpr uint32_t kItemFill = 0x342C27;
constexpr uint32_t kItemLight = 0x564A42;
constexpr uint32_t kSecondRow = 0x443B36;
constexpr uint32_t kDarkEdge = 0x14100D;
constexpr uint32_t kTitleColor = 0xFFE278;
constexpr uint32_t kLabelColor = 0xD6DEE6;
// The step from one item to the next. Item boxes are 24 pixels high, which leaves a gap of 4 below
// each.
constexpr int kRowHeight = 28;
constexpr int kMenuTitleStrip = 34;  // a menu's title, above its first item

// Where a press lands in a menu whose corner is (left, top).
constexpr int kOutside = -2;
constexpr int kTitleStrip = -1;
// The right and bottom ends are excluded. Rows are counted from rowOffset, not from the end of the
// title strip: in the Create menu, with an offset of 32, a press 34 pixels down gives row 0 and
// one 60 down gives row 1, so the gap between two boxes is split evenly. The result can lie past
// the last item (200 down gives row 6 of six items), so callers must allow for that.
int menuRowAt(const MenuLayout& menu, int left, int top, int x, int y) {
    if (x < left || x >= left + menu.width || y < top || y >= top + menu.height) return kOutside;
    // Has to come before the division, which rounds toward zero: with an offset of 34, a press 10
    // pixels down would give -24 / 28 = 0 and run the first item.
    if (y < top + kMenuTitleStrip) return kTitleStrip;
    return (y - top - menu.rowOffset) / kRowHeight;
}

void drawFramed(FrameBuffer& fb, Rect r, uint32_t fill, uint32_t light) {
    fillRect(fb, Rect(r), fill);
    drawFrameEdges(fb, r, light, kSecondRow, kDarkEdge, light, kDarkEdge);
}

void drawItem(FrameBuffer& fb, const Rect& box, int labelX, int labelY, const char* label) {
    drawFramed(fb, box, kItemFill, kItemLight);
    drawText(fb, labelX, labelY, label, kLabelColor, 14, 600);
}

// Clears the flags alone. Corners and targets keep their last values, so code that opens a menu
// afterwards has to set them again.
void closeAllMenus(EditorState& state) {
    state.projectMenuOpen = false;
    state.createMenuOpen = false;
    state.objectMenuOpen = false;
    state.filesCreateMenuOpen = false;
    state.fileItemMenuOpen = false;
}

void runProjectItem(EditorState& state, int row) {
    // "Ulozit" saves the open prefab in the Prefab editor, as Ctrl+S does;
    // the others leave the Prefab and Blueprint editors first (saving them)
    // and stop when the prefab editor has to stay open.
    if (row == 2) {
        saveProjectOrPrefab(state);
        return;
    }
    // The row range is tested before leaveEditorModes, so a press in the strip below the last item
    // neither saves nor leaves an editor. Such rows do arrive: at y = 184 projectMenuPress
    // computes (184 - 72) / 28 = 4.
    if (row < 0 || row > 3 || !leaveEditorModes(state)) return;
    switch (row) {
        case 0: showProjectHub(state); break;
        case 1: createProject(state, kTemplateBasic); break;
        case 3: buildProject(state); break;
        default: break;
    }
}

bool projectMenuPress(EditorState& state, int x, int y) {
    if (onTitleButton(x, y)) {
        // Read before closeAllMenus, which clears this flag too. Computed afterwards it would be
        // true on every press, and the button could not close its own menu.
        const bool open = !state.projectMenuOpen;
        closeAllMenus(state);
        state.projectMenuOpen = open;
        return true;
    }
    if (!state.projectMenuOpen) return false;
    if (!projectMenuRect().contains(x, y)) {
        // The press is not taken, so menusPress goes on to offer it to the other menus.
        state.projectMenuOpen = false;
        return false;
    }
    // Above the first item is the menu's title: it keeps the menu open.
    const int firstItemTop = projectMenuItemRect(0).top;
    if (y < firstItemTop) return true;
    state.projectMenuOpen = false;
    runProjectItem(state, (y - firstItemTop) / kRowHeight);
    return true;
}

void runFileItem(EditorState& state, int row, int target) {
    switch (row) {
        case 0: openFilesEntry(state, target); break;
        case 1: beginFileRename(state, target); break;
        case 2: duplicateFileEntry(state, target); break;
        case 3: deleteFileEntry(state, target); break;
        default: break;
    }
}

void runFilesCreateItem(EditorState& state, int row) {
    switch (row) {
        case 0: createFolderEntry(state); break;
        case 1: createScriptFile(state); break;
        case 2: createSceneFile(state); break;
        case 3: createBlueprintFile(state); break;
        case 4: createPrefabFromSelection(state); break;
        default: break;
    }
}

void runObjectItem(EditorState& state, int row) {
    // The target may have gone meanwhile: the last object stands in for it.
    const int count = int(state.objects.size());
    // std::clamp needs an upper bound that is not below the lower one, hence the separate -1 for
    // an empty scene. With a target of 5 and four objects left, the result is 3.
    const int target = count > 0 ? std::clamp(state.objectMenuTarget, 0, count - 1) : -1;
    // Must precede the switch: the duplicate and delete commands take no index and work on the
    // selection. It also happens for a press below the last item, which selects the object and
    // runs nothing.
    state.selectedObject = target;
    if (target < 0) return;
    switch (row) {
        case 0: addChildObject(state, target); break;
        case 1: openRenameOverlay(state, kRenameObjectName, target, state.objects[size_t(target)].name); break;
        case 2: duplicateSelectedObject(state); break;
        case 3: deleteSelectedObject(state); break;
        default: break;
    }
}

void runCreateItem(EditorState& state, int row) {
    switch (row) {
        case 0: addCubeObject(state); break;
        case 1: addEntityObject(state); break;
        case 2: addCameraObject(state); break;
        case 3: addLightObject(state); break;
        case 4: addPlaneObject(state); break;
        case 5: addTextObject(state); break;
        default: break;
    }
}

// One open pop-up menu: a press inside is taken (the title strip keeps it
// open), one outside closes it and goes on.
template <typename Run>
bool popupPress(bool& open, MenuKind kind, int left, int top, int x, int y, Run run) {
    if (!open) return false;
    // The reference stays valid while the action runs, because menuLayout returns an entry of a
    // static table.
    const MenuLayout& menu = menuLayout(kind);
    const int row = menuRowAt(menu, left, top, x, y);
    if (row == kOutside) {
        open = false;
        return false;
    }
    if (row == kTitleStrip) return true;
    const bool pastItems = row >= int(menu.items.size());
    // The Create menu stays for another pick after a press below its items.
    if (!(kind == kMenuCreate && pastItems)) open = false;
    // Called after the flag is cleared, so the action already sees its menu closed. Rows past the
    // last item are passed on as well and match no case in the run functions.
    run(row);
    return true;
}

// Serves both Files menus, which keep their corner in the same two fields. The clamp uses the
// frame buffer's size, the same size drawMenu cuts the box against.
void openFilesMenuAt(EditorState& state, MenuKind kind, int x, int y) {
    state.filesMenuX = menuClampX(kind, x, state.frame.width);
    state.filesMenuY = menuClampY(kind, y, state.frame.height);
}

void openFilesCreateMenu(EditorState& state, int x, int y) {
    openFilesMenuAt(state, kMenuFilesCreate, x, y);
    state.filesCreateMenuOpen = true;
    state.fileItemMenuOpen = false;
}

bool inFilesView(EditorState& state, int x, int y) {
    int width = 0, height = 0;
    layoutSize(state, width, height);
    return state.bottomTab == kTabFiles && bottomPanelRect(state, width, height).contains(x, y);
}

// Folders, scenes and blueprints are not listed: filesViewPress selects them but does not call
// startFilePress.
bool draggableKind(int kind) {
    return kind == kFileScript || kind == kFileModel || kind == kFileImage || kind == kFilePrefab;
}

}  // namespace

const MenuLayout& menuLayout(MenuKind kind) {
    // Indexed directly by MenuKind with no range check, so the entries must follow the enum's
    // order. The three numbers after the labels are rowOffset, clampRight and clampBottom. A new
    // label needs a matching case in the run function, and a greater height to make room for its
    // row.
    static const MenuLayout kMenus[] = {
        {170, 206, "Vytvorit", {"Object", "Entity", "Camera", "Light", "Plane", "Text"}, 32, 180, 188},
        {178, 150, "Hierarchy", {"Create Child", "Rename", "Duplicate", "Delete"}, 34, 188, 160},
        {194, 178, "Files",
         {"Vytvorit slozku", "Vytvorit script", "Vytvorit scene", "Vytvorit blueprint", "Vytvorit prefab"}, 34, 204,
         188},
        {168, 150, "Soubor", {"Otevrit", "Prejmenovat", "Duplikovat", "Odstranit"}, 34, 178, 160},
    };
    return kMenus[kind];
}

// Only the right and bottom sides are cut; the corner stays where it was opened. In a frame 200
// wide, a menu 178 wide at left 50 is drawn up to 194 instead of 228.
Rect menuBoxRect(int left, int top, int width, int height, int frameWidth, int frameHeight) {
    return Rect{left, top, std::min(frameWidth - 6, left + width), std::min(frameHeight - 6, top + height)};
}

// The sides follow the box, so items narrow when it is cut, while the vertical place depends on
// its top alone. For a box with top 100, item 2 spans 190 to 214.
Rect menuItemRect(const Rect& box, int item) {
    return Rect{box.left + 8, box.top + kMenuTitleStrip + kRowHeight * item, box.right - 8,
                box.top + kMenuTitleStrip + 24 + kRowHeight * item};
}

Rect projectMenuRect() { return Rect{12, 38, 198, 186}; }
// 72 is the box's top, 38, plus the 34 pixel title strip. projectMenuPress takes its first row
// from item 0 here, so moving the items moves their press rows too; the step must stay kRowHeight,
// because the press divides by it.
Rect projectMenuItemRect(int item) { return Rect{20, 72 + kRowHeight * item, 190, 96 + kRowHeight * item}; }
bool onTitleButton(int x, int y) { return x >= 12 && x <= 125 && y >= 4 && y <= 37; }

// The inner maximum keeps the range valid in a very narrow window, where the menu lands at 0.
// Otherwise the menu is pushed left just enough to fit: the object menu, 178 wide with a
// clampRight of 188, opens no further right than 1092 in a 1280 wide window and ends at 1270,
// before the cut at 1274.
int menuClampX(MenuKind kind, int x, int frameWidth) {
    return std::clamp(x, 0, std::max(frameWidth - menuLayout(kind).clampRight, 0));
}
int menuClampY(MenuKind kind, int y, int frameHeight) {
    return std::clamp(y, 0, std::max(frameHeight - menuLayout(kind).clampBottom, 0));
}

void drawMenu(FrameBuffer& fb, int left, int top, int width, int height, const std::string& title,
              const std::vector<const char*>& items) {
    const Rect box = menuBoxRect(left, top, width, height, fb.width, fb.height);
    drawFramed(fb, box, kMenuFill, kMenuLight);
    drawText(fb, left + 12, top + 8, title, kTitleColor, 15, 600);
    for (size_t i = 0; i < items.size(); ++i)
        drawItem(fb, menuItemRect(box, int(i)), left + 16, top + 38 + kRowHeight * int(i), items[i]);
}

// Menus drawn later cover earlier ones. The ProjectMenu is painted separately, since it has an
// icon and fixed boxes and no entry in menuLayout; its labels must match the row numbers in
// runProjectItem.
void drawOpenMenus(EditorState& state) {
    FrameBuffer& fb = state.frame;
    auto draw = [&](MenuKind kind, int left, int top) {
        const MenuLayout& menu = menuLayout(kind);
        drawMenu(fb, left, top, menu.width, menu.height, menu.title, menu.items);
    };
    if (state.createMenuOpen) draw(kMenuCreate, state.createMenuX, state.createMenuY);
    if (state.projectMenuOpen) {
        drawFramed(fb, projectMenuRect(), kMenuFill, kMenuLight);
        drawImageAt(fb, state.icons[kIconApplication], 22, 44, 20);
        drawText(fb, 48, 46, "VizoRurovo", kTitleColor, 15, 600);
        static const char* const kItems[] = {"Otevrit projekt", "Novy projekt", "Ulozit", "Sestavit projekt"};
        for (int i = 0; i < 4; ++i) drawItem(fb, projectMenuItemRect(i), 28, 76 + kRowHeight * i, kItems[i]);
    }
    if (state.filesCreateMenuOpen) draw(kMenuFilesCreate, state.filesMenuX, state.filesMenuY);
    if (state.fileItemMenuOpen) draw(kMenuFileItem, state.filesMenuX, state.filesMenuY);
    if (state.objectMenuOpen) draw(kMenuObject, state.objectMenuX, state.objectMenuY);
}

// A press outside an open menu closes it and falls through to the next test, so a single press can
// close several menus. The first menu that takes the press ends the chain and leaves the later
// ones as they are.
bool menusPress(EditorState& state, int x, int y) {
    if (projectMenuPress(state, x, y)) return true;
    const int target = state.filesMenuTarget;
    if (popupPress(state.fileItemMenuOpen, kMenuFileItem, state.filesMenuX, state.filesMenuY, x, y,
                   [&](int row) { runFileItem(state, row, target); }))
        return true;
    if (popupPress(state.filesCreateMenuOpen, kMenuFilesCreate, state.filesMenuX, state.filesMenuY, x, y,
                   [&](int row) { runFilesCreateItem(state, row); }))
        return true;
    if (popupPress(state.objectMenuOpen, kMenuObject, state.objectMenuX, state.objectMenuY, x, y,
                   [&](int row) { runObjectItem(state, row); }))
        return true;
    return popupPress(state.createMenuOpen, kMenuCreate, state.createMenuX, state.createMenuY, x, y,
                      [&](int row) { runCreateItem(state, row); });
}

bool filesViewPress(EditorState& state, int x, int y) {
    if (!inFilesView(state, x, y)) return false;
    int width = 0, height = 0;
    layoutSize(state, width, height);
    const int bottomTop = bottomPanelTop(state, height);
    // The back button lies inside the path bar, so it has to be tested before the header check
    // below, which would swallow its presses.
    if (filesBackButtonRect(bottomTop).contains(x, y)) {
        goToParentFolder(state);
        return true;
    }
    // The header down to the path bar's bottom takes presses without effect.
    if (y < filesPathBarRect(width, bottomTop).bottom) return true;
    const int entry = fileTileAt(state, x, y);
    // The upper bound is tested as well as -1, so an index beyond the current list counts as empty
    // space instead of being read.
    if (entry >= 0 && entry < int(state.fileEntries.size())) {
        state.selectedFileEntry = entry;
        setStatus(state, "Vybrana polozka projektu: " + state.fileEntries[size_t(entry)].name);
        if (draggableKind(state.fileEntries[size_t(entry)].kind)) startFilePress(state, entry, x, y);
        return true;
    }
    openFilesCreateMenu(state, x, y);
    state.projectMenuOpen = false;
    setStatus(state, "Otevreno Files menu pro vytvoreni nove polozky.");
    return true;
}

bool filesViewRightPress(EditorState& state, int x, int y) {
    if (!inFilesView(state, x, y)) return false;
    const int entry = fileTileAt(state, x, y);
    if (entry >= 0 && entry < int(state.fileEntries.size())) {
        // Must come before the flag is set below, because it clears fileItemMenuOpen along with
        // the others.
        closeAllMenus(state);
        state.selectedFileEntry = entry;
        state.filesMenuTarget = entry;
        openFilesMenuAt(state, kMenuFileItem, x, y);
        state.fileItemMenuOpen = true;
        setStatus(state, "Otevreno menu polozky projektu.");
    } else {
        // There is no header check as in filesViewPress, so a right press on the path bar opens
        // this menu too.
        openFilesCreateMenu(state, x, y);
    }
    return true;
}

void openContextMenu(EditorState& state, int x, int y) {
    int width = 0, height = 0;
    layoutSize(state, width, height);
    // hierarchyRowAt looks at y alone, so the panel test has to rule out points beside the
    // Hierarchy first. Without it, a click in the Scene view level with a row would pick that
    // object.
    const int object = hierarchyPanelRect(state, width, height).contains(x, y) ? hierarchyRowAt(state, y) : -1;
    if (isValidObjectIndex(state, object)) {
        state.selectedObject = object;
        state.createMenuOpen = false;
        state.objectMenuOpen = true;
        state.objectMenuTarget = object;
        state.objectMenuX = menuClampX(kMenuObject, x, width);
        state.objectMenuY = menuClampY(kMenuObject, y, height);
        setStatus(state, "Otevreno menu objektu v Hierarchy.");
        return;
    }
    state.createMenuOpen = true;
    state.objectMenuOpen = false;
    state.createMenuX = menuClampX(kMenuCreate, x, width);
    state.createMenuY = menuClampY(kMenuCreate, y, height);
    setStatus(state, "Otevreno Create menu.");
}

void beginFileRename(EditorState& state, int index) {
    if (index < 0 || index >= int(state.fileEntries.size())) return;
    const FileEntry& entry = state.fileEntries[size_t(index)];
    // A folder keeps its whole name because a dot in it starts no extension: "v1.2" must not be
    // offered as "v1".
    openRenameOverlay(state, kRenameFileEntry, index, entry.kind == kFileFolder ? entry.name : stemOf(entry.name));
}

void openFilesEntry(EditorState& state, int index) {
    if (index < 0 || index >= int(state.fileEntries.size())) return;
    // Copied rather than referenced, so the path handed to an editor stays valid even if the list
    // changes while that editor opens.
    const FileEntry entry = state.fileEntries[size_t(index)];
    if (entry.kind == kFilePrefab || entry.kind == kFileBlueprint) {
        state.selectedFileEntry = index;
        if (entry.kind == kFilePrefab) openPrefabEditor(state, entry.path);
        else openBlueprintEditor(state, entry.path);
        return;
    }
    // A scene replaces what the Prefab or Blueprint editor set aside: they
    // are left (and saved) first.
    if (entry.kind == kFileScene && !leaveEditorModes(state)) return;
    openFileEntry(state, index);
}

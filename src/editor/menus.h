// The editor's five pop-up menus: the ProjectMenu under the title button,
// the CreateMenu for new objects, the HierarchyObjectMenu for one object,
// the FilesCreateMenu for new project files and the FileItemMenu for one
// Files panel entry. All but the ProjectMenu open at the pointer, clamped to
// the window, and are drawn alike; each acts on one left press and closes.
// The presses on the Files view that open two of them live here too.
//
// Every rectangle below is computed by one function that both the drawing
// and the press handling use.
#pragma once

#include <string>
#include <vector>

#include "core/editor_state.h"
#include "core/rect.h"

enum MenuKind : int { kMenuCreate = 0, kMenuObject = 1, kMenuFilesCreate = 2, kMenuFileItem = 3 };

// A menu's size, title and items.
struct MenuLayout {
    int width = 0;
    int height = 0;
    const char* title = "";
    std::vector<const char*> items;
    int rowOffset = 34;  // the press rows start this far below the top
    int clampRight = 0;  // an opened corner stays within [0, max(W - clampRight, 0)]
    int clampBottom = 0; // and [0, max(H - clampBottom, 0)]
};
const MenuLayout& menuLayout(MenuKind kind);

// The drawn box: cut at W - 6 and H - 6.
Rect menuBoxRect(int left, int top, int width, int height, int frameWidth, int frameHeight);
// Item i's box inside a drawn box.
Rect menuItemRect(const Rect& box, int item);
// The ProjectMenu's fixed box and item boxes.
Rect projectMenuRect();
Rect projectMenuItemRect(int item);
// The title button that toggles the ProjectMenu (both ends included).
bool onTitleButton(int x, int y);

// The common look: frame, title, item boxes and labels.
void drawMenu(FrameBuffer& fb, int left, int top, int width, int height, const std::string& title,
              const std::vector<const char*>& items);
// Every open menu, in the editor's drawing order.
void drawOpenMenus(EditorState& state);

// Where an opened menu's corner lands for a press at (x, y).
int menuClampX(MenuKind kind, int x, int frameWidth);
int menuClampY(MenuKind kind, int y, int frameHeight);

// Steps 5 to 7 of the press dispatch: the title button and the ProjectMenu,
// the FileItemMenu, then the FilesCreateMenu, HierarchyObjectMenu and
// CreateMenu. True when a menu took the press; a press outside an open menu
// closes it and is not taken.
bool menusPress(EditorState& state, int x, int y);

// The Files view: only while the Files tab shows and the point lies in the
// bottom panel (else false).
bool filesViewPress(EditorState& state, int x, int y);
bool filesViewRightPress(EditorState& state, int x, int y);

// A right click that did not move: the HierarchyObjectMenu over a row of the
// Hierarchy, else the CreateMenu.
void openContextMenu(EditorState& state, int x, int y);

// The FileItemMenu's "Prejmenovat": the rename overlay in file mode with the
// name without its extension (a folder's whole name).
void beginFileRename(EditorState& state, int index);

// Opens a Files entry as a double click or the item menu's "Otevrit" does:
// prefabs and blueprints in their editors, scenes after leaving those
// editors, folders and other files as the file operations do.
void openFilesEntry(EditorState& state, int index);

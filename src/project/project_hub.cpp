/*
 * Works out where everything on the Project Hub lies, turns presses and wheel notches into actions
 * on projects, and paints the screen. The layout functions only calculate: window size, list size
 * and scroll position go in, rectangles come out, and each handler builds a fresh layout instead
 * of keeping one. What lasts between events sits in EditorState: hubScroll, the menu's position,
 * and hubMenuTarget, an index into recentProjects. A change to the list while the menu is open
 * must therefore close the menu or correct the target. Screen rows and list entries are numbered
 * separately and differ by firstRow.
 */
#include "project/project_hub.h"

#include <algorithm>
#include <string>

#include "core/utf8.h"
#include "project/project.h"
#include "project/project_create.h"
#include "project/recent_projects.h"
#include "project/unsaved_changes.h"
#include "render/draw_helpers.h"

namespace {

// Rows of the recent list: the first starts at y 188, each is 64 high on a
// pitch of 78.
constexpr int kRowTop = 188;
// The 14 pixels between two rows (78 - 64) belong to neither, so a press there finds no entry. Six
// rows end at 188 + 5 * 78 + 64 = 642.
constexpr int kRowPitch = 78;
constexpr int kRowHeight = 64;
constexpr int kMenuWidth = 246;
constexpr int kMenuHeight = 112;

constexpr uint32_t kAccent = 0xEB8A3D;

// The first check of the wheel and of both press handlers: while gameRuntime is set the Hub
// ignores input, even with projectHubShown still on.
bool hubAcceptsInput(const EditorState& state) { return state.projectHubShown && !state.gameRuntime; }

// Width 1280 gives 213. Below 1176 the lower bound 196 holds, from 1476 on the upper bound 246.
int sidebarWidthFor(int width) { return std::clamp(width / 6, 196, 246); }

}  // namespace

// The panel starts 32 pixels left of x, so it keeps its full panelWidth beside a right margin of
// 32. Width 1280: s 213, content 1067, panelWidth 362, x 918, and the panel spans 886 to 1248.
Rect createPanelRect(int width, int height) {
    const int s = sidebarWidthFor(width);
    const int content = std::max(width - s, 1);
    // Narrow windows give the panel what the rows leave over; wide ones a third.
    const int panelWidth = content < 760 ? std::clamp(content - 360, 260, 360)
                                         : std::clamp(content * 34 / 100, 330, 430);
    const int x = width - panelWidth;
    // The max leaves the rows their room up to s + 360; the min outranks it, so the panel gives up
    // at most 8 pixels of panelWidth. Width 900: s 196, panelWidth 344, x 556, and left is
    // min(max(556, 524), 532) = 532.
    const int left = std::min(std::max(s + 360, x - 32), x - 24);
    return Rect{left, 96, width - 32, height - 36};
}

// firstRow may be out of range: callers pass a stored or wished scroll position and read the
// corrected one back from the result.
HubLayout hubLayout(int width, int height, int recentCount, int firstRow) {
    HubLayout l;
    l.width = width;
    l.height = height;
    const int s = l.sidebarWidth = sidebarWidthFor(width);
    l.sidebar = Rect{0, 0, s, height};
    l.header = Rect{s, 0, width, 72};
    l.sidebarEntry = Rect{18, 104, s - 18, 140};
    l.openButton = Rect{width - 220, 20, width - 32, 54};
    l.createPanel = createPanelRect(width, height);
    const Rect& p = l.createPanel;
    // Both cards hang from the panel's top, 82 high with 12 between them, while the note box is
    // tied to its bottom. A change of window height moves only the note box.
    l.basicCard = Rect{p.left + 22, p.top + 126, p.right - 22, p.top + 208};
    l.emptyCard = Rect{p.left + 22, p.top + 220, p.right - 22, p.top + 302};
    l.noteBox = Rect{p.left + 22, p.bottom - 94, p.right - 22, p.bottom - 28};
    // Rows end 28 pixels before the panel, which leaves a gap for the scroll indicator, but stay
    // at least 300 wide: they start at s + 32, hence s + 332. Width 1280 gives 858, width 900
    // gives 528.
    l.rowRight = std::max(s + 332, p.left - 28);
    l.rowCount = std::clamp(recentCount, 0, kHubMaxRows);
    // The inner max keeps the upper bound from dropping below 0, since std::clamp needs ordered
    // bounds. With 9 entries firstRow lies in 0 to 3, with 4 it is 0.
    l.firstRow = std::clamp(firstRow, 0, std::max(recentCount - kHubMaxRows, 0));
    // Rectangles past rowCount keep their defaults, so readers of rows must stop at rowCount.
    for (int i = 0; i < l.rowCount; ++i)
        l.rows[size_t(i)] = Rect{s + 32, kRowTop + kRowPitch * i, l.rowRight, kRowTop + kRowPitch * i + kRowHeight};
    l.noProjectsCard = Rect{s + 32, kRowTop, l.rowRight, 316};
    return l;
}

// The lower right corner is limited first and the upper left derived from it, so near an edge the
// menu slides instead of shrinking. Width 1280, menuX 1200: right is min(1446, 1272) = 1272 and
// left is 1026.
HubMenuLayout hubMenuLayout(int width, int height, int menuX, int menuY) {
    HubMenuLayout m;
    const int right = std::min(menuX + kMenuWidth, width - 8);
    const int bottom = std::min(menuY + kMenuHeight, height - 8);
    // When the limit of 8 takes hold the menu does get smaller, because right and bottom stay
    // where they are: at width 200 it spans 8 to 192.
    const int left = std::max(right - kMenuWidth, 8);
    const int top = std::max(bottom - kMenuHeight, 8);
    m.menu = Rect{left, top, right, bottom};
    m.removeRow = Rect{left + 8, top + 36, right - 8, top + 62};
    m.deleteRow = Rect{left + 8, top + 68, right - 8, top + 96};
    return m;
}

int hitRecentRow(const HubLayout& layout, int x, int y) {
    for (int i = 0; i < layout.rowCount; ++i)
        if (layout.rows[size_t(i)].contains(x, y)) return i;
    return -1;
}

// Screen row 2 with firstRow 3 is entry 5. The miss is sorted out before the addition, as -1 + 3
// would name a real entry.
int hitRecentEntry(const HubLayout& layout, int x, int y) {
    const int row = hitRecentRow(layout, x, y);
    return row < 0 ? -1 : layout.firstRow + row;
}

// Positive notches scroll toward the start of the list. An open menu blocks the wheel, so the row
// it was opened on stays beneath it.
void hubWheel(EditorState& state, int width, int height, int x, int y, int notches) {
    if (!hubAcceptsInput(state) || state.hubMenuOpen) return;
    const int count = int(state.recentProjects.size());
    const HubLayout layout = hubLayout(width, height, count, state.hubScroll);
    // The wheel works in the whole column right of the sidebar up to rowRight and below the
    // header, gaps and empty space included.
    if (x >= layout.rowRight || x < layout.sidebarWidth || y < layout.header.bottom) return;
    // The second layout serves only to clamp the wished position. With 8 entries at firstRow 0,
    // notches of -3 ask for 3 and get 2.
    state.hubScroll = hubLayout(width, height, count, layout.firstRow - std::clamp(notches, -50, 50)).firstRow;
}

std::string hubFolderLabel(const std::string& folder) {
    // Counted in code points, not bytes, so the cut cannot split a multi-byte character. A folder
    // of 65 becomes 3 + 61 = 64, the longest length shown uncut.
    if (utf8::length(folder) <= 64) return folder;
    return "..." + utf8::lastCodePoints(folder, 61);
}

// ---------------------------------------------------------------------------
// Input

void handleHubPress(EditorState& state, int width, int height, int x, int y) {
    if (!hubAcceptsInput(state)) return;
    // The menu is drawn above everything else, so it gets the press first.
    if (state.hubMenuOpen) {
        const HubMenuLayout menu = hubMenuLayout(width, height, state.hubMenuX, state.hubMenuY);
        if (menu.menu.contains(x, y)) {
            if (menu.removeRow.contains(x, y)) {
                removeRecentProject(state, state.hubMenuTarget);
            } else if (menu.deleteRow.contains(x, y)) {
                deleteProjectFromDisk(state, state.hubMenuTarget);
            }
            // A press on the menu's heading or padding ends here too: the menu stays open and
            // nothing beneath it reacts.
            return;
        }
        // A press outside closes the menu and carries on, so the same press can also reach a
        // button, card or row.
        state.hubMenuOpen = false;
        state.hubMenuTarget = -1;
    }
    const HubLayout layout = hubLayout(width, height, int(state.recentProjects.size()), state.hubScroll);
    if (layout.openButton.contains(x, y)) {
        openProjectWithDialog(state);
        return;
    }
    if (layout.basicCard.contains(x, y)) {
        createProject(state, kTemplateBasic);
        return;
    }
    if (layout.emptyCard.contains(x, y)) {
        createProject(state, kTemplateEmpty);
        return;
    }
    const int row = hitRecentEntry(layout, x, y);
    if (row < 0) return;
    // A copy, not a reference: an entry moved or erased in the list would take a referenced string
    // with it.
    const std::string folder = state.recentProjects[size_t(row)].folder;
    // Asked here, so that staying with the changes does not count as a row
    // that failed to open.
    if (isProjectFolder(folder) && !settleUnsavedChanges(state)) return;
    if (!openProject(state, folder)) {
        // The failure message of openProject stays; the dead row goes.
        state.recentProjects.erase(state.recentProjects.begin() + row);
        saveRecentProjects(state);
    }
}

// An open menu is not consulted: a right press on top of it counts for whatever row lies
// underneath.
void handleHubRightPress(EditorState& state, int width, int height, int x, int y) {
    if (!hubAcceptsInput(state)) return;
    const HubLayout layout = hubLayout(width, height, int(state.recentProjects.size()), state.hubScroll);
    const int row = hitRecentEntry(layout, x, y);
    // An index into recentProjects, not a screen row, because the remove and delete calls expect
    // that; -1 when no row was hit.
    state.hubMenuTarget = row;
    if (row < 0) {
        state.hubMenuOpen = false;
        return;
    }
    state.hubMenuOpen = true;
    state.hubMenuX = x;
    state.hubMenuY = y;
    setStatus(state, "Project menu: " + state.recentProjects[size_t(row)].name);
}

// ---------------------------------------------------------------------------
// Drawing

namespace {

void drawTemplateCard(FrameBuffer& fb, const Rect& card, bool hovered, uint32_t accent, uint32_t arrow,
                      const char* title, const char* description) {
    if (hovered) {
        drawButton(fb, card, 0x37312E, 0x6C5E56, true);
    } else {
        drawButton(fb, card, 0x2E2927, 0x48403C, false);
    }
    // The stripe and the texts follow the button, whose fill would otherwise cover them.
    fillRect(fb, Rect{card.left, card.top, card.left + 4, card.bottom}, accent);
    drawText(fb, card.left + 18, card.top + 15, title, 0xEEF2F6, 17, 600);
    drawText(fb, card.left + 18, card.top + 43, description, 0x9EA8B4, 13, 400);
    drawText(fb, card.right - 38, card.top + 25, ">", arrow, 22, 600);
}

}  // namespace

// Later steps paint over earlier ones, so their order matters: the menu comes last to lie above
// the rows and the panel.
void drawProjectHub(EditorState& state) {
    FrameBuffer& fb = state.frame;
    const int w = fb.width, h = fb.height;
    if (w < 1 || h < 1) return;
    state.hubScroll = hubLayout(w, h, int(state.recentProjects.size()), state.hubScroll).firstRow;  // the list may have shrunk
    const HubLayout l = hubLayout(w, h, int(state.recentProjects.size()), state.hubScroll);
    const int s = l.sidebarWidth;
    const int mx = state.mouseX, my = state.mouseY;
    const Icon& logo = state.icons[kIconApplication];

    // 1. Background, sidebar, header band.
    clearFrame(fb, 0x221F1E);
    fillRect(fb, Rect(l.sidebar), 0x262322);
    fillRect(fb, Rect{s - 1, 0, s, h}, 0x3A3432);
    fillRect(fb, Rect(l.header), 0x2A2625);
    fillRect(fb, Rect{s, l.header.bottom - 1, w, l.header.bottom}, 0x3E3734);

    // 2. Logo and product name.
    if (logo.loaded()) drawImageAt(fb, logo, 28, 26, 34);
    drawText(fb, 72, 23, "VizoRurovo", 0xF0F3F6, 21, 600);
    drawText(fb, 72, 50, "Project Hub", 0x8F97A3, 13, 400);

    // 3. Sidebar entry and footer.
    fillRect(fb, Rect(l.sidebarEntry), 0x3A3330);
    fillRect(fb, Rect{l.sidebarEntry.left, l.sidebarEntry.top, l.sidebarEntry.left + 3, l.sidebarEntry.bottom},
             kAccent);
    drawText(fb, 34, 113, "Projects", 0xEEF2F6, 15, 600);
    drawText(fb, 34, 152, "Recent", 0x858D98, 13, 400);
    drawText(fb, 34, h - 46, "VizoRurovo Editor", 0x808894, 12, 400);
    drawText(fb, 34, h - 28, "Local projects", 0x646C76, 12, 400);

    // 4. Title.
    drawText(fb, s + 32, 22, "Projects", 0xF3F6FA, 25, 600);
    drawText(fb, s + 32, 53, "Open an existing project or create a new one.", 0x97A0AC, 13, 400);

    // 5. "Open other project".
    const bool openHovered = l.openButton.contains(mx, my);
    drawButton(fb, l.openButton, openHovered ? 0x443F3D : 0x36312F, openHovered ? 0x5E5652 : 0x494340, false);
    drawText(fb, w - 206, 28, "Open other project", 0xE2E5E9, 14, 600);

    // 6. List heading.
    drawText(fb, s + 32, 126, "Moje projekty", 0xE5E9EE, 18, 600);
    drawText(fb, s + 32, 154, "Kliknutim otevres projekt v editoru.", 0x8B94A0, 13, 400);

    // 7. The recent rows, or the empty card.
    if (l.rowCount == 0) {
        drawButton(fb, l.noProjectsCard, 0x2D2826, 0x463E3A, true);
        drawText(fb, s + 58, 218, "Zatim tady neni zadny projekt.", 0xDEE3E8, 17, 600);
        drawText(fb, s + 58, 250, "Vytvor novy projekt vpravo nebo otevri existujici slozku.", 0x919AA6, 13, 400);
    }
    // A screen row, to be compared with i; the entry drawn there is firstRow + i. With 9 entries
    // scrolled to the end the last index is 3 + 5 = 8, still inside the list.
    const int hoveredRow = hitRecentRow(l, mx, my);
    for (int i = 0; i < l.rowCount; ++i) {
        const Rect& row = l.rows[size_t(i)];
        const RecentProject& entry = state.recentProjects[size_t(l.firstRow + i)];
        const bool hovered = i == hoveredRow;
        if (hovered) {
            drawButton(fb, row, 0x36302D, 0x6C5C52, true);
        } else {
            drawButton(fb, row, 0x2D2826, 0x463E3A, false);
        }
        fillRect(fb, Rect{s + 32, row.top, s + 35, row.top + kRowHeight}, hovered ? kAccent : 0x4A423E);
        if (logo.loaded()) drawImageAt(fb, logo, s + 50, row.top + 16, 30);
        drawText(fb, s + 96, row.top + 12, entry.name, 0xEAEEF2, 16, 600);
        drawText(fb, s + 96, row.top + 38, hubFolderLabel(entry.folder), 0x89929E, 12, 400);
        drawText(fb, row.right - 62, row.top + 23, "Open", hovered ? 0x7DBEFF : 0x62A1EB, 14, 600);
    }
    if (l.rowCount > 0) {
        const int count = int(state.recentProjects.size());
        // rows[rowCount - 1] needs at least one row, hence the check above. The track is as tall
        // as the rows shown: 188 to 252 for one, 188 to 642 for six.
        const Rect track{l.rowRight + 2, l.rows[0].top, l.rowRight + 8, l.rows[size_t(l.rowCount - 1)].bottom};
        drawScrollIndicator(fb, track, l.firstRow, count, l.rowCount);
    }

    // 8. The create panel.
    const Rect& p = l.createPanel;
    drawButton(fb, p, 0x292524, 0x443C38, true);
    drawText(fb, p.left + 22, p.top + 22, "Create new project", 0xECF0F4, 19, 600);
    drawText(fb, p.left + 22, p.top + 54, "Vyber sablonu. Potom zvolis slozku.", 0x919AA6, 13, 400);

    // 9. Template cards.
    drawTemplateCard(fb, l.basicCard, l.basicCard.contains(mx, my), kAccent, 0x76B7FF, "Zakladni projekt",
                     "Kamera, svetlo, kostka, zeme a ukazkove objekty.");
    drawTemplateCard(fb, l.emptyCard, l.emptyCard.contains(mx, my), 0x75675E, 0xA4AEBA, "Prazdny projekt",
                     "Jen Game Camera a Directional Light.");

    // 10. The note box.
    drawButton(fb, l.noteBox, 0x272220, 0x3E3632, false);
    // Both texts count from p.bottom as the box does. Its top is p.bottom - 94, so they start 12
    // and 36 pixels below it.
    drawText(fb, l.noteBox.left + 14, p.bottom - 82, "Projects are saved locally", 0xD2D8DE, 13, 600);
    drawText(fb, l.noteBox.left + 14, p.bottom - 58, "Otevrene a nove projekty se automaticky pridaji do seznamu.",
             0x87909C, 12, 400);

    // 11. Status line.
    if (!state.statusLine.empty()) drawText(fb, s + 32, h - 24, state.statusLine, 0x7E8793, 12, 400);

    // 12. The menu on a recent row.
    if (state.hubMenuOpen && state.hubMenuTarget >= 0 && state.hubMenuTarget < int(state.recentProjects.size())) {
        // Fitted again in each frame from the stored press position, so a window made smaller
        // pulls an open menu back inside.
        const HubMenuLayout m = hubMenuLayout(w, h, state.hubMenuX, state.hubMenuY);
        drawButton(fb, m.menu, 0x2C2725, 0x5A4E48, true);
        drawText(fb, m.menu.left + 12, m.menu.top + 10, "Project", 0xEEF2F6, 14, 600);
        // The hover fills come before the labels, which would otherwise vanish beneath them.
        if (m.removeRow.contains(mx, my)) fillRect(fb, Rect(m.removeRow), 0x3E3632);
        if (m.deleteRow.contains(mx, my)) fillRect(fb, Rect(m.deleteRow), 0x2C2A4B);
        drawText(fb, m.menu.left + 18, m.menu.top + 42, "Odebrat ze seznamu", 0xE0E5EA, 13, 600);
        drawText(fb, m.menu.left + 18, m.menu.top + 75, "Smazat projekt z disku", 0xFFAAAA, 13, 600);
    }
}

/*
 * Exercises the two in-place editors, one for numbers and one for names and texts, from opening
 * through typing to commit or cancel. Opening stores a target and a text in the shared editor
 * state, the tests overwrite that text as if typed, and the commit reads both back. Outcomes are
 * judged by the object's fields, the open flag, the status line and the undo stack. The number
 * parser is tested by itself first, and the overlays' pixels last.
 */
#include <cmath>
#include <string>

#include "editor/inline_editors.h"
#include "editor_fixture.h"

namespace {

// Every test starts with three objects, Box, Coin and Collector, at indices 0, 1 and 2. They are
// appended directly to the list, so the undo stack is still empty when a test begins.
class InlineEditorsTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        add("Box");
        add("Coin");
        add("Collector");
        state.selectedObject = 0;
    }
    SceneObject& object(int i) { return state.objects[size_t(i)]; }
    // Opens on the current selection, so that must be set first. The text is replaced after
    // opening because opening fills it from the object's value. A failed ASSERT leaves only this
    // helper, not the calling test.
    void openNumber(int id, const std::string& text) {
        openNumberEdit(state, id);
        ASSERT_TRUE(state.numberEditOpen);
        state.numberText = text;
    }
    // Unlike openNumber, it does not require a valid target, since some tests pass bad modes and
    // indices on purpose.
    void openRename(int mode, int target, const std::string& text) {
        openRenameOverlay(state, mode, target, "old");
        state.renameText = text;
    }
};

// Needs no editor state, so it is a plain TEST without the fixture.
TEST(ParseNumberEntry, ReadsTheLeadingNumber) {
    // The parser takes blanks, one sign, digits and one decimal mark, dot or comma, and stops at
    // the first character that does not fit: "1.2.3" gives 1.2 and "1e5" gives 1, as exponents are
    // not read. At least one digit is required, so "." and "-" fail. Positive and negative zero
    // compare equal, so the "-0" row does not check the sign.
    struct Case {
        const char* text;
        bool ok;
        float value;
    } cases[] = {
        {"2.5", true, 2.5f},     {"1,5", true, 1.5f},     {"  3  ", true, 3.0f},  {"+4", true, 4.0f},
        {"-.5", true, -0.5f},    {"5.", true, 5.0f},      {"1.2.3", true, 1.2f},  {"7-", true, 7.0f},
        {"-0", true, -0.0f},     {"1e5", true, 1.0f},     {"", false, 0},         {"-", false, 0},
        {".", false, 0},         {"+", false, 0},         {"--1", false, 0},      {"+-1", false, 0},
        {"++1", false, 0},       {"   ", false, 0},       {"nan", false, 0},      {"inf", false, 0},
        {"-inf", false, 0},      {"x1", false, 0},
        // Past the float range: refused, not stored as infinity.
        {"9999999999999999999999999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        // A fresh marker value per case shows whether a refused text wrote to the output.
        float value = 123.0f;
        EXPECT_EQ(parseNumberEntry(c.text, value), c.ok) << '"' << c.text << '"';
        if (c.ok) EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        else EXPECT_EQ(value, 123.0f) << "untouched on refusal";
    }
}

TEST_F(InlineEditorsTest, NumberEntryStoresClampedValues) {
    // Ids 20 to 28 run through position, rotation and scale, x y z each, and 57 is the text size.
    // Scale is raised to at least 0.01, so "0" and "-3" both store 0.01, while rotation takes -2
    // as it is. Text size is held between 4 and 180.
    struct Case {
        int id;
        const char* text;
        float stored;
        const char* label;
        const char* message;
    } cases[] = {
        {20, "1,5", 1.5f, "Edit transform number", "Transform hodnota upravena."},
        {24, "-2", -2.0f, "Edit transform number", "Transform hodnota upravena."},
        {26, "0", 0.01f, "Edit transform number", "Transform hodnota upravena."},
        {28, "-3", 0.01f, "Edit transform number", "Transform hodnota upravena."},
        {27, "2.25", 2.25f, "Edit transform number", "Transform hodnota upravena."},
        {57, "2", 4.0f, "Edit text size", "Velikost textu upravena."},
        {57, "500", 180.0f, "Edit text size", "Velikost textu upravena."},
        {57, "33.5", 33.5f, "Edit text size", "Velikost textu upravena."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        state.selectedObject = 1;
        openNumber(c.id, c.text);
        state.selectedObject = 2;  // the target is kept from the opening
        commitNumber(state);
        const SceneObject& o = object(1);
        // Ordered so that id - 20 is the index: 26 gives 6, scale.x. Id 57 would fall outside the
        // array, but the conditional below then reads textSize and never evaluates the lookup.
        const float* fields[] = {&o.position.x, &o.position.y, &o.position.z, &o.rotation.x, &o.rotation.y,
                                 &o.rotation.z, &o.scale.x,    &o.scale.y,    &o.scale.z};
        EXPECT_EQ(c.id == 57 ? o.textSize : *fields[c.id - 20], c.stored);
        EXPECT_FALSE(state.numberEditOpen);
        EXPECT_EQ(state.numberEditTarget, -1);
        EXPECT_TRUE(state.numberText.empty());
        EXPECT_EQ(state.selectedObject, 1) << "the target becomes the selection";
        // Undo entries pile up over the cases, so only the newest label is compared.
        EXPECT_EQ(state.undoLabels.back(), c.label);
        EXPECT_EQ(state.statusLine, c.message);
    }
}

TEST_F(InlineEditorsTest, RefusedNumberChangesNothingAndStaysOpen) {
    for (const char* text : {"-", "", ".", "+-"}) {
        SCOPED_TRACE(text);
        openNumber(21, text);
        // A copy, not a reference, so it keeps the values from before the commit.
        const SceneObject before = object(0);
        commitNumber(state);
        EXPECT_EQ(state.statusLine, "Zadej platne cislo.");
        EXPECT_TRUE(state.numberEditOpen);
        EXPECT_EQ(state.numberText, text) << "the text as typed";
        EXPECT_EQ(object(0).position, before.position);
        EXPECT_TRUE(state.undoStack.empty());
        // A refusal leaves the entry open for correction; cancelling closes it so that the next
        // text starts from a new opening.
        cancelNumber(state);
        EXPECT_EQ(state.statusLine, "Editace cisla zrusena.");
        EXPECT_FALSE(state.numberEditOpen);
    }
}

TEST_F(InlineEditorsTest, NumberEntryForAVanishedTargetCloses) {
    openNumber(20, "4");
    // Empties the list while the entry is open, leaving its stored index 0 out of range. "4" is a
    // valid number, so it is the missing target that ends the edit, with the same message as a
    // cancel.
    state.objects.resize(0);
    commitNumber(state);
    EXPECT_FALSE(state.numberEditOpen);
    EXPECT_EQ(state.statusLine, "Editace cisla zrusena.");
    EXPECT_TRUE(state.undoStack.empty());
}

TEST_F(InlineEditorsTest, NumberEntryOpensOnlyForABoxOfTheSelection) {
    state.selectedObject = -1;
    openNumberEdit(state, 20);
    EXPECT_FALSE(state.numberEditOpen);
    state.selectedObject = 0;
    // The neighbours just outside the accepted ids, 20 to 28 and 57, must not open anything even
    // with an object selected.
    for (int id : {19, 29, 56, 58}) {
        openNumberEdit(state, id);
        EXPECT_FALSE(state.numberEditOpen) << id;
    }
    // Id 24 is rotation.y; the opening text is rounded to two decimals, so -1.236 shows as -1.24.
    object(0).rotation.y = -1.236f;
    // Set beforehand to show that opening the entry closes the menus and drops a pending file
    // press.
    state.createMenuOpen = state.objectMenuOpen = state.fileItemMenuOpen = true;
    state.filePressed = true;
    openNumberEdit(state, 24);
    EXPECT_EQ(state.numberText, "-1.24");
    EXPECT_EQ(state.statusLine, "Napis hodnotu transformu, Enter potvrdi a Esc zrusi.");
    EXPECT_FALSE(state.createMenuOpen || state.objectMenuOpen || state.fileItemMenuOpen || state.filePressed);
}

TEST_F(InlineEditorsTest, RenameTrimsPushesOnlyForAChangeAndFollowsReferences) {
    // Collect targets refer to objects by name, not by index, so a rename has to rewrite each
    // matching reference or it would point at nothing.
    object(2).collectTargetName = "Coin";
    object(0).collectTargetName = "Coin";
    openRename(kRenameObjectName, 1, "  Gold  ");
    commitRename(state);
    EXPECT_EQ(object(1).name, "Gold");
    EXPECT_EQ(object(2).collectTargetName, "Gold");
    EXPECT_EQ(object(0).collectTargetName, "Gold");
    EXPECT_EQ(state.selectedObject, 1);
    EXPECT_EQ(state.statusLine, "Objekt byl prejmenovan.");
    EXPECT_EQ(state.undoLabels, std::vector<std::string>{"Rename object"});
    EXPECT_FALSE(state.renameOpen);
    EXPECT_EQ(state.renameKind, kRenameClosed);
    EXPECT_EQ(state.renameTarget, -1);

    // Commits the name it already has. The status is cleared first so that the message can only
    // come from this second commit, while the undo stack stays at one entry.
    openRename(kRenameObjectName, 1, "Gold");
    setStatus(state, "");
    commitRename(state);
    EXPECT_EQ(state.statusLine, "Objekt byl prejmenovan.");
    EXPECT_EQ(state.undoStack.size(), 1u) << "an unchanged name is no edit";
}

TEST_F(InlineEditorsTest, RenamingAnUnnamedObjectLeavesObjectsWithoutTargetAlone) {
    // The old name is now empty, exactly like the unset collect targets of the other two objects.
    // Matching on it would make both of them collect "Named".
    object(1).name.clear();
    openRename(kRenameObjectName, 1, "Named");
    commitRename(state);
    EXPECT_EQ(object(1).name, "Named");
    for (int i : {0, 2}) EXPECT_TRUE(object(i).collectTargetName.empty()) << i;
}

TEST_F(InlineEditorsTest, EmptyNamesAreRefusedButEmptyTextIsNot) {
    for (const char* text : {"", "   "}) {
        openRename(kRenameObjectName, 0, text);
        commitRename(state);
        EXPECT_EQ(state.statusLine, "Nazev nesmi byt prazdny.");
        EXPECT_TRUE(state.renameOpen);
        // The blanks are still there: trimming decides whether the name is accepted but does not
        // alter the typed text.
        EXPECT_EQ(state.renameText, text);
        EXPECT_EQ(object(0).name, "Box");
        cancelRename(state);
        EXPECT_EQ(state.statusLine, "Prejmenovani zruseno.");
        EXPECT_FALSE(state.renameOpen);
    }
    EXPECT_TRUE(state.undoStack.empty());

    // Object texts, unlike names, are stored exactly as typed: empty is allowed and outer blanks
    // stay.
    struct Case {
        std::string typed;
        std::string stored;
    } texts[] = {
        {"", ""},
        {"  spaced  ", "  spaced  "},
        {std::string(80, 'w'), std::string(80, 'w')},
    };
    for (const Case& c : texts) {
        openRename(kRenameObjectText, 2, c.typed);
        commitRename(state);
        EXPECT_EQ(object(2).text, c.stored);
        EXPECT_EQ(state.statusLine, "Text objektu byl upraven.");
        EXPECT_EQ(state.undoLabels.back(), "Edit text object");
        EXPECT_EQ(state.selectedObject, 2);
    }
    // The refused names pushed nothing, so the three entries are one for each text case.
    EXPECT_EQ(state.undoStack.size(), 3u) << "the text edit always pushes";
}

TEST_F(InlineEditorsTest, RenameOfAVanishedTargetOrAFileClosesQuietly) {
    // Only three objects exist, so 7 and -1 are out of range. The last two rows have a valid
    // object index but a mode that does not edit objects, so Box must keep its name.
    struct Case {
        int mode;
        int target;
    } cases[] = {{kRenameObjectName, 7}, {kRenameObjectText, -1}, {kRenameFileEntry, 0}, {9, 0}};
    for (const Case& c : cases) {
        openRename(c.mode, c.target, "New");
        // Set after opening, because opening writes its own hint to the status line.
        setStatus(state, "before");
        commitRename(state);
        EXPECT_FALSE(state.renameOpen) << c.mode;
        EXPECT_EQ(state.statusLine, "before");
        EXPECT_EQ(object(0).name, "Box");
        EXPECT_TRUE(state.undoStack.empty());
    }
}

TEST_F(InlineEditorsTest, OpeningTakesTheFirst80Characters) {
    const std::string long_(100, 'n');
    openRenameOverlay(state, kRenameObjectName, 0, long_ + "\xC4\x8D");
    EXPECT_EQ(state.renameText, std::string(80, 'n'));
    // The appended character takes two bytes in UTF-8. 79 letters plus one of them is 80
    // characters but 81 bytes, so a limit counted in bytes would cut it in half.
    openRenameOverlay(state, kRenameObjectName, 0, std::string(79, 'a') + "\xC4\x8D\xC4\x8D");
    EXPECT_EQ(state.renameText, std::string(79, 'a') + "\xC4\x8D") << "counted in characters, none split";
    EXPECT_EQ(state.statusLine, "Napis novy nazev, Enter potvrdi a Esc zrusi.");
}

TEST_F(InlineEditorsTest, OverlaysCoverTheWholeFrame) {
    struct Case {
        bool rename;
        int boxWidth;
    } cases[] = {{true, 420}, {false, 380}};
    for (const Case& c : cases) {
        // Wipes the previous pass, so every colour found comes from the overlay drawn in this one.
        clearFrame(state.frame, 0);
        if (c.rename) {
            openRenameOverlay(state, kRenameObjectName, 0, "Box");
            drawRenameOverlay(state);
        } else {
            openNumberEdit(state, 20);
            drawNumberEditOverlay(state);
        }
        // 1280 x 720: the box at ((1280 - w) / 2, (720 - 142) / 2).
        const int x = (1280 - c.boxWidth) / 2, y = 289;
        // Opposite corners of the frame: the backdrop reaches far beyond the box.
        EXPECT_EQ(pixel(0, 0), 0x181412u);
        EXPECT_EQ(pixel(1279, 719), 0x181412u);
        // The box is 142 high, so its rows run from y to y + 141. The 420 wide rename box starts
        // at x 430 and the 380 wide number box at x 450; offsets from the right side therefore use
        // boxWidth.
        EXPECT_EQ(pixel(x + 200, y), 0x786A60u) << "box first row";
        EXPECT_EQ(pixel(x, y + 60), 0x786A60u) << "box first column";
        EXPECT_EQ(pixel(x + 200, y + 141), 0x14100Du) << "box last row";
        EXPECT_EQ(pixel(x + c.boxWidth - 1, y + 60), 0x14100Du) << "box last column";
        EXPECT_EQ(pixel(x + c.boxWidth - 5, y + 130), 0x312924u) << "box fill";
        EXPECT_EQ(pixel(x + 200, y + 70), 0xFFAA69u) << "input first row";
        EXPECT_EQ(pixel(x + c.boxWidth - 22, y + 95), 0x1E1916u) << "input fill";
        EXPECT_EQ(pixel(x + c.boxWidth - 19, y + 95), 0x14100Du) << "input last column";
        EXPECT_EQ(pixel(x - 1, y + 60), 0x181412u);
        // Both are cancelled whichever one was opened, so neither carries over into the next pass.
        cancelRename(state);
        cancelNumber(state);
    }
    // A small window keeps the box inside: x at least 8, y at least 56.
    resize(300, 100);
    // Centring in 300 x 100 would give x = (300 - 420) / 2 = -60 and y = (100 - 142) / 2 = -21, so
    // both minimums apply. The two probes read the first column at x 8 and the first row at y 56.
    openRenameOverlay(state, kRenameObjectName, 0, "Box");
    drawRenameOverlay(state);
    EXPECT_EQ(pixel(8, 60), 0x786A60u);
    EXPECT_EQ(pixel(100, 56), 0x786A60u);
}

}  // namespace

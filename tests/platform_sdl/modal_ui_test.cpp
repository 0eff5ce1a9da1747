// The rules and drawing of the window build's message box. They use no SDL
// (they live in platform/common, which the tests link), so they are tested
// here without a window.
#include <gtest/gtest.h>

#include "platform/common/modal_ui.h"

namespace {

TEST(ModalMessageBox, TextSplitsIntoLinesAndButtonsFollowTheKind) {
    // Three line breaks give four lines: the doubled \n keeps an empty line between the
    // paragraphs, and \r\n counts as one break with the \r dropped.
    MessageBoxModel box = makeMessageBox("Smazat projekt?\n\nSlozka bude presunuta do kose.\r\nKonec",
                                         "VizoRurovo", BoxButtons::YesNo, BoxAnswer::No);
    EXPECT_EQ(box.lines, (std::vector<std::string>{"Smazat projekt?", "", "Slozka bude presunuta do kose.", "Konec"}));
    EXPECT_EQ(box.buttons, (std::vector<BoxAnswer>{BoxAnswer::Yes, BoxAnswer::No}));
    EXPECT_EQ(box.defaultAnswer, BoxAnswer::No);

    MessageBoxModel three = makeMessageBox("x", "c", BoxButtons::YesNoCancel, BoxAnswer::Cancel);
    EXPECT_EQ(three.buttons, (std::vector<BoxAnswer>{BoxAnswer::Yes, BoxAnswer::No, BoxAnswer::Cancel}));
    EXPECT_EQ(three.defaultAnswer, BoxAnswer::Cancel);
    // A default the box does not offer falls back to its first button.
    EXPECT_EQ(makeMessageBox("x", "c", BoxButtons::YesNo, BoxAnswer::Cancel).defaultAnswer, BoxAnswer::Yes);

    EXPECT_STREQ(boxButtonLabel(BoxAnswer::Yes), "Ano");
    EXPECT_STREQ(boxButtonLabel(BoxAnswer::No), "Ne");
    EXPECT_STREQ(boxButtonLabel(BoxAnswer::Cancel), "Zrusit");
}

// Enter follows the default whichever it is, while Esc ignores it: with Yes as the default, Esc
// still gives No in a two-button box and Cancel in a three-button one.
TEST(ModalMessageBox, EnterTakesTheDefaultAndEscNoOrCancel) {
    struct Case {
        BoxButtons buttons;
        BoxAnswer defaultAnswer;
        int key;
        // Empty when the key answers nothing, as for Space, Tab and the letter Y below.
        std::optional<BoxAnswer> answer;
    };
    const Case cases[] = {
        {BoxButtons::YesNo, BoxAnswer::Yes, vk::Return, BoxAnswer::Yes},
        {BoxButtons::YesNo, BoxAnswer::No, vk::Return, BoxAnswer::No},
        {BoxButtons::YesNo, BoxAnswer::Yes, vk::Escape, BoxAnswer::No},
        {BoxButtons::YesNoCancel, BoxAnswer::Yes, vk::Escape, BoxAnswer::Cancel},
        {BoxButtons::YesNoCancel, BoxAnswer::Cancel, vk::Return, BoxAnswer::Cancel},
        {BoxButtons::YesNo, BoxAnswer::Yes, vk::Space, std::nullopt},
        {BoxButtons::YesNo, BoxAnswer::Yes, vk::letter('Y'), std::nullopt},
        {BoxButtons::YesNoCancel, BoxAnswer::No, vk::Tab, std::nullopt},
    };
    for (const Case& c : cases) {
        MessageBoxModel box = makeMessageBox("t", "c", c.buttons, c.defaultAnswer);
        EXPECT_EQ(messageBoxKey(box, c.key), c.answer) << c.key;
    }
}

TEST(ModalMessageBox, ButtonsLieInsideTheBoxAndClicksFindThem) {
    MessageBoxModel box = makeMessageBox("Opravdu?\nDruhy radek", "Otazka", BoxButtons::YesNoCancel, BoxAnswer::Yes);
    struct Size {
        int w, h;
    };
    // The last window is narrower than three buttons side by side.
    for (Size s : {Size{1360, 820}, Size{3000, 2000}, Size{300, 120}}) {
        MessageBoxLayout layout = layoutMessageBox(box, s.w, s.h);
        const ModalRect& r = layout.box;
        EXPECT_GE(r.left, 8) << s.w;
        EXPECT_GE(r.top, 8) << s.w;
        // The box keeps 8 pixels free on the right, so in the 300 wide window it ends at 292 or
        // before. The other term admits a box one pixel wide where the margins leave no room.
        EXPECT_LE(r.right, std::max(s.w - 8, r.left + 1)) << s.w;
        ASSERT_EQ(layout.buttons.size(), 3u);
        for (size_t i = 0; i < layout.buttons.size(); ++i) {
            const ModalRect& b = layout.buttons[i];
            // Rectangles are half-open: right and bottom are the first coordinates outside, so the
            // last pixel inside is at right - 1, bottom - 1.
            EXPECT_TRUE(r.contains(b.left, b.top) && r.contains(b.right - 1, b.bottom - 1)) << s.w << " " << i;
            if (i > 0) {
                EXPECT_LT(layout.buttons[i - 1].right, b.left);  // left to right, apart
            }
            // Rectangles in the layout and answers in the model share their indices, so a click in
            // the middle of rectangle i must give answer i. The strict gap checked above is also
            // what lets the click at b.right miss the next button.
            EXPECT_EQ(messageBoxClick(box, layout, (b.left + b.right) / 2, (b.top + b.bottom) / 2), box.buttons[i]);
            EXPECT_EQ(messageBoxClick(box, layout, b.right, b.top), std::nullopt);  // right edge is outside
        }
        // Near the corner the click is inside the box but on no button, which must not count as an
        // answer.
        EXPECT_EQ(messageBoxClick(box, layout, r.left + 2, r.top + 2), std::nullopt);
    }
    // A long line widens the box so that it fits.
    std::string longLine(120, 'W');
    MessageBoxModel wide = makeMessageBox(longLine, "c", BoxButtons::YesNo, BoxAnswer::Yes);
    // The window is made 3000 wide so that its margins do not cap the width the long line asks
    // for.
    MessageBoxLayout layout = layoutMessageBox(wide, 3000, 800);
    EXPECT_GE(layout.box.right - layout.box.left, platformTextWidth(longLine, 14, 400) + 36);
}

TEST(ModalMessageBox, DrawsInTheOverlayLook) {
    const int w = 800, h = 500;
    // The canvas starts as 0, so a pixel that is still 0 afterwards shows where the box drew
    // nothing.
    std::vector<uint32_t> pixels(size_t(w) * h, 0);
    PixelTarget t{pixels.data(), w, h};
    MessageBoxModel box = makeMessageBox("Text", "Titulek", BoxButtons::YesNo, BoxAnswer::No);
    MessageBoxLayout layout = layoutMessageBox(box, w, h);
    drawMessageBox(t, box, layout);
    auto at = [&](int x, int y) { return pixels[size_t(y) * w + x]; };
    const ModalRect& r = layout.box;
    // The top left corner, the row just under the top edge, the bottom right corner and the body
    // each have a colour of their own, so these samples catch an edge that is missing or shifted
    // by one pixel.
    EXPECT_EQ(at(r.left, r.top), 0x786A60u);
    EXPECT_EQ(at(r.left + 5, r.top + 1), 0x443B36u);
    EXPECT_EQ(at(r.right - 1, r.bottom - 1), 0x14100Du);
    EXPECT_EQ(at(r.left + 5, r.bottom - 5), 0x312924u);
    EXPECT_EQ(at(r.left - 1, r.top - 1), 0u);  // nothing outside the box but the buttons' shadow
    // The default button (No, the second) is the orange one; its label has ink.
    const ModalRect& no = layout.buttons[1];
    const ModalRect& yes = layout.buttons[0];
    EXPECT_EQ(at(no.left + 3, no.top + 3), 0xD2792Du);
    EXPECT_EQ(at(yes.left + 3, yes.top + 3), 0x36312Fu);
    int ink = 0;
    // Counts the pixels that differ from the button's flat fill. Leaving out two pixels on each
    // side keeps the button's own edge from counting as ink.
    for (int y = no.top + 2; y < no.bottom - 2; ++y)
        for (int x = no.left + 2; x < no.right - 2; ++x) ink += at(x, y) != 0xD2792Du;
    EXPECT_GT(ink, 10);
}

TEST(ModalBackdrop, DarkensTheLastFrameAndFillsTheRest) {
    const uint32_t last[4] = {0xFFFFFF, 0x000000, 0x204060, 0xFF000000 | 0x123456};  // 2 x 2
    std::vector<uint32_t> pixels(3 * 3, 0xABCDEF);
    // The target is 3 x 3 and the frame 2 x 2, so the frame covers the top left and the last
    // column and row have no source. Pixel 0 is white: 0x7F plus half of 18, 14 and 12, that is
    // 0C, 0A and 09, gives 8B8988.
    drawDialogBackdrop({pixels.data(), 3, 3}, last, 2, 2);
    // Half the frame plus half of 181412, per channel; the alpha byte of the
    // frame is ignored.
    EXPECT_EQ(pixels[0], 0x8B8988u);
    EXPECT_EQ(pixels[1], 0x0C0A09u);
    EXPECT_EQ(pixels[2], 0x181412u);  // beyond the old frame's width
    // The second row begins with the third frame pixel, so the frame must be read with its own
    // width of 2 and not the target's 3. For 204060 the halves 10, 20, 30 plus 0C, 0A, 09 give
    // 1C2A39.
    EXPECT_EQ(pixels[3], 0x1C2A39u);
    EXPECT_EQ(pixels[4], 0x152434u);
    EXPECT_EQ(pixels[8], 0x181412u);
    // Without a frame the whole target takes the plain fill, and nothing of the previous drawing
    // shows through.
    drawDialogBackdrop({pixels.data(), 3, 3}, nullptr, 0, 0);
    for (uint32_t p : pixels) EXPECT_EQ(p, 0x181412u);
}

}  // namespace

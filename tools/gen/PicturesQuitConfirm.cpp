// Pictures of the main menu's question before quitting, in the player's language.

#include "tools/gen/PictureKit.h"

namespace orchard_content::pictures {

void registerQuitConfirmWords(Words& w) {
    w["QuitConfirm_Board.png"] = [](const Nums&, const Translate& tr) {
        Image img(380, 260);
        cairo_t* cr = img.cr();
        dialogBoard(cr, 380, 260, kWood, darker(kWood, 0.5), "");
        drawTextBox(
            cr, tr("Do you want to quit the game?"),
            {.cx = 190, .cy = 92, .width = 290, .height = 100, .fontSize = 30, .outline = 0}, kInk,
            hex(0xFFFFFF, 0));
        return img;
    };
    // Yes (quit) in orange, no (stay) in green: staying is the safe choice.
    auto answer = [](const std::string& caption, Color c, bool pressed) {
        Image img(140, 72);
        cairo_t* cr = img.cr();
        glossyButton(cr, 140, 72, c, "", pressed);
        const double shift = pressed ? 3 : 0;
        drawTextBox(
            cr, caption,
            {.cx = 70, .cy = 32 + shift, .width = 108, .height = 40, .fontSize = 28, .outline = 3},
            kWhite, darker(c, 0.6));
        return img;
    };
    w["QuitConfirm_Yes_%d.png"] = [answer](const Nums& n, const Translate& tr) {
        return answer(tr("Yes"), kOrange, num(n, 0) == 2);
    };
    w["QuitConfirm_No_%d.png"] = [answer](const Nums& n, const Translate& tr) {
        return answer(tr("No"), kGreen, num(n, 0) == 2);
    };
}

} // namespace orchard_content::pictures

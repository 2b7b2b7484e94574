// Pictures of the continue offers.

#include "tools/gen/PictureKit.h"

namespace orchard_content::pictures {

void registerContinuePictures(Map& m, Words& w) {
    m["OG_VideoAd_Board.png"] = [](const Nums&) { return board(440, 330, kWood, ""); };
    m["Continue_Board.png"] = [](const Nums&) { return board(460, 380, kWood, ""); };
    w["Continue_Title1.png"] = [](const Nums&, const Translate& tr) {
        return word(340, 64, tr("Out of Moves!"), hex(0xFFF080), hex(0xFF9A00), hex(0x8A2A00));
    };
    w["Continue_Title2.png"] = [](const Nums&, const Translate& tr) {
        return word(340, 64, tr("Bomb Exploded!"), hex(0xFFD0C0), hex(0xFF5A30), hex(0x7A1000));
    };
    w["Continue_Title3.png"] = [](const Nums&, const Translate& tr) {
        return word(340, 64, tr("Honey is Gone!"), hex(0xFFF0A0), hex(0xFFB020), hex(0x7A4A00));
    };
    w["OG_VideoAd_MoveTxt.png"] = [](const Nums&, const Translate& tr) {
        // text at x 190 and the watch button at x 320 share the board's row
        Image img(110, 100);
        cairo_t* cr = img.cr();
        drawText(cr, "+3", 55, 40, 44, hex(0xFFE040), kInk, 4);
        drawTextFit(cr, tr("Moves"), 55, 80, 26, 104, kWhite, kInk, 3);
        return img;
    };
    w["OG_VideoAd_VenomTxt.png"] = [](const Nums&, const Translate& tr) {
        Image img(110, 100);
        cairo_t* cr = img.cr();
        drawMonster(cr, 55, 38, 62, hex(0xFFB020), false);
        drawTextFit(cr, tr("+1 Honey"), 55, 84, 22, 104, kWhite, kInk, 3);
        return img;
    };
    m["Revive_Bomb.png"] = [](const Nums&) {
        Image img(140, 120);
        cairo_t* cr = img.cr();
        drawBombShell(cr, 60, 66, 40);
        drawText(cr, "5", 60, 66, 36, kWhite, hex(0xA01010), 4);
        drawText(cr, "+", 118, 30, 40, hex(0x6AE04A), hex(0x1A5A10), 4);
        return img;
    };
    w["OG_VideoAd_WatchBtn_1.png"] = [](const Nums&, const Translate& tr) {
        return watchButton(false, tr);
    };
    w["OG_VideoAd_WatchBtn_2.png"] = [](const Nums&, const Translate& tr) {
        return watchButton(true, tr);
    };
    auto contBtn = [](bool pressed, const Translate& tr) {
        Image img(300, 84);
        glossyButton(img.cr(), 300, 84, kGreen, "", pressed);
        drawTextFit(img.cr(), tr("Continue"), 105, 39 + (pressed ? 3 : 0), 30, 170, kWhite,
                    hex(0x1A5A10), 3);
        return img;
    };
    w["Continue_BuyBtn_0.png"] = [contBtn](const Nums&, const Translate& tr) {
        return contBtn(false, tr);
    };
    w["Continue_BuyBtn_1.png"] = [contBtn](const Nums&, const Translate& tr) {
        return contBtn(true, tr);
    };
    m["Continue_BuyNum_%d.png"] = [](const Nums& n) {
        int t = std::max(1, std::min(5, num(n, 0)));
        return coinAmount(kContinuePrice[t], 92, 40);
    };
}

} // namespace orchard_content::pictures

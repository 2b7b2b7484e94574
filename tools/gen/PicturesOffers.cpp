// Pictures of the rating prompt, the free coins, the booster store and the special offer.

#include "tools/gen/PictureKit.h"

namespace orchard_content::pictures {

void registerOfferPictures(Map& m, Words& w) {
    w["RANK_Board.png"] = [](const Nums&, const Translate& tr) {
        Image img = board(420, 320, kWood, tr("Rate Us"));
        cairo_t* cr = img.cr();
        textLines(cr, tr("Enjoying Orchard Glow?\nGive us five stars!"), 210, 125, 23, 330, kInk,
                  hex(0xFFFFFF, 0), 3);
        for (int i = 0; i < 5; ++i)
            drawStar(cr, 110 + i * 50, 185, 20, hex(0xFFF080), hex(0xFFA800), hex(0x8A4A00));
        return img;
    };
    w["RANK_Button_1.png"] = [](const Nums&, const Translate& tr) {
        return button(190, 70, kGreen, tr("Rate"), false);
    };
    w["RANK_Button_2.png"] = [](const Nums&, const Translate& tr) {
        return button(190, 70, kGreen, tr("Rate"), true);
    };
    w["Bonus_Board.png"] = [](const Nums&, const Translate& tr) {
        Image img = board(420, 420, kWood, tr("Free Coins"));
        cairo_t* cr = img.cr();
        // the play button sits 110 above the bottom edge
        addCoinPile(cr, 210, 150, 130);
        textLines(cr, tr("Watch a video\nto get free coins!"), 210, 240, 22, 320, kInk,
                  hex(0xFFFFFF, 0), 3);
        return img;
    };
    w["Bonus_Play_1.png"] = [](const Nums&, const Translate& tr) { return watchButton(false, tr); };
    w["Bonus_Play_2.png"] = [](const Nums&, const Translate& tr) { return watchButton(true, tr); };
    w["Bonus_Buffering.png"] = [](const Nums&, const Translate& tr) {
        return button(170, 76, kGrey, tr("Loading..."), false, 22);
    };
    m["Booster_StoreBoard.png"] = [](const Nums&) { return board(420, 440, kWood, ""); };
    w["Booster_StoreBoard_%d.png"] = [](const Nums& n, const Translate& tr) {
        int t = std::max(1, std::min(3, num(n, 0)));
        Image img(300, 240);
        cairo_t* cr = img.cr();
        Image big = boosterBig(t);
        cairo_set_source_surface(cr, big.surface(), 70, 10);
        cairo_paint(cr);
        drawText(cr, "x3", 235, 130, 40, hex(0xFFE040), kInk, 4);
        drawTextFit(cr, tr(kBoosterName[t]), 150, 200, 28, 280, kInk, hex(0xFFFFFF), 2);
        return img;
    };
    auto buy = [](int t, bool pressed, const Translate& tr) {
        Image img(220, 80);
        glossyButton(img.cr(), 220, 80, kGreen, "", pressed);
        double y = 37 + (pressed ? 3 : 0);
        drawTextFit(img.cr(), tr("Buy"), 70, y, 28, 96, kWhite, hex(0x1A5A10), 3);
        drawCoin(img.cr(), 128, y, 16);
        drawText(img.cr(), std::to_string(kBoosterPrice[t]), 172, y, 26, kWhite, hex(0x1A5A10), 3);
        return img;
    };
    w["Booster_BuyButton_%d.png"] = [buy](const Nums& n, const Translate& tr) {
        return buy(std::max(1, std::min(3, num(n, 0))), false, tr);
    };
    w["Booster_BuyButtonPress_%d.png"] = [buy](const Nums& n, const Translate& tr) {
        return buy(std::max(1, std::min(3, num(n, 0))), true, tr);
    };
    w["SuperDeal_Board.png"] = [](const Nums&, const Translate& tr) {
        Image img = board(440, 620, hex(0xD04A7A), tr("Super Deal"));
        cairo_t* cr = img.cr();
        textLines(cr, tr("1300 coins\n+ 3 of every booster"), 220, 420, 26, 340, kInk,
                  hex(0xFFFFFF, 0), 3);
        // The foot (y 500-560) stays free for the game's own pill: what unlocks the offer or
        // takes it; the store sets any price.
        return img;
    };
    // The notices of a refused level and of progress that cannot be saved: one or two lines
    // over a dark backdrop.
    auto notice = [](const std::string& text) {
        Image img(440, 80);
        drawTextBox(img.cr(), text,
                    {.cx = 220, .cy = 40, .width = 436, .height = 78, .fontSize = 26, .outline = 3},
                    kWhite, hex(0x20104A));
        return img;
    };
    w["LevelRefusedTxt.png"] = [notice](const Nums&, const Translate& tr) {
        return notice(tr("This level cannot be played"));
    };
    w["SaveFailedTxt.png"] = [notice](const Nums&, const Translate& tr) {
        return notice(tr("Progress cannot be saved"));
    };
    w["Result_error.png"] = [](const Nums&, const Translate& tr) {
        Image img(320, 90);
        panel(img.cr(), 6, 6, 308, 78, 24, hex(0xFF7A6A), hex(0xC8302A), hex(0x6A1010), 3);
        textLines(img.cr(), tr("Something went wrong.\nPlease try again."), 160, 45, 20, 280,
                  kWhite, hex(0x6A1010));
        return img;
    };
}

} // namespace orchard_content::pictures

// Pictures of the lucky wheel and the reward doubling.

#include "tools/gen/PictureKit.h"

namespace orchard_content::pictures {

void registerWheelPictures(Map& m, Words& w) {
    // lucky wheel and doubling
    // The wheel (half height - 10) and the ring (y 247) share a centre. The close button sits on
    // the board's right edge, so 420 wide keeps it on the screen.
    m["LuckyWheel_board.png"] = [](const Nums&) { return board(420, 514, hex(0x7A5AD8), ""); };
    w["LuckyWheel_Circle.png"] = [](const Nums&, const Translate& tr) { return wheel(tr); };
    w["LuckyWheel_pointer.png"] = [](const Nums&, const Translate& tr) {
        Image img(90, 130);
        cairo_t* cr = img.cr();
        cairo_move_to(cr, 45, 4);
        cairo_line_to(cr, 62, 52);
        cairo_line_to(cr, 28, 52);
        cairo_close_path(cr);
        setColor(cr, hex(0xE8463C));
        cairo_fill_preserve(cr);
        setColor(cr, hex(0x6A1010));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        glossyCircle(cr, 45, 65, 30, kGold, false);
        drawTextFit(cr, tr("SPIN"), 45, 65, 16, 54, kWhite, hex(0x8A4A00), 2);
        return img;
    };
    m["LuckyWheel_Progress.png"] = [](const Nums&) {
        Image img(364, 364); // inside the board's inner card
        cairo_arc(img.cr(), 182, 182, 174, 0, 2 * kPi);
        setColor(img.cr(), hex(0xFFE040));
        cairo_set_line_width(img.cr(), 12);
        cairo_stroke(img.cr());
        return img;
    };
    m["LuckyWheel_Gift_Before.png"] = [](const Nums&) {
        Image img(90, 80);
        drawTreasure(img.cr(), 45, 42, 80, false);
        cairo_rectangle(img.cr(), 0, 0, 90, 80);
        cairo_set_source_rgba(img.cr(), 0.5, 0.5, 0.5, 0.0);
        cairo_fill(img.cr());
        return img;
    };
    m["LuckyWheel_Gift_After.png"] = [](const Nums&) {
        Image img(90, 80);
        drawTreasure(img.cr(), 45, 42, 80, true);
        return img;
    };
    auto spin = [](const std::string& caption, Color c, bool pressed, bool video, bool coin) {
        Image img(220, 80);
        glossyButton(img.cr(), 220, 80, c, "", pressed);
        double y = 37 + (pressed ? 3 : 0);
        double x = 110;
        double maxW = 190;
        if (video) {
            drawVideoIcon(img.cr(), 42, y, 36, kWhite);
            x = 130;
            maxW = 130;
        }
        if (coin) {
            drawCoin(img.cr(), 150, y, 15);
            x = 90;
        }
        drawTextFit(img.cr(), caption, x, y, 26, maxW, kWhite, darker(c, 0.6), 3);
        if (coin) drawText(img.cr(), "50", 183, y, 24, kWhite, darker(c, 0.6), 3);
        return img;
    };
    w["LuckyWheel_VideoBtn_0.png"] = [spin](const Nums&, const Translate& tr) {
        return spin(tr("Free Spin"), kGreen, false, true, false);
    };
    w["LuckyWheel_VideoBtn_1.png"] = [spin](const Nums&, const Translate& tr) {
        return spin(tr("Free Spin"), kGreen, true, true, false);
    };
    w["LuckyWheel_BuyBtn_0.png"] = [spin](const Nums&, const Translate& tr) {
        return spin(tr("Spin"), kOrange, false, false, true);
    };
    w["LuckyWheel_BuyBtn_1.png"] = [spin](const Nums&, const Translate& tr) {
        return spin(tr("Spin"), kOrange, true, false, true);
    };
    w["LuckyWheel_WaitBtn_0.png"] = [spin](const Nums&, const Translate& tr) {
        return spin(tr("Spinning..."), kGrey, false, false, false);
    };
    m["LuckyBonus_Board.png"] = [](const Nums&) {
        return board(420, 460, hex(0x7A5AD8), ""); // the prize light fills the top
    };
    m["LuckyBonus_Light.png"] = [](const Nums&) {
        Image img(260, 260);
        sunRays(img.cr(), 130, 130, 130, 14, hex(0xFFF080, 0.9));
        return img;
    };
    // the game puts the amount badge on the left part of both buttons
    auto take = [](bool pressed, const Translate& tr) {
        Image img(240, 70);
        glossyButton(img.cr(), 240, 70, kOrange, "", pressed);
        drawTextFit(img.cr(), tr("Take"), 188, 32 + (pressed ? 3 : 0), 24, 84, kWhite,
                    darker(kOrange, 0.6), 3);
        return img;
    };
    w["LuckyBonus_GotBtn_0.png"] = [take](const Nums&, const Translate& tr) {
        return take(false, tr);
    };
    w["LuckyBonus_GotBtn_1.png"] = [take](const Nums&, const Translate& tr) {
        return take(true, tr);
    };
    auto dbl = [](int state) {
        Image img(260, 76);
        Color c = state == 2 ? kGrey : kGreen;
        glossyButton(img.cr(), 260, 76, c, "", state == 1);
        drawVideoIcon(img.cr(), 215, 35 + (state == 1 ? 3 : 0), 40, kWhite);
        return img;
    };
    m["LuckyBonus_VideoBtn_0.png"] = [dbl](const Nums&) { return dbl(0); };
    m["LuckyBonus_VideoBtn_1.png"] = [dbl](const Nums&) { return dbl(1); };
    m["LuckyBonus_VideoBtn_2.png"] = [dbl](const Nums&) { return dbl(2); };
    m["LuckyBonus_X2.png"] = [](const Nums&) {
        return numberPic("x2", 46, 32, hex(0xFFE040), kInk);
    };
    // The game puts "x2" over the right end of this badge (from x 72 for one digit, 82 for two,
    // 92 for three), so the number keeps to the space between the coin and x 80.
    m["LuckyBonus_BtnCoin_%d.png"] = [](const Nums& n) {
        Image img(100, 40);
        cairo_t* cr = img.cr();
        drawCoin(cr, 20, 20, 15.2);
        const std::string amount = std::to_string(num(n, 0));
        drawTextFit(cr, amount, amount.size() == 1 ? 52 : 58, 20, 24, 42, kWhite, kInk, 3);
        return img;
    };
    auto smallBooster = [](int t) {
        Image img(100, 40);
        Image icon = boosterIcon(t, 40, false);
        cairo_set_source_surface(img.cr(), icon.surface(), 4, 0);
        cairo_paint(img.cr());
        drawText(img.cr(), "1", 68, 20, 26, kWhite, kInk, 3);
        return img;
    };
    m["LuckyBonus_BtnHammer_1.png"] = [smallBooster](const Nums&) { return smallBooster(1); };
    m["LuckyBonus_BtnBlade_1.png"] = [smallBooster](const Nums&) { return smallBooster(2); };
    m["LuckyBonus_BtnRearrange_1.png"] = [smallBooster](const Nums&) { return smallBooster(3); };
    m["Reward_Coins.png"] = [](const Nums&) {
        Image img(160, 140);
        addCoinPile(img.cr(), 80, 70, 150);
        return img;
    };
    m["Reward_Coins_%d.png"] = [](const Nums& n) {
        return numberPic("x" + std::to_string(num(n, 0)), 110, 44, hex(0xFFE040), kInk);
    };
    m["Reward_Hammer_1.png"] = [](const Nums&) {
        return numberPic("x1", 70, 44, hex(0xFFE040), kInk);
    };
    m["Reward_Blade_1.png"] = [](const Nums&) {
        return numberPic("x1", 70, 44, hex(0xFFE040), kInk);
    };
    m["Reward_Rearrange_1.png"] = [](const Nums&) {
        return numberPic("x1", 70, 44, hex(0xFFE040), kInk);
    };
    m["Reward_Booster_Hammer.png"] = [](const Nums&) { return boosterBig(1); };
    m["Reward_Booster_RainbowBomb.png"] = [](const Nums&) { return boosterBig(2); };
    m["Reward_Booster_Rearrange.png"] = [](const Nums&) { return boosterBig(3); };
    m["Reward_Booster_%d.png"] = [](const Nums& n) {
        return countBadge("x" + std::to_string(num(n, 0)), 64, 40, hex(0xE8463C));
    };
    m["Light.png"] = [](const Nums&) {
        Image img(220, 220);
        sunRays(img.cr(), 110, 110, 110, 12, hex(0xFFF4A0, 0.9));
        return img;
    };
}

} // namespace orchard_content::pictures

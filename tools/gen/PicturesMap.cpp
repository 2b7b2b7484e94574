// Pictures of the level map.

#include "tools/gen/PictureKit.h"

namespace orchard_content::pictures {

void registerMapPictures(Map& m, Words& w) {
    m["play_bg%d.png"] = [](const Nums& n) { return background(num(n, 0) + 1); };
    m["level_mode%d_Board.png"] = [](const Nums&) {
        Image img(460, 560);
        cairo_t* cr = img.cr();
        panel(cr, 6, 6, 448, 548, 40, hex(0xFFFFFF, 0.35), hex(0xFFFFFF, 0.2), hex(0xFFFFFF, 0.7),
              4, false);
        return img;
    };
    w["StageNo.png"] = [](const Nums&, const Translate& tr) {
        Image img(170, 52);
        cairo_t* cr = img.cr();
        panel(cr, 4, 4, 162, 44, 22, hex(0xFFD86A), hex(0xF0A020), hex(0x8A4A00), 3, false);
        drawTextFit(cr, tr("Stage"), 48, 26, 22, 80, kWhite, hex(0x8A4A00), 3);
        return img;
    };
    m["mode_Topboard.png"] = [](const Nums&) {
        Image img(480, 64);
        cairo_t* cr = img.cr();
        panel(cr, -20, -30, 520, 90, 30, hex(0x8A5AE0), hex(0x5A32A8), hex(0x2A1460), 4);
        return img;
    };
    w["SceneTitle%d.png"] = [](const Nums& n, const Translate& tr) {
        const char* titles[] = {"Apple Valley", "Orange Grove", "Grape Hills", "Berry Woods"};
        int g = std::max(0, std::min(3, num(n, 0)));
        Image img(216, 56);
        drawTitle(img.cr(), tr(titles[g]), 108, 28, 32, 208, hex(0xFFFFFF), hex(0xFFE890),
                  hex(0x2A1460));
        return img;
    };
    auto arrow = [](bool right) {
        return roundButton(52, kOrange, false,
                           [right](cairo_t* cr, double cx, double cy, double r) {
                               double d = right ? 1 : -1;
                               cairo_move_to(cr, cx + d * r * 0.5, cy);
                               cairo_line_to(cr, cx - d * r * 0.3, cy - r * 0.5);
                               cairo_line_to(cr, cx - d * r * 0.3, cy + r * 0.5);
                               cairo_close_path(cr);
                               setColor(cr, kWhite);
                               cairo_fill(cr);
                           });
    };
    m["SceneTitle_LeftBtn.png"] = [arrow](const Nums&) { return arrow(false); };
    m["SceneTitle_RightBtn.png"] = [arrow](const Nums&) { return arrow(true); };
    auto back = [](bool pressed) {
        return roundButton(64, kBlue, pressed, [](cairo_t* cr, double cx, double cy, double r) {
            cairo_move_to(cr, cx - r * 0.55, cy);
            cairo_line_to(cr, cx, cy - r * 0.5);
            cairo_line_to(cr, cx, cy - r * 0.2);
            cairo_line_to(cr, cx + r * 0.5, cy - r * 0.2);
            cairo_line_to(cr, cx + r * 0.5, cy + r * 0.2);
            cairo_line_to(cr, cx, cy + r * 0.2);
            cairo_line_to(cr, cx, cy + r * 0.5);
            cairo_close_path(cr);
            setColor(cr, kWhite);
            cairo_fill(cr);
        });
    };
    m["OG_Level_BackBtn_1.png"] = [back](const Nums&) { return back(false); };
    m["OG_Level_BackBtn_2.png"] = [back](const Nums&) { return back(true); };
    auto levelBtn = [](Color c, bool pressed, bool locked) {
        Image img(70, 70);
        glossyCircle(img.cr(), 35, 33, 30, c, pressed);
        // Below the number the map writes 8 points above the centre, so even a three-digit
        // number stays clear of the lock.
        if (locked) drawLock(img.cr(), 35, 54, 19);
        return img;
    };
    m["OG_Level_LevelLock.png"] = [levelBtn](const Nums&) { return levelBtn(kGrey, false, true); };
    m["OG_Level_LevelUnlock_1.png"] = [levelBtn](const Nums&) {
        return levelBtn(kGreen, false, false);
    };
    m["OG_Level_LevelUnlock_2.png"] = [levelBtn](const Nums&) {
        return levelBtn(kGreen, true, false);
    };
    m["OG_Level_LevelPurple_1.png"] = [levelBtn](const Nums&) {
        return levelBtn(kPurple, false, false);
    };
    m["OG_Level_LevelPurple_2.png"] = [levelBtn](const Nums&) {
        return levelBtn(kPurple, true, false);
    };
    m["level_scene_Star%d.png"] = [](const Nums& n) {
        int s = std::max(1, std::min(3, num(n, 0)));
        Image img(72, 28);
        for (int i = 0; i < 3; ++i) {
            bool on = i < s;
            drawStar(img.cr(), 14 + i * 22, 14 - (i == 1 ? 2 : 0), 12,
                     on ? hex(0xFFF080) : hex(0xC8C8D0), on ? hex(0xFFA800) : hex(0x8A8A98),
                     on ? hex(0x8A4A00) : hex(0x404050));
        }
        return img;
    };
    m["light1.png"] = [](const Nums&) {
        Image img(80, 80);
        radialGlow(img.cr(), 40, 40, 40, hex(0xFFF4A0));
        return img;
    };
    m["level_scene_LevelGuide.png"] = [](const Nums&) {
        Image img(52, 64);
        cairo_t* cr = img.cr();
        cairo_arc(cr, 26, 24, 20, kPi * 0.85, kPi * 0.15);
        cairo_line_to(cr, 26, 60);
        cairo_close_path(cr);
        setColor(cr, hex(0xE8463C));
        cairo_fill_preserve(cr);
        setColor(cr, hex(0x6A1010));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        drawStar(cr, 26, 24, 11, hex(0xFFF080), hex(0xFFA800), hex(0x8A4A00));
        return img;
    };
    // Wide enough for "/1200", centred 60 points right of the picture's centre.
    m["level_scene_StarBg.png"] = [](const Nums&) {
        Image img(184, 44);
        cairo_t* cr = img.cr();
        panel(cr, 4, 4, 176, 36, 18, hex(0x2A1460, 0.85), hex(0x402090, 0.85), hex(0xFFE080), 2.5,
              false);
        drawStar(cr, 20, 22, 16, hex(0xFFF080), hex(0xFFA800), hex(0x8A4A00));
        return img;
    };
    m["Select_TotalCoins.png"] = [](const Nums&) {
        Image img(140, 44);
        cairo_t* cr = img.cr();
        panel(cr, 4, 4, 132, 36, 18, hex(0x2A1460, 0.85), hex(0x402090, 0.85), hex(0xFFE080), 2.5,
              false);
        drawCoin(cr, 22, 22, 17);
        return img;
    };
    m["level_ChooseDot1.png"] = [](const Nums&) {
        Image img(24, 24);
        glossyCircle(img.cr(), 12, 11, 9, hex(0xFFFFFF, 0.8), false);
        return img;
    };
    m["level_ChooseDot2.png"] = [](const Nums&) {
        Image img(24, 24);
        glossyCircle(img.cr(), 12, 11, 10, kGold, false);
        return img;
    };
    // The map's side buttons (x 40 and 440) and the group arrows (x 100 and 380) sit close
    // together, so both are sized to leave a gap between them.
    auto coinsBtn = [](bool pressed) {
        return roundButton(64, kOrange, pressed, [](cairo_t* cr, double cx, double cy, double r) {
            drawCoin(cr, cx - r * 0.15, cy + r * 0.05, r * 0.45);
            drawVideoIcon(cr, cx + r * 0.35, cy - r * 0.4, r * 0.5, kWhite);
        });
    };
    m["Bonus_Btn_1.png"] = [coinsBtn](const Nums&) { return coinsBtn(false); };
    m["Bonus_Btn_2.png"] = [coinsBtn](const Nums&) { return coinsBtn(true); };
    // The shop button lies over the whole purse (the map puts it at the purse's place), so it is
    // clear but for a "+" at the purse's right end; the coin count stays readable under it.
    auto plus = [](bool pressed) {
        Image img(140, 44);
        cairo_t* cr = img.cr();
        if (pressed) {
            roundRectPath(cr, 4, 4, 132, 36, 18);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
            cairo_fill(cr);
        }
        glossyCircle(cr, 122, 21, 15, kGreen, pressed);
        drawText(cr, "+", 122, pressed ? 23 : 21, 26, kWhite, hex(0x1A5A10), 2);
        return img;
    };
    m["CoinShop_Open_0.png"] = [plus](const Nums&) { return plus(false); };
    m["CoinShop_Open_1.png"] = [plus](const Nums&) { return plus(true); };
    auto deal = [](bool pressed, const Translate& tr) {
        return roundButton(64, hex(0xD04A7A), pressed,
                           [&tr](cairo_t* cr, double cx, double cy, double r) {
                               drawGiftBox(cr, cx, cy - r * 0.1, r * 1.3, false);
                               drawTextFit(cr, tr("SALE"), cx, cy + r * 0.55, r * 0.42, r * 1.7,
                                           kWhite, hex(0x6A1030), 2);
                           });
    };
    w["SuperDeal_Btn_1.png"] = [deal](const Nums&, const Translate& tr) { return deal(false, tr); };
    w["SuperDeal_Btn_2.png"] = [deal](const Nums&, const Translate& tr) { return deal(true, tr); };
    auto wheelBtn = [](bool pressed) {
        return roundButton(64, kPurple, pressed, [](cairo_t* cr, double cx, double cy, double r) {
            for (int i = 0; i < 8; ++i) {
                cairo_move_to(cr, cx, cy);
                cairo_arc(cr, cx, cy, r * 0.7, i * kPi / 4, (i + 1) * kPi / 4);
                cairo_close_path(cr);
                setColor(cr, hex(i % 2 ? 0xFFE040 : 0xFF6F61));
                cairo_fill(cr);
            }
            cairo_arc(cr, cx, cy, r * 0.2, 0, 2 * kPi);
            setColor(cr, kWhite);
            cairo_fill(cr);
        });
    };
    m["LuckyWheel_Btn_1.png"] = [wheelBtn](const Nums&) { return wheelBtn(false); };
    m["LuckyWheel_Btn_2.png"] = [wheelBtn](const Nums&) { return wheelBtn(true); };
}

} // namespace orchard_content::pictures

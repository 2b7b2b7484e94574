// Pictures of the level status panel and the booster bar.

#include "tools/gen/PictureKit.h"

namespace orchard_content::pictures {

void registerStatusPanelPictures(Map& m, Words& w) {
    // 210 tall so that the energy meter, a child at (80, 110), sits on the energy board at y 700;
    // the panel itself stops at y 647, above the top cells of a nine-row board (their tiles
    // reach y 643), and the rest of the picture is clear.
    w["OG_Game_Board.png"] = [](const Nums&, const Translate& tr) {
        Image img(480, 210);
        cairo_t* cr = img.cr();
        panel(cr, -20, -30, 520, 180, 36, hex(0x8A5AE0), hex(0x5A32A8), hex(0x2A1460), 5, false);
        // level tab, score slot, moves badge (labels are drawn over them by the game)
        panel(cr, 170, 4, 140, 30, 14, hex(0xFFD86A), hex(0xF0A020), hex(0x8A4A00), 2, false);
        drawTextFit(cr, tr("LEVEL"), 208, 19, 16, 70, kWhite, hex(0x8A4A00), 2);
        // The score slot ends where the score bar's track begins, so the digits (centred on
        // y 694, 106 here) stand clear of the bar and its stars.
        panel(cr, 170, 88, 230, 35, 16, hex(0x2A1460, 0.8), hex(0x3A2080, 0.8), hex(0x1A0A40), 2,
              false);
        drawTextFit(cr, tr("SCORE"), 206, 106, 14, 70, hex(0xFFE890), hex(0x1A0A40), 2);
        glossyCircle(cr, 409, 72, 44, hex(0x3AB8F0), false);
        drawTextFit(cr, tr("MOVES"), 409, 38, 13, 76, kWhite, hex(0x0A3A70), 2);
        // score bar track
        panel(cr, 52, 123, 376, 20, 10, hex(0x1A0A40), hex(0x2A1460), hex(0xFFFFFF, 0.8), 2.5,
              false);
        return img;
    };
    m["OG_Progress_ProgressColor.png"] = [](const Nums&) {
        Image img(366, 16);
        cairo_t* cr = img.cr();
        roundRectPath(cr, 0, 0, 366, 16, 8);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 366, 0);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.3, 0.85, 0.25);
        cairo_pattern_add_color_stop_rgb(g, 0.6, 1.0, 0.85, 0.2);
        cairo_pattern_add_color_stop_rgb(g, 1, 1.0, 0.5, 0.2);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        roundRectPath(cr, 4, 2, 358, 5, 2.5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
        cairo_fill(cr);
        return img;
    };
    m["OG_Progress_EmptyStar.png"] = [](const Nums&) {
        Image img(34, 34);
        drawStar(img.cr(), 17, 17, 15, hex(0xC8C8D0), hex(0x8A8A98), hex(0x404050));
        return img;
    };
    m["OG_Progress_FullStar.png"] = [](const Nums&) {
        Image img(34, 34);
        drawStar(img.cr(), 17, 17, 15, hex(0xFFF080), hex(0xFFA800), hex(0x8A4A00));
        return img;
    };
    m["OG_StarLight.png"] = [](const Nums&) {
        Image img(60, 60);
        sunRays(img.cr(), 30, 30, 30, 8, hex(0xFFF4A0));
        radialGlow(img.cr(), 30, 30, 18, hex(0xFFFFFF));
        return img;
    };
    m["BatEnergy_Board.png"] = [](const Nums&) {
        Image img(120, 48);
        panel(img.cr(), 4, 4, 112, 40, 20, hex(0x2A1460, 0.85), hex(0x402090, 0.85), hex(0xFFE080),
              2.5, false);
        return img;
    };
    // Centred at y 80 it reaches the bottom of the screen; the bar's top edge stays at y 117,
    // below the bottom cells of a nine-row board (their tiles end at y 121).
    m["Booster_Background.png"] = [](const Nums&) {
        Image img(480, 160);
        cairo_t* cr = img.cr();
        panel(cr, -20, 43, 520, 150, 36, hex(0x8A5AE0), hex(0x4A2890), hex(0x2A1460), 5, false);
        return img;
    };
    m["OG_Game_StopBtn_1.png"] = [](const Nums&) {
        return roundButton(64, hex(0xFFB030), false,
                           [](cairo_t* cr, double cx, double cy, double r) {
                               roundRectPath(cr, cx - r * 0.35, cy - r * 0.4, r * 0.25, r * 0.8, 3);
                               roundRectPath(cr, cx + r * 0.1, cy - r * 0.4, r * 0.25, r * 0.8, 3);
                               setColor(cr, kWhite);
                               cairo_fill(cr);
                           });
    };
    m["OG_Game_StopBtn_2.png"] = [](const Nums&) {
        return roundButton(64, hex(0xFFB030), true,
                           [](cairo_t* cr, double cx, double cy, double r) {
                               roundRectPath(cr, cx - r * 0.35, cy - r * 0.4, r * 0.25, r * 0.8, 3);
                               roundRectPath(cr, cx + r * 0.1, cy - r * 0.4, r * 0.25, r * 0.8, 3);
                               setColor(cr, kWhite);
                               cairo_fill(cr);
                           });
    };
    m["OG_Game_Tick.png"] = [](const Nums&) {
        Image img(40, 40);
        cairo_t* cr = img.cr();
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_move_to(cr, 7, 21);
        cairo_line_to(cr, 16, 31);
        cairo_line_to(cr, 33, 9);
        setColor(cr, hex(0x1A6A10));
        cairo_set_line_width(cr, 10);
        cairo_stroke_preserve(cr);
        setColor(cr, hex(0x6AE04A));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        return img;
    };
    const char* boosterFiles[] = {"", "lollipop", "Rainbow", "Reorder"};
    for (int t = 1; t <= 3; ++t) {
        std::string b = std::string("Booster_") + boosterFiles[t];
        m[b + "_1.png"] = [t](const Nums&) { return boosterIcon(t, 90, false, 30); };
        m[b + "_0.png"] = [t](const Nums&) { return boosterIcon(t, 90, true, 30); };
        m[b + "_shade.png"] = [](const Nums&) {
            Image img(100, 100);
            radialGlow(img.cr(), 50, 50, 50, hex(0xFFFFFF));
            return img;
        };
    }
    m["Booster_ClickLight.png"] = [](const Nums&) { return glowRing(84, hex(0xFFF080), 0.65, 1); };
    auto desc = [](const std::string& text, int type) {
        Image img(400, 110);
        cairo_t* cr = img.cr();
        panel(cr, 6, 6, 388, 98, 26, hex(0xFFFBEA), hex(0xF6E2B8), hex(0x8A5A20), 3);
        Image icon = boosterIcon(type, 80, false);
        cairo_set_source_surface(cr, icon.surface(), 16, 15);
        cairo_paint(cr);
        textLines(cr, text, 240, 55, 21, 280, kInk, hex(0xFFFFFF, 0));
        return img;
    };
    w["Booster_Desc_Lollipop.png"] = [desc](const Nums&, const Translate& tr) {
        return desc(tr("Lollipop\nTap a fruit to smash it!"), 1);
    };
    w["Booster_Desc_Rainbow.png"] = [desc](const Nums&, const Translate& tr) {
        return desc(tr("Rainbow Bomb\nTap to blast an area!"), 2);
    };
    w["Booster_Desc_Reorder.png"] = [desc](const Nums&, const Translate& tr) {
        return desc(tr("Reorder\nTap to shuffle the fruits!"), 3);
    };
    // Badges are button-sized so that centring them on the button puts the disc bottom right.
    m["Booster_Num_Board.png"] = [](const Nums&) {
        Image img(90, 90);
        glossyCircle(img.cr(), 68, 64, 14, hex(0xE8463C), false);
        return img;
    };
    m["Booster_Num_%d.png"] = [](const Nums&) {
        Image img(90, 90);
        glossyCircle(img.cr(), 68, 64, 14, kGreen, false);
        drawText(img.cr(), "+", 68, 63, 24, kWhite, hex(0x1A5A10), 2);
        return img;
    };
    w["ThreeMoveLeft.png"] = [](const Nums&, const Translate& tr) {
        return banner(300, 80, tr("5 Moves Left!"), hex(0xFF7A30));
    };
    w["outofmove.png"] = [](const Nums&, const Translate& tr) {
        return banner(440, 130, tr("Out of Moves!"), hex(0xD8404A));
    };
    w["OG_Game_BlastTime.png"] = [](const Nums&, const Translate& tr) {
        return banner(440, 130, tr("Bonus Time!"), hex(0x3AB84A));
    };
    w["levelComplete.png"] = [](const Nums&, const Translate& tr) {
        return banner(440, 130, tr("Level Complete!"), hex(0x3A8BF0));
    };
    m["ReOrderFruits.png"] = [](const Nums&) {
        Image img(200, 200);
        radialGlow(img.cr(), 100, 100, 100, hex(0xFFFFFF, 0.5));
        drawReorder(img.cr(), 100, 100, 170, hex(0x3AC0A0));
        return img;
    };
    w["Tutorial_Txt.png"] = [](const Nums&, const Translate& tr) {
        return word(320, 50, tr("Tap to continue"), hex(0xFFFFFF), hex(0xFFF0A0), hex(0x5A3A10));
    };
    m["RC_Tutorial_Finger.png"] = [](const Nums&) { return hand(70, 90); };
    // The reorder caption.
    w["ReOrderFruitsTxt.png"] = [](const Nums&, const Translate& tr) {
        Image img(380, 80);
        drawTitleBox(img.cr(), tr("Shuffling!"),
                     {.cx = 190, .cy = 40, .width = 372, .height = 80, .fontSize = 48},
                     hex(0xFFFFFF), hex(0xA8F0FF), hex(0x0A4A80));
        return img;
    };
}

} // namespace orchard_content::pictures

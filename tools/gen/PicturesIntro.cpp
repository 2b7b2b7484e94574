// Pictures of the level intro dialogs.

#include "tools/gen/PictureKit.h"

namespace orchard_content::pictures {

void registerIntroPictures(Map& m, Words& w) {
    w["OG_Select_Board.png"] = [](const Nums&, const Translate& tr) {
        Image img = board(440, 540, kWood, "");
        cairo_t* cr = img.cr();
        panel(cr, 110, 36, 220, 50, 22, hex(0xFFD86A), hex(0xF0A020), hex(0x8A4A00), 2, false);
        drawTextFit(cr, tr("LEVEL"), 176, 61, 24, 110, kWhite, hex(0x8A4A00), 3);
        return img;
    };
    w["OG_Select_GiftBtn_1.png"] = [](const Nums&, const Translate& tr) {
        return button(200, 76, kPurple, tr("Open Gift"), false);
    };
    w["OG_Select_GiftBtn_2.png"] = [](const Nums&, const Translate& tr) {
        return button(200, 76, kPurple, tr("Open Gift"), true);
    };
    w["OG_Select_PlayBtn_1.png"] = [](const Nums&, const Translate& tr) {
        return button(200, 76, kGreen, tr("Play"), false);
    };
    w["OG_Select_PlayBtn_2.png"] = [](const Nums&, const Translate& tr) {
        return button(200, 76, kGreen, tr("Play"), true);
    };
    m["Gift_light.png"] = [](const Nums&) {
        Image img(200, 200);
        sunRays(img.cr(), 100, 100, 100, 12, hex(0xFFF4A0, 0.9));
        return img;
    };
    w["reward%d.png"] = [](const Nums& n, const Translate& tr) {
        Image img(90, 90);
        cairo_t* cr = img.cr();
        int g = num(n, 0);
        if (g == 0) {
            glossyCircle(cr, 45, 45, 38, kBlue, false);
            drawText(cr, "+3", 45, 38, 30, kWhite, hex(0x0A3A70), 3);
            drawTextFit(cr, tr("moves"), 45, 64, 14, 70, kWhite, hex(0x0A3A70), 2);
        } else {
            // a double arrow behind the fruit shows the direction of its blast
            cairo_save(cr);
            if (g == 2) {
                cairo_translate(cr, 45, 45);
                cairo_rotate(cr, kPi / 2);
                cairo_translate(cr, -45, -45);
            }
            cairo_rectangle(cr, 14, 39, 62, 12);
            for (int side = 0; side < 2; ++side) {
                double x = side ? 88 : 2, d = side ? -1 : 1;
                cairo_move_to(cr, x, 45);
                cairo_line_to(cr, x + d * 16, 31);
                cairo_line_to(cr, x + d * 16, 59);
                cairo_close_path(cr);
            }
            // rimmed dark like the board's line mark, so it reads in grayscale too
            setColor(cr, hex(0xFFFFFF));
            cairo_fill_preserve(cr);
            setColor(cr, hex(0x3A1800));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            cairo_restore(cr);
            drawFruit(cr, g == 1 ? 5 : 2, 45, 45, 58);
        }
        return img;
    };
    w["Game_TargetPanel.png"] = [](const Nums&, const Translate& tr) {
        Image img = board(420, 280, hex(0x7A5AD8), tr("Targets"));
        return img;
    };
}

// A target mark: red and white rings.
void drawBullseye(cairo_t* cr, double cx, double cy, double r) {
    const Color rings[] = {kRed, kWhite, kRed, kWhite, kRed};
    for (int i = 0; i < 5; ++i) {
        cairo_arc(cr, cx, cy, r * (1 - i * 0.19), 0, 2 * kPi);
        setColor(cr, rings[i]);
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    setColor(cr, hex(0x6A1010));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The score goal's caption (target intro and status panel) and the gifts' captions, in the
// player's language.
void registerIntroWords(Words& w) {
    w["Target_ScoreGoal.png"] = [](const Nums&, const Translate& tr) {
        Image img(180, 48);
        cairo_t* cr = img.cr();
        drawBullseye(cr, 24, 24, 19);
        drawTextBox(cr, tr("Score"),
                    {.cx = 110, .cy = 24, .width = 132, .height = 44, .fontSize = 28, .outline = 3},
                    kWhite, hex(0x20104A));
        return img;
    };
    w["BeginLevel_GiftTxt%d.png"] = [](const Nums& n, const Translate& tr) {
        const char* captions[] = {"+3 moves", "Row blaster fruit", "Column blaster fruit"};
        Image img(300, 60);
        drawTextBox(img.cr(), tr(captions[std::clamp(num(n, 0), 0, 2)]),
                    {.cx = 150, .cy = 30, .width = 292, .height = 56, .fontSize = 24, .outline = 3},
                    kWhite, hex(0x5A2A0A));
        return img;
    };
}

} // namespace orchard_content::pictures

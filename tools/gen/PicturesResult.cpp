// Pictures of the result screens.

#include "tools/gen/PictureKit.h"

namespace orchard_content::pictures {

void registerResultPictures(Map& m, Words& w) {
    w["OG_Win_Board.png"] = [](const Nums&, const Translate& tr) {
        Image img = board(440, 560, kWood, "");
        cairo_t* cr = img.cr();
        panel(cr, 120, 40, 200, 44, 20, hex(0xFFD86A), hex(0xF0A020), hex(0x8A4A00), 2, false);
        drawTextFit(cr, tr("LEVEL"), 180, 62, 20, 100, kWhite, hex(0x8A4A00), 2.5);
        return img;
    };
    m["OG_Win_WinStar.png"] = [](const Nums&) {
        Image img(100, 100);
        drawStar(img.cr(), 50, 50, 46, hex(0xFFF080), hex(0xFFA800), hex(0x8A4A00));
        return img;
    };
    m["OG_Fail_FailStar.png"] = [](const Nums&) {
        Image img(100, 100);
        drawStar(img.cr(), 50, 50, 46, hex(0xD0D0D8), hex(0x8A8A98), hex(0x404050));
        return img;
    };
    w["OG_Win_AwesomeTxt.png"] = [](const Nums&, const Translate& tr) {
        return word(300, 70, tr("Awesome!"), hex(0xFFF080), hex(0xFF9A00), hex(0x8A2A00));
    };
    w["OG_Win_GreatTxt.png"] = [](const Nums&, const Translate& tr) {
        return word(260, 70, tr("Great!"), hex(0xFFF080), hex(0xFF9A00), hex(0x8A2A00));
    };
    w["OG_Win_NotBadTxt.png"] = [](const Nums&, const Translate& tr) {
        return word(280, 70, tr("Not Bad!"), hex(0xFFF080), hex(0xFF9A00), hex(0x8A2A00));
    };
    w["OG_Fail_TryAgainTxt.png"] = [](const Nums&, const Translate& tr) {
        return word(300, 70, tr("Try Again"), hex(0xD8F0FF), hex(0x6AA8E0), hex(0x10306A));
    };
    w["OG_Win_ScoreTxt.png"] = [](const Nums&, const Translate& tr) {
        return plainText(120, 40, tr("Score:"), kInk, hex(0xFFFFFF), 28);
    };
    w["OG_Win_HighScoreTxt.png"] = [](const Nums&, const Translate& tr) {
        return plainText(120, 40, tr("Best:"), kInk, hex(0xFFFFFF), 28);
    };
    w["Select_BreakRecordTxt.png"] = [](const Nums&, const Translate& tr) {
        return plainText(170, 36, tr("Best score:"), kInk, hex(0xFFFFFF), 24);
    };
    w["OG_Win_NextBtn_1.png"] = [](const Nums&, const Translate& tr) {
        return button(160, 70, kGreen, tr("Next"), false);
    };
    w["OG_Win_NextBtn_2.png"] = [](const Nums&, const Translate& tr) {
        return button(160, 70, kGreen, tr("Next"), true);
    };
    w["OG_Win_ReplayBtn_1.png"] = [](const Nums&, const Translate& tr) {
        return button(160, 70, kOrange, tr("Replay"), false);
    };
    w["OG_Win_ReplayBtn_2.png"] = [](const Nums&, const Translate& tr) {
        return button(160, 70, kOrange, tr("Replay"), true);
    };
    m["OG_Win_Google_Board.png"] = [](const Nums&) {
        Image img(460, 110);
        panel(img.cr(), 6, 6, 448, 96, 30, hex(0x6A4AC8), hex(0x40288A), hex(0x20104A), 3);
        return img;
    };
    m["OG_Main_GoogleBtn_1.png"] = [](const Nums&) {
        return roundButton(76, kGreen, false, [](cairo_t* cr, double cx, double cy, double r) {
            for (int i = 0; i < 3; ++i) {
                double h = r * (0.4 + 0.25 * (i == 1 ? 2 : i == 0 ? 1 : 0));
                roundRectPath(cr, cx - r * 0.55 + i * r * 0.38, cy + r * 0.45 - h, r * 0.32, h, 3);
            }
            setColor(cr, kWhite);
            cairo_fill(cr);
        });
    };
    auto crown = [](cairo_t* cr, double cx, double cy, double r) {
        cairo_move_to(cr, cx - r * 0.6, cy + r * 0.35);
        cairo_line_to(cr, cx - r * 0.65, cy - r * 0.35);
        cairo_line_to(cr, cx - r * 0.3, cy);
        cairo_line_to(cr, cx, cy - r * 0.5);
        cairo_line_to(cr, cx + r * 0.3, cy);
        cairo_line_to(cr, cx + r * 0.65, cy - r * 0.35);
        cairo_line_to(cr, cx + r * 0.6, cy + r * 0.35);
        cairo_close_path(cr);
        setColor(cr, hex(0xFFE040));
        cairo_fill_preserve(cr);
        setColor(cr, hex(0x8A5A00));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    };
    m["OG_Main_CrownBtn_1.png"] = [crown](const Nums&) {
        return roundButton(76, kPurple, false, crown);
    };
    // Centred on the bottom board (x 240) while the free-coin button sits at x 370 (from x 300),
    // so the words keep to the left: the picture spans x 20 to 460, its words x 90 to 290.
    w["End_GetFreeCoin_Board.png"] = [](const Nums&, const Translate& tr) {
        Image img(440, 70);
        cairo_t* cr = img.cr();
        drawCoin(cr, 40, 35, 22);
        textLines(cr, tr("Watch a video\nfor free coins!"), 170, 35, 21, 200, kWhite,
                  hex(0x20104A));
        return img;
    };
    auto freeBtn = [](bool pressed, bool grey, const Translate& tr) {
        Image img(140, 66);
        glossyButton(img.cr(), 140, 66, grey ? kGrey : kOrange, "", pressed);
        drawVideoIcon(img.cr(), 36, 30 + (pressed ? 3 : 0), 34, kWhite);
        drawTextFit(img.cr(), tr("Free"), 90, 30 + (pressed ? 3 : 0), 24, 90, kWhite,
                    darker(grey ? kGrey : kOrange, 0.6), 3);
        return img;
    };
    w["End_GetFreeCoin_FreeBtn_0.png"] = [freeBtn](const Nums&, const Translate& tr) {
        return freeBtn(false, false, tr);
    };
    w["End_GetFreeCoin_FreeBtn_1.png"] = [freeBtn](const Nums&, const Translate& tr) {
        return freeBtn(true, false, tr);
    };
    w["End_GetFreeCoin_FreeBtn_Grey.png"] = [freeBtn](const Nums&, const Translate& tr) {
        return freeBtn(false, true, tr);
    };
    m["starshin.png"] = [](const Nums&) {
        Image img(60, 60);
        radialGlow(img.cr(), 30, 30, 30, hex(0xFFFFFF));
        starPath(img.cr(), 30, 30, 28, 5, 4);
        setColor(img.cr(), hex(0xFFFFF0));
        cairo_fill(img.cr());
        return img;
    };
    // The leaderboard captions and the loss hints. Centred on the bottom board (x 240) with the
    // button at x 380 (from x 342): the words keep to x 52 to 288 of the screen.
    auto caption = [](const std::string& text) {
        Image img(440, 60);
        drawTextBox(
            img.cr(), text,
            {.cx = 150, .cy = 30, .width = 236, .height = 58, .fontSize = 21, .outline = 2.5},
            kWhite, hex(0x20104A));
        return img;
    };
    w["OG_Win_Google.png"] = [caption](const Nums&, const Translate& tr) {
        return caption(tr("Share your score!"));
    };
    w["OG_Win_Google2.png"] = [caption](const Nums&, const Translate& tr) {
        return caption(tr("See the leaderboard!"));
    };
    w["OG_Fail_Tip%d.png"] = [](const Nums& n, const Translate& tr) {
        const char* tips[] = {"",
                              "Long chains score more points!",
                              "Chains of 9 or more bring the red cutter!",
                              "Fairies turn fruits into line blasters!",
                              "Burst fruits next to blocks to break them.",
                              "Watch the bomb countdowns!",
                              "Boosters help with hard levels.",
                              "Plan your moves: they are limited!"};
        int i = std::max(1, std::min(7, num(n, 0)));
        // Centred at y 420 over the replay button (up to y 365): the box ends at y 377, and it is
        // wide rather than tall, so a long hint still fits in three lines.
        Image img(420, 130);
        cairo_t* cr = img.cr();
        panel(cr, 6, 4, 408, 104, 24, hex(0xFFFBEA), hex(0xF6E2B8), hex(0x8A5A20), 3);
        drawFruit(cr, 1 + (i % 6), 52, 56, 56);
        drawTextBox(cr, tr(tips[i]),
                    {.cx = 248, .cy = 56, .width = 312, .height = 92, .fontSize = 22}, kInk,
                    hex(0xFFFFFF, 0));
        return img;
    };
}

} // namespace orchard_content::pictures

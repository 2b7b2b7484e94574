// Pictures of the logo screen and the main menu.

#include "tools/gen/PictureKit.h"

namespace orchard_content::pictures {

void registerMenuPictures(Map& m, Words& w) {
    w["Load_logo.png"] = [](const Nums&, const Translate& tr) {
        Image img = background(0);
        cairo_t* cr = img.cr();
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_paint(cr);
        drawTitle(cr, keptAsWritten("Orchard"), 240, 330, 92, 440, hex(0xFFF080), hex(0xFF8A00),
                  hex(0x7A2A00));
        drawTitle(cr, keptAsWritten("Glow"), 240, 430, 100, 440, hex(0xC8FF80), hex(0x3AB83A),
                  hex(0x14501A));
        for (int k = 1; k <= 6; ++k)
            drawFruit(cr, k, 240 + (k - 3.5) * 66, 545 - (k == 1 || k == 6 ? 0 : 8), 58);
        drawText(cr, tr("Loading..."), 240, 700, 26, kWhite, kInk, 3);
        return img;
    };
    m["OG_Main_Bg.png"] = [](const Nums&) { return background(1); };
    m["OG_Logo.png"] = [](const Nums&) {
        Image img(420, 220);
        cairo_t* cr = img.cr();
        // The glow ends inside the picture: one cut off at its edges shows as a faint rectangle.
        ovalGlow(cr, 210, 110, 208, 108, hex(0xFFFFFF, 0.5));
        drawTitle(cr, keptAsWritten("Orchard"), 210, 75, 80, 400, hex(0xFFF080), hex(0xFF8A00),
                  hex(0x7A2A00));
        drawTitle(cr, keptAsWritten("Glow"), 210, 160, 86, 400, hex(0xC8FF80), hex(0x3AB83A),
                  hex(0x14501A));
        drawFruit(cr, 1, 50, 170, 56);
        drawFruit(cr, 5, 370, 170, 56);
        return img;
    };
    w["OG_Main_PlayBtn_1.png"] = [](const Nums&, const Translate& tr) {
        return button(240, 100, kGreen, tr("PLAY"), false, 46);
    };
    w["OG_Main_PlayBtn_2.png"] = [](const Nums&, const Translate& tr) {
        return button(240, 100, kGreen, tr("PLAY"), true, 46);
    };
    auto icon = [](Color c, int which) {
        return roundButton(76, c, false, [which](cairo_t* cr, double cx, double cy, double r) {
            if (which == 0) drawNote(cr, cx, cy, r * 1.0, kWhite);
            if (which == 1) drawSpeaker(cr, cx, cy, r * 1.1, kWhite);
        });
    };
    m["OG_Main_MusicBtn_1.png"] = [icon](const Nums&) { return icon(kPurple, 0); };
    m["OG_Main_SoundBtn_1.png"] = [icon](const Nums&) { return icon(kOrange, 1); };
    m["OG_Main_MusicBtnClose_1.png"] = [](const Nums&) { return toggleOff(76); };
    m["OG_Main_SoundBtnClose_1.png"] = [](const Nums&) { return toggleOff(76); };
    auto heart = [](bool pressed) {
        return roundButton(76, hex(0xFF5A8A), pressed,
                           [](cairo_t* cr, double cx, double cy, double r) {
                               cairo_move_to(cr, cx, cy + r * 0.45);
                               cairo_curve_to(cr, cx - r * 0.9, cy - r * 0.1, cx - r * 0.4,
                                              cy - r * 0.75, cx, cy - r * 0.25);
                               cairo_curve_to(cr, cx + r * 0.4, cy - r * 0.75, cx + r * 0.9,
                                              cy - r * 0.1, cx, cy + r * 0.45);
                               setColor(cr, kWhite);
                               cairo_fill(cr);
                           });
    };
    m["Main_Like_1.png"] = [heart](const Nums&) { return heart(false); };
    m["Main_Like_2.png"] = [heart](const Nums&) { return heart(true); };
    auto share = [](bool pressed) {
        return roundButton(64, kBlue, pressed, [](cairo_t* cr, double cx, double cy, double r) {
            double p[][2] = {{0.35, -0.4}, {-0.35, 0}, {0.35, 0.4}};
            cairo_move_to(cr, cx + p[0][0] * r, cy + p[0][1] * r);
            cairo_line_to(cr, cx + p[1][0] * r, cy + p[1][1] * r);
            cairo_line_to(cr, cx + p[2][0] * r, cy + p[2][1] * r);
            setColor(cr, kWhite);
            cairo_set_line_width(cr, r * 0.12);
            cairo_stroke(cr);
            for (auto& q : p) {
                cairo_arc(cr, cx + q[0] * r, cy + q[1] * r, r * 0.18, 0, 2 * kPi);
                cairo_fill(cr);
            }
        });
    };
    m["fx.png"] = [share](const Nums&) { return share(false); };
    m["fx01.png"] = [share](const Nums&) { return share(true); };
    w["ad_icon.png"] = [](const Nums&, const Translate& tr) {
        Image img(140, 140);
        cairo_t* cr = img.cr();
        panel(cr, 6, 6, 128, 128, 30, hex(0xFFD86A), hex(0xF08A20), hex(0x8A4A00), 4);
        drawFruit(cr, 3, 50, 55, 60);
        drawFruit(cr, 4, 92, 70, 60);
        drawTextFit(cr, tr("More Games"), 70, 114, 18, 136, kWhite, hex(0x8A4A00), 2.5);
        return img;
    };
}

} // namespace orchard_content::pictures

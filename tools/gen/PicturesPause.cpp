// Pictures of the pause dialog, and the on/off switch and the words beside its
// buttons and switches (the calm-mode switch of the main menu uses them too).

#include "tools/gen/PictureKit.h"

namespace orchard_content::pictures {

void registerPausePictures(Map& m, Words& w) {
    // Tall enough for the row of buttons with their words and the row of
    // switches below, all inside the paper card.
    w["OG_Stop_Board.png"] = [](const Nums&, const Translate& tr) {
        return board(460, 380, kWood, tr("Paused"));
    };
    auto pauseBtn = [](Color c, bool pressed, int icon) {
        // 76 across: four in a row 90 apart stay inside the paper card.
        return roundButton(76, c, pressed, [icon](cairo_t* cr, double cx, double cy, double r) {
            if (icon == 0) { // map
                cairo_move_to(cr, cx - r * 0.5, cy - r * 0.3);
                cairo_line_to(cr, cx - r * 0.15, cy - r * 0.45);
                cairo_line_to(cr, cx + r * 0.15, cy - r * 0.3);
                cairo_line_to(cr, cx + r * 0.5, cy - r * 0.45);
                cairo_line_to(cr, cx + r * 0.5, cy + r * 0.35);
                cairo_line_to(cr, cx + r * 0.15, cy + r * 0.5);
                cairo_line_to(cr, cx - r * 0.15, cy + r * 0.35);
                cairo_line_to(cr, cx - r * 0.5, cy + r * 0.5);
                cairo_close_path(cr);
                setColor(cr, kWhite);
                cairo_fill(cr);
            } else if (icon == 1) {
                drawReorder(cr, cx, cy, r * 1.3, kWhite);
            } else if (icon == 2) {
                drawNote(cr, cx, cy, r * 1.0, kWhite);
            } else {
                drawSpeaker(cr, cx, cy, r * 1.1, kWhite);
            }
        });
    };
    m["PauseMenu.png"] = [pauseBtn](const Nums&) { return pauseBtn(kBlue, false, 0); };
    m["PauseMenu2.png"] = [pauseBtn](const Nums&) { return pauseBtn(kBlue, true, 0); };
    m["PauseReplay1.png"] = [pauseBtn](const Nums&) { return pauseBtn(kGreen, false, 1); };
    m["PauseReplay2.png"] = [pauseBtn](const Nums&) { return pauseBtn(kGreen, true, 1); };
    m["PauseMusic.png"] = [pauseBtn](const Nums&) { return pauseBtn(kPurple, false, 2); };
    m["PauseSound.png"] = [pauseBtn](const Nums&) { return pauseBtn(kOrange, false, 3); };
    m["PauseMusicSilent.png"] = [](const Nums&) { return toggleOff(76); };
    m["PauseSilent.png"] = [](const Nums&) { return toggleOff(76); };

    // An on/off switch: a track with its knob right and green when on, left
    // and grey when off (told apart by the knob's side, not only by colour).
    auto switchPic = [](bool on) {
        const int w = 76, h = 40;
        Image img(w, h);
        cairo_t* cr = img.cr();
        const double r = h / 2.0 - 3;
        panel(cr, 3, 3, w - 6, h - 6, r, on ? lighter(kGreen, 0.2) : hex(0xC8CCD2),
              on ? darker(kGreen, 0.1) : hex(0x9AA0A8), on ? darker(kGreen, 0.5) : hex(0x5C6168),
              2.5);
        const double knobX = on ? w - 3 - r : 3 + r;
        glossyCircle(cr, knobX, h / 2.0, r - 3, on ? kWhite : hex(0xEEF0F2), false);
        if (on) { // a tick on the track's free side
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_move_to(cr, 13, h * 0.52);
            cairo_line_to(cr, 20, h * 0.70);
            cairo_line_to(cr, 32, h * 0.32);
            setColor(cr, kWhite);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        }
        return img;
    };
    m["PauseSwitchOn.png"] = [switchPic](const Nums&) { return switchPic(true); };
    m["PauseSwitchOff.png"] = [switchPic](const Nums&) { return switchPic(false); };
}

// The words under the pause dialog's buttons and beside its switches, in the
// player's language: white with a dark outline, readable on the paper card
// and on the orchard behind the main menu.
void registerPauseWords(Words& w) {
    auto label = [](int width, const std::string& text) {
        const int height = 44;
        Image img(width, height);
        drawTextBox(img.cr(), text,
                    {.cx = width / 2.0,
                     .cy = height / 2.0,
                     .width = width - 4.0,
                     .height = height - 2.0,
                     .fontSize = 16,
                     .outline = 2.5},
                    kWhite, kInk);
        return img;
    };
    const std::pair<const char*, const char*> underButtons[] = {
        {"Pause_Label_Music.png", "Music"},
        {"Pause_Label_Sounds.png", "Sounds"},
        {"Pause_Label_Map.png", "Map"},
        {"Pause_Label_Replay.png", "Replay"}};
    for (const auto& [name, english] : underButtons)
        w[name] = [label, english](const Nums&, const Translate& tr) {
            return label(90, tr(english));
        };
    w["Pause_Label_Hints.png"] = [label](const Nums&, const Translate& tr) {
        return label(140, tr("Hints"));
    };
    w["Pause_Label_Calm.png"] = [label](const Nums&, const Translate& tr) {
        return label(140, tr("Calm mode"));
    };
}

} // namespace orchard_content::pictures

// Pictures of the pause dialog.

#include "tools/gen/PictureKit.h"

namespace orchard_content::pictures {

void registerPausePictures(Map& m, Words& w) {
    // Tall enough that the row of buttons at y 390 lies inside the paper card.
    w["OG_Stop_Board.png"] = [](const Nums&, const Translate& tr) {
        return board(460, 260, kWood, tr("Paused"));
    };
    auto pauseBtn = [](Color c, bool pressed, int icon) {
        // 84 across: the outer buttons (x 80 and 410) stay inside the pause board's paper card.
        return roundButton(84, c, pressed, [icon](cairo_t* cr, double cx, double cy, double r) {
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
    m["PauseMusicSilent.png"] = [](const Nums&) { return toggleOff(84); };
    m["PauseSilent.png"] = [](const Nums&) { return toggleOff(84); };
}

} // namespace orchard_content::pictures

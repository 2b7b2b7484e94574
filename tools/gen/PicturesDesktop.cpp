// Pictures of the desktop edition: what unlocks the shop's packs and the
// special offer, the bonus clip, the table of best scores and the screenshot
// notice.

#include "tools/gen/PictureKit.h"

#include <tuple>

namespace orchard_content::pictures {

namespace {

const Color kPillGreen = hex(0x4CC23A);
const Color kPillGrey = hex(0x8A9098);
const Color kPillBlue = hex(0x2F7FD0);

// A pill of w x h with words (or none) in white, fontSize pixels.
Image pill(int w, int h, Color c, const std::string& words, double fontSize = 13) {
    Image img(w, h);
    cairo_t* cr = img.cr();
    panel(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0, lighter(c, 0.3), darker(c, 0.1), darker(c, 0.55),
          2, false);
    if (!words.empty())
        drawTextBox(cr, words,
                    {.cx = w / 2.0,
                     .cy = h / 2.0,
                     .width = w - 14.0,
                     .height = h - 4.0,
                     .fontSize = fontSize,
                     .outline = 2},
                    kWhite, darker(c, 0.6));
    return img;
}

// A tip that pops up over a dialog, in the look of the store's error tip.
Image tip(const std::string& words) {
    Image img(320, 90);
    panel(img.cr(), 6, 6, 308, 78, 24, hex(0xFFD86A), hex(0xF0A020), hex(0x7A4A00), 3);
    drawTextBox(img.cr(), words, {.cx = 160, .cy = 45, .width = 284, .height = 70, .fontSize = 19},
                kWhite, hex(0x7A4A00));
    return img;
}

} // namespace

void registerDesktopPictures(Map& m) {
    // The progress of a star pack: a star, and room for "37/100" beside it.
    m["Earn_StarGoal.png"] = [](const Nums&) {
        Image img = pill(144, 30, kPillBlue, "");
        drawStar(img.cr(), 20, 15, 11, hex(0xFFF080), hex(0xFFA800), hex(0x8A4A00));
        return img;
    };
    m["BonusClip_Board.png"] = [](const Nums&) { return board(440, 420, kWood, ""); };
    m["ShotNotice_Board.png"] = [](const Nums&) { return board(440, 300, kWood, ""); };
    // The clip's progress: a bar that the game scales from 0 to full.
    m["BonusClip_Bar.png"] = [](const Nums&) {
        Image img(300, 22);
        panel(img.cr(), 1, 1, 298, 20, 10, hex(0xFFE060), hex(0xFFA020), hex(0x8A4A00), 2, false);
        return img;
    };
}

void registerDesktopWords(Words& w) {
    w["Earn_FreeToday.png"] = [](const Nums&, const Translate& tr) {
        return pill(144, 30, kPillGreen, tr("Free today!"));
    };
    w["Earn_Tomorrow.png"] = [](const Nums&, const Translate& tr) {
        return pill(144, 30, kPillGrey, tr("Back tomorrow"));
    };
    w["Earn_TakeIt.png"] = [](const Nums&, const Translate& tr) {
        return pill(144, 30, kPillGreen, tr("Take it!"));
    };
    w["Earn_OfferTake.png"] = [](const Nums&, const Translate& tr) {
        return pill(200, 60, kPillGreen, tr("Take it!"), 22);
    };
    w["Earn_OfferLocked.png"] = [](const Nums&, const Translate& tr) {
        return pill(200, 60, kPillGrey, tr("Unlocks at 60 stars"), 20);
    };
    w["Earn_MoreStars.png"] = [](const Nums&, const Translate& tr) {
        return tip(tr("Collect more stars on the map to unlock this!"));
    };
    w["Earn_ComeBack.png"] = [](const Nums&, const Translate& tr) {
        return tip(tr("Today's gift is taken. Come back tomorrow!"));
    };
    w["BonusClip_Title.png"] = [](const Nums&, const Translate& tr) {
        Image img(300, 70);
        drawTitleBox(img.cr(), tr("Bonus clip"),
                     {.cx = 150, .cy = 35, .width = 292, .height = 66, .fontSize = 40},
                     hex(0xFFFDE0), hex(0xFFD040), hex(0x7A3A00));
        return img;
    };
    w["BestScores_Board.png"] = [](const Nums&, const Translate& tr) {
        Image img = board(440, 660, kWood, tr("Best Scores"));
        cairo_t* cr = img.cr();
        const Color ink = kInk, light = hex(0xFFFFFF, 0);
        for (auto [text, cx, width] :
             {std::tuple{"Level", 95.0, 110.0}, std::tuple{"Stars", 215.0, 110.0},
              std::tuple{"Best score", 340.0, 130.0}})
            drawTextBox(cr, tr(text),
                        {.cx = cx, .cy = 108, .width = width, .height = 30, .fontSize = 20}, ink,
                        light);
        // a rule under the headings
        cairo_set_source_rgba(cr, 0.55, 0.35, 0.12, 0.6);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, 50, 128);
        cairo_line_to(cr, 390, 128);
        cairo_stroke(cr);
        return img;
    };
    w["ShotNotice_Saved.png"] = [](const Nums&, const Translate& tr) {
        Image img(380, 60);
        drawTextBox(img.cr(), tr("Screenshot saved in:"),
                    {.cx = 190, .cy = 30, .width = 376, .height = 58, .fontSize = 24}, kInk,
                    hex(0xFFFFFF, 0));
        return img;
    };
    w["ShotNotice_Failed.png"] = [](const Nums&, const Translate& tr) {
        Image img(380, 90);
        drawTextBox(img.cr(), tr("The screenshot could not be saved."),
                    {.cx = 190, .cy = 45, .width = 376, .height = 88, .fontSize = 24}, kInk,
                    hex(0xFFFFFF, 0));
        return img;
    };
}

} // namespace orchard_content::pictures

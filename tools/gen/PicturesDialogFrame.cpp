// Pictures of the frame every dialog shares: the dim backdrop, the invisible tap area and the close
// button.

#include "tools/gen/PictureKit.h"

namespace orchard_content::pictures {

void registerDialogFramePictures(Map& m) {
    m["OG_Win_Black.png"] = [](const Nums&) {
        Image img(480, 800);
        setColor(img.cr(), hex(0x000000));
        cairo_paint(img.cr());
        return img;
    };
    m["Gift_blankArea.png"] = [](const Nums&) {
        Image img(200, 150);
        setColor(img.cr(), hex(0xFFFFFF, 0.004));
        cairo_paint(img.cr());
        return img;
    };
    m["OG_CloseBtn_1.png"] = [](const Nums&) {
        return roundButton(60, kRed, false, [](cairo_t* cr, double cx, double cy, double r) {
            drawCross(cr, cx, cy, r * 0.8, kWhite, r * 0.28);
        });
    };
    m["OG_CloseBtn_2.png"] = [](const Nums&) {
        return roundButton(60, kRed, true, [](cairo_t* cr, double cx, double cy, double r) {
            drawCross(cr, cx, cy, r * 0.8, kWhite, r * 0.28);
        });
    };
}

} // namespace orchard_content::pictures

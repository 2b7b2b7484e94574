// Pictures of the volume indicator the window shows for a moment after a volume key.

#include "tools/gen/PictureKit.h"

namespace orchard_content::pictures {

void registerVolumePictures(Map& m) {
    // Two rows, music (note) over effects (speaker); the bars stand right of the icons.
    m["Volume_Board.png"] = [](const Nums&) {
        Image img(260, 110);
        cairo_t* cr = img.cr();
        panel(cr, 4, 4, 252, 102, 24, hex(0x6A3A1A, 0.92), hex(0x3E200C, 0.92), hex(0xFFD36A), 3);
        drawNote(cr, 34, 33, 30, kWhite);
        drawSpeaker(cr, 34, 78, 32, kWhite);
        return img;
    };
    // A level bar: lit in the gold of the game's stars, unlit as a dim slot.
    m["Volume_Bar_%d.png"] = [](const Nums& n) {
        Image img(14, 34);
        cairo_t* cr = img.cr();
        if (num(n, 0) == 1)
            panel(cr, 1, 1, 12, 32, 4, hex(0xFFF0A0), kGold, darker(kGold, 0.5), 1.5, false);
        else
            panel(cr, 1, 1, 12, 32, 4, hex(0xFFFFFF, 0.22), hex(0xFFFFFF, 0.12),
                  hex(0x000000, 0.35), 1.5, false);
        return img;
    };
}

} // namespace orchard_content::pictures

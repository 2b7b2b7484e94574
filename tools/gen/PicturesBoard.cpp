// Pictures of the board: cell items, obstacles, creatures, the chain line and effects.

#include "tools/gen/PictureKit.h"

namespace orchard_content::pictures {

void registerBoardPictures(Map& m) {
    m["Fruit%d.png"] = [](const Nums& n) { return fruitPic(num(n, 0)); };
    m["Bomb%d.png"] = [](const Nums& n) { return bombPic(num(n, 0)); };
    m["Bee_%d.png"] = [](const Nums& n) { return beePic(num(n, 0)); };
    m["Bomb_Num_%d.png"] = [](const Nums& n) {
        return numberPic(std::to_string(num(n, 0)), 36, 26, num(n, 0) <= 3 ? hex(0xFFE040) : kWhite,
                         hex(0xA01010));
    };
    m["Bomb_Num_RedCircle.png"] = [](const Nums&) {
        return glowRing(44, hex(0xFF2020, 0.9), 0, 1);
    };
    m["Light%d.png"] = [](const Nums& n) {
        return rimGlow(70, lighter(fruitColor(num(n, 0)), 0.3));
    };
    m["Red_HLight%d.png"] = [](const Nums& n) {
        return rimGlow(74, mix(fruitColor(num(n, 0)), hex(0xFF1010), 0.7));
    };
    m["HLight%d.png"] = [](const Nums& n) {
        Image img = glowRing(64, lighter(fruitColor(num(n, 0)), 0.5), 0.6, 1);
        for (int i = 0; i < 4; ++i) {
            double a = i * kPi / 2 + kPi / 4;
            starPath(img.cr(), 32 + 24 * std::cos(a), 32 + 24 * std::sin(a), 6, 2, 4);
            setColor(img.cr(), kWhite);
            cairo_fill(img.cr());
        }
        return img;
    };
    m["HLight_Bomb.png"] = [](const Nums&) { return rimGlow(70, hex(0xFFB030)); };
    m["Red_HLight_Bomb.png"] = [](const Nums&) { return rimGlow(74, hex(0xFF2A10)); };
    m["Bee_Light_Small.png"] = [](const Nums&) { return rimGlow(70, hex(0xFFE040)); };
    m["Bee_Light_Red.png"] = [](const Nums&) { return rimGlow(74, hex(0xFF5A20)); };
    m["Select_Light.png"] = [](const Nums&) {
        Image img(80, 80);
        radialGlow(img.cr(), 40, 40, 40, hex(0xFFFFE0, 0.95));
        return img;
    };
    m["Red_Circle.png"] = [](const Nums&) {
        Image img(160, 160);
        cairo_t* cr = img.cr();
        radialGlow(cr, 80, 80, 80, hex(0xFF2020, 0.45));
        cairo_arc(cr, 80, 80, 72, 0, 2 * kPi);
        setColor(cr, hex(0xFF4030, 0.9));
        cairo_set_line_width(cr, 5);
        double dash[] = {14, 8};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_stroke(cr);
        return img;
    };
    m["Red_Rotate.png"] = [](const Nums&) {
        Image img(90, 90);
        cairo_t* cr = img.cr();
        for (int i = 0; i < 4; ++i) {
            cairo_save(cr);
            cairo_translate(cr, 45, 45);
            cairo_rotate(cr, i * kPi / 2);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, 10, -20, 30, -30, 42, -10);
            cairo_curve_to(cr, 30, -14, 16, -8, 0, 0);
            setColor(cr, hex(0xFF3A2A, 0.9));
            cairo_fill(cr);
            cairo_restore(cr);
        }
        radialGlow(cr, 45, 45, 16, hex(0xFFE0A0));
        return img;
    };
    for (int i = 1; i <= 4; ++i) {
        m["OG_Line_" + std::to_string(i) + ".png"] = [i](const Nums&) {
            return lineSegment(i, false);
        };
        m["OG_Red_Line_" + std::to_string(i) + ".png"] = [i](const Nums&) {
            return lineSegment(i, true);
        };
    }
    m["OG_GameEffect_Horizontal.png"] = [](const Nums&) { return lineMarkPic(false); };
    m["OG_GameEffect_Vertical.png"] = [](const Nums&) { return lineMarkPic(true); };
    m["OG_GameEffect_LightCircle.png"] = [](const Nums&) {
        Image img(76, 76);
        sunRays(img.cr(), 38, 38, 38, 10, hex(0xFFF0A0, 0.9));
        return img;
    };
    m["OG_GameEffect_LightCircle1.png"] = [](const Nums&) {
        Image img(52, 52);
        sunRays(img.cr(), 26, 26, 26, 6, hex(0xFFFFFF, 0.8));
        radialGlow(img.cr(), 26, 26, 14, hex(0xFFFFE0, 0.7));
        return img;
    };
    m["Ring1.png"] = [](const Nums&) {
        Image img = glowRing(80, hex(0xFFF6C0), 0.7, 1);
        cairo_arc(img.cr(), 40, 40, 33, 0, 2 * kPi);
        setColor(img.cr(), hex(0xFFFFFF, 0.9));
        cairo_set_line_width(img.cr(), 3);
        cairo_stroke(img.cr());
        return img;
    };
    m["Game_Fairy.png"] = [](const Nums&) {
        Image img(50, 50);
        cairo_t* cr = img.cr();
        drawFairy(cr);
        starPath(cr, 38, 10, 6, 2.5, 5);
        setColor(cr, hex(0xFFE040));
        cairo_fill(cr);
        return img;
    };
    m["Game_ScoreAdd-%d.png"] = [](const Nums& n) {
        return numberPic(std::to_string(num(n, 0)), 48, 28, hex(0xFFF2A0), hex(0xB05A00));
    };
    m["4.png"] = [](const Nums&) {
        Image img(80, 80);
        cairo_t* cr = img.cr();
        starPath(cr, 40, 40, 38, 18, 10);
        setColor(cr, hex(0xFF7A20, 0.9));
        cairo_fill(cr);
        starPath(cr, 40, 40, 26, 12, 8, 0.3);
        setColor(cr, hex(0xFFE040));
        cairo_fill(cr);
        radialGlow(cr, 40, 40, 16, hex(0xFFFFFF));
        return img;
    };
    m["BombFrame1.png"] = [](const Nums&) {
        Image img(32, 32);
        radialGlow(img.cr(), 16, 16, 16, hex(0xFFE060));
        starPath(img.cr(), 16, 16, 10, 4, 4);
        setColor(img.cr(), kWhite);
        cairo_fill(img.cr());
        return img;
    };
    m["InvisibleGrid.png"] = [](const Nums&) {
        Image img(58, 58);
        roundRectPath(img.cr(), 3, 3, 52, 52, 10);
        setColor(img.cr(), hex(0xFFC040, 0.35));
        cairo_fill(img.cr());
        return img;
    };
    m["OG_DarkCube.png"] = [](const Nums&) {
        Image img(58, 58);
        roundRectPath(img.cr(), 1, 1, 56, 56, 6);
        setColor(img.cr(), hex(0x000020, 0.45));
        cairo_fill(img.cr());
        return img;
    };
    m["Game_Circle.png"] = [](const Nums&) {
        Image img(64, 64);
        radialGlow(img.cr(), 32, 32, 32, hex(0xFFFFFF));
        return img;
    };
    m["FireKnife.png"] = [](const Nums&) {
        Image img(120, 120);
        cairo_t* cr = img.cr();
        radialGlow(cr, 60, 60, 60, hex(0xFF8020, 0.6));
        starPath(cr, 60, 60, 54, 36, 12);
        setColor(cr, hex(0xFFB030));
        cairo_fill_preserve(cr);
        setColor(cr, hex(0xB03A00));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_arc(cr, 60, 60, 30, 0, 2 * kPi);
        setColor(cr, hex(0xD8DCE4));
        cairo_fill_preserve(cr);
        setColor(cr, hex(0x707480));
        cairo_stroke(cr);
        cairo_arc(cr, 60, 60, 8, 0, 2 * kPi);
        setColor(cr, hex(0x505460));
        cairo_fill(cr);
        return img;
    };
    m["FlyEnergy2.png"] = [](const Nums&) {
        Image img(32, 64);
        cairo_t* cr = img.cr();
        radialGlow(cr, 16, 56, 14, hex(0xFF8020));
        cairo_move_to(cr, 16, 2);
        cairo_curve_to(cr, 28, 14, 26, 40, 24, 48);
        cairo_line_to(cr, 8, 48);
        cairo_curve_to(cr, 6, 40, 4, 14, 16, 2);
        setColor(cr, hex(0xF0F2F8));
        cairo_fill_preserve(cr);
        setColor(cr, hex(0x5060A0));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_arc(cr, 16, 22, 5, 0, 2 * kPi);
        setColor(cr, hex(0x3A8BF0));
        cairo_fill(cr);
        return img;
    };
    m["Explosion_%d.png"] = [](const Nums& n) {
        return framesOf(100, num(n, 0), 13, hex(0xFFE040), hex(0xB02000), false);
    };
    m["Birth_%d.png"] = [](const Nums& n) {
        return framesOf(80, num(n, 0), 13, hex(0xFFFFFF), hex(0xFFD040), true);
    };
    m["Star_Hit_%d.png"] = [](const Nums& n) {
        return framesOf(110, num(n, 0), 13, hex(0xFFF8C0), hex(0xFFA020), true);
    };
    m["Lock.png"] = [](const Nums&) {
        Image img(58, 58);
        cairo_t* cr = img.cr();
        cairo_set_line_width(cr, 4);
        for (int k = 0; k < 2; ++k) {
            for (int i = 0; i < 6; ++i) {
                double t = i / 5.0;
                double x = 6 + t * 46, y = k ? 52 - t * 46 : 6 + t * 46;
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_rotate(cr, k ? -kPi / 4 : kPi / 4);
                cairo_scale(cr, 5, 3);
                cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
                cairo_restore(cr);
                setColor(cr, hex(0x9AA0B0));
                cairo_set_line_width(cr, 2.5);
                cairo_stroke(cr);
            }
        }
        drawLock(cr, 29, 33, 30);
        return img;
    };
    m["WaiPiece.png"] = [](const Nums&) {
        Image img(58, 58);
        cairo_t* cr = img.cr();
        // A loose cane weave: wide gaps, so the fruit under it can still be told and chained.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        roundRectPath(cr, 3, 3, 52, 52, 10);
        cairo_clip(cr);
        for (int i = -1; i <= 1; ++i) {
            double d = i * 22;
            cairo_move_to(cr, 4 + d, 4);
            cairo_line_to(cr, 54 + d, 54);
            cairo_move_to(cr, 54 + d, 4);
            cairo_line_to(cr, 4 + d, 54);
        }
        setColor(cr, hex(0x6A3A10));
        cairo_set_line_width(cr, 6.5);
        cairo_stroke_preserve(cr);
        setColor(cr, hex(0xF0C060));
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
        cairo_reset_clip(cr);
        roundRectPath(cr, 3, 3, 52, 52, 10);
        setColor(cr, hex(0x6A3A10));
        cairo_set_line_width(cr, 4.5);
        cairo_stroke_preserve(cr);
        setColor(cr, hex(0xF0C060));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        return img;
    };
    for (int l = 1; l <= 3; ++l) {
        m["obstacleDrop" + std::to_string(l) + ".png"] = [l](const Nums&) {
            return blockPic(false, l);
        };
        m["obstale" + std::to_string(l) + ".png"] = [l](const Nums&) { return blockPic(true, l); };
    }
    m["ice_cube.png"] = [](const Nums&) { return icePic(false); };
    m["ice_cube_double.png"] = [](const Nums&) { return icePic(true); };
    m["Ground24.png"] = [](const Nums&) {
        Image img(58, 58);
        cairo_t* cr = img.cr();
        panel(cr, 1, 1, 56, 56, 6, hex(0xA8743E), hex(0x7A4E24), hex(0x4A2A10), 2, false);
        for (int i = 0; i < 9; ++i) {
            cairo_arc(cr, 8 + (i * 23) % 44, 10 + (i * 17) % 40, 2.5, 0, 2 * kPi);
            setColor(cr, hex(0x5A3A1A));
            cairo_fill(cr);
        }
        // The buried monster's horns poke out at the corners the fruit above leaves free, so a
        // ground cell under ice is told apart from plain ice.
        for (int side = -1; side <= 1; side += 2) {
            double x = 29 + side * 19;
            cairo_move_to(cr, x - 8, 22);
            cairo_line_to(cr, x + side * 5, 3);
            cairo_line_to(cr, x + 8, 22);
            cairo_close_path(cr);
            setColor(cr, hex(0x1A6AE0));
            cairo_fill_preserve(cr);
            setColor(cr, hex(0x06245A));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
        return img;
    };
    m["Game_Portal.png"] = [](const Nums&) {
        Image img(56, 28);
        cairo_t* cr = img.cr();
        cairo_save(cr);
        cairo_translate(cr, 28, 14);
        cairo_scale(cr, 26, 11);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_pattern_t* g = cairo_pattern_create_radial(28, 14, 2, 28, 14, 26);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.2, 0.05, 0.4);
        cairo_pattern_add_color_stop_rgb(g, 0.7, 0.6, 0.3, 1.0);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.9, 0.8, 1.0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_move_to(cr, 20, 8);
        cairo_line_to(cr, 36, 8);
        cairo_line_to(cr, 28, 20);
        cairo_close_path(cr);
        setColor(cr, hex(0xFFFFFF));
        cairo_fill(cr);
        return img;
    };
    m["og_cube1.png"] = [](const Nums&) { return tile(false); };
    m["og_cube2.png"] = [](const Nums&) { return tile(true); };
    for (int s = 1; s <= 4; ++s)
        m["og_cube_line" + std::to_string(s) + ".png"] = [s](const Nums&) { return edgePiece(s); };
    m["og_cube_shadow.png"] = [](const Nums&) {
        Image img(58, 58);
        roundRectPath(img.cr(), 0, 0, 58, 58, 4);
        setColor(img.cr(), hex(0x000018, 0.3));
        cairo_fill(img.cr());
        return img;
    };
    m["Diffuse.png"] = [](const Nums&) {
        Image img(56, 56);
        drawMonster(img.cr(), 28, 28, 45, hex(0xFFB020), false);
        return img;
    };
    m["Game_Key_Gold.png"] = [](const Nums&) {
        Image img(56, 56);
        radialGlow(img.cr(), 28, 28, 28, hex(0xFFF0A0, 0.6));
        drawKey(img.cr(), 28, 28, 52);
        return img;
    };
    m["Target_Stick.png"] = [](const Nums&) {
        Image img(56, 56);
        drawMonster(img.cr(), 28, 28, 45, hex(0x3A8BF0), true);
        return img;
    };
    // The meter sits on the energy board of the status panel: a gold frame around it and a
    // translucent honey fill that rises from the bottom as energy is collected.
    m["EnergyCircle0.png"] = [](const Nums&) {
        Image img(126, 54);
        roundRectPath(img.cr(), 2, 2, 122, 50, 24);
        setColor(img.cr(), hex(0xFFD040));
        cairo_set_line_width(img.cr(), 3);
        cairo_stroke(img.cr());
        return img;
    };
    m["EnergyCircle.png"] = [](const Nums&) {
        Image img(116, 46);
        cairo_t* cr = img.cr();
        roundRectPath(cr, 0, 0, 116, 46, 22);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 46);
        cairo_pattern_add_color_stop_rgba(g, 0, 1.0, 0.95, 0.4, 0.55);
        cairo_pattern_add_color_stop_rgba(g, 1, 1.0, 0.6, 0.0, 0.55);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        return img;
    };
}

} // namespace orchard_content::pictures

#include "tools/gen/Content.h"

#include "record/LanguageTable.h"
#include "tools/gen/DrawnWords.h"
#include "tools/gen/Pictures.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace orchard_content {

namespace {
constexpr double kPi = 3.14159265358979323846;

// State of a bone at t seconds from the start of its animation. Scale is a factor with 1 as full
// size, rot is in degrees and op runs from 0 to 255. The order of the fields matters, because
// defineSet also fills a Key by position when the two scales differ.
struct Key {
    double t, x = 0, y = 0, sx = 1, sy = 1, rot = 0, op = 255;
};
// One picture and its movement. frame is a name returned by the frame lambda in defineSet, and
// several bones may share it. z is written out with the bone, so the order of the bones in the
// list need not follow it.
struct Bone {
    std::string frame;
    int z = 0;
    std::vector<Key> keys;
};
// Within a set the animations are numbered from 0 in the order they are added, and index is
// written out as it stands.
struct Anim {
    int index;
    double durationSec;
    bool loop;
    std::vector<Bone> bones;
};
// The pictures are held by value in a vector that can move them as it grows, so take their
// addresses only once the set is complete, as writeArmatureSet does.
struct SetDef {
    std::vector<std::pair<std::string, Image>> frames;
    std::vector<Anim> anims;
};

// Shorthand for a key with the same scale on both axes. Mind the order: the fifth argument is
// rotation and the sixth opacity, so a fade without a turn needs an explicit 0 first, as in K(dur,
// x, y, 1.05, 0, 0).
Key K(double t, double x, double y, double s, double rot = 0, double op = 255) {
    return Key{t, x, y, s, s, rot, op};
}

// One-shot pop: grows past full size, settles, then fades.
Bone pop(const std::string& f, double dur, double x = 0, double y = 0, int z = 0) {
    // The times are fractions of dur: with 1.2 s the keys fall at 0, 0.24, 0.42, 0.9 and 1.2.
    // Opacity starts and ends at 0, so the picture neither appears nor vanishes abruptly, and y
    // drifts by 20 over the second half.
    return {f,
            z,
            {K(0, x, y, 0.2, 0, 0), K(dur * 0.2, x, y, 1.2), K(dur * 0.35, x, y, 1.0),
             K(dur * 0.75, x, y + 10, 1.0), K(dur, x, y + 20, 1.05, 0, 0)}};
}
// Scales from s0 to s1 and back. The first and last keys are equal, so a loop of length dur
// repeats without a jump. Swapping s0 and s1 gives the same beat in opposite phase.
Bone pulse(const std::string& f, double dur, double s0, double s1, int z = 0, double x = 0,
           double y = 0) {
    return {f, z, {K(0, x, y, s0), K(dur / 2, x, y, s1), K(dur, x, y, s0)}};
}
// Turns by deg at constant scale and opacity. In a loop of the same length, 360 brings the picture
// back to where it began.
Bone spin(const std::string& f, double dur, double deg, double s = 1, int z = 0, double op = 255) {
    return {f, z, {K(0, 0, 0, s, 0, op), K(dur, 0, 0, s, deg, op)}};
}
// Grows while fading out. Half of the growth is done in the first 40% of the time, so it starts
// fast and slows: expand(glow, 0.8, 0.3, 1.4) reaches scale 0.85 at 0.32 s with opacity 230, then
// 1.4 at 0.8 s with opacity 0.
Bone expand(const std::string& f, double dur, double s0, double s1, int z = 0) {
    return {f,
            z,
            {K(0, 0, 0, s0, 0, 255), K(dur * 0.4, 0, 0, (s0 + s1) / 2, 0, 230),
             K(dur, 0, 0, s1, 0, 0)}};
}
// Throws a piece along a bent path. The middle key adds 15 to y and the last takes 20 away, so dx
// -40, dy 30 passes through (-24, 33) and ends at (-40, 10). The piece shrinks to 0.7 and is still
// opaque at half time, fading only in the second half.
Bone fly(const std::string& f, double dur, double dx, double dy, double rot, int z = 0) {
    return {f,
            z,
            {K(0, 0, 0, 1, 0, 255), K(dur * 0.5, dx * 0.6, dy * 0.6 + 15, 0.9, rot * 0.5, 255),
             K(dur, dx, dy - 20, 0.7, rot, 0)}};
}
// Moves y from 0 to amp and back while x stays put, with equal end keys so that it can loop.
Bone bob(const std::string& f, double dur, double amp, int z = 0, double x = 0) {
    return {f, z, {K(0, x, 0, 1), K(dur / 2, x, amp, 1), K(dur, x, 0, 1)}};
}

// Makes a picture and runs draw on it before returning, which is why the callers may capture their
// own parameters by reference.
Image img(int w, int h, const std::function<void(cairo_t*)>& draw) {
    Image i(w, h);
    draw(i.cr());
    return i;
}

Image glowFrame(int size, Color c) {
    return img(size, size,
               [&](cairo_t* cr) { radialGlow(cr, size / 2.0, size / 2.0, size / 2.0, c); });
}
// The stroke spreads half its width to each side of the arc, so the radius is pulled in by a full
// width to keep it inside the picture. For size 120 and width 8 the radius is 52 and the ring
// covers 48 to 56 of the 60 available.
Image ringFrame(int size, Color c, double width) {
    return img(size, size, [&](cairo_t* cr) {
        cairo_arc(cr, size / 2.0, size / 2.0, size / 2.0 - width, 0, 2 * kPi);
        setColor(cr, c);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    });
}
// Lays a soft glow under a lighter star. The glow takes its red, green and blue from c but
// replaces the alpha with 0.6, so an alpha given in c does not reach it.
Image sparkFrame(int size, Color c) {
    return img(size, size, [&](cairo_t* cr) {
        radialGlow(cr, size / 2.0, size / 2.0, size / 2.0, Color{c.r, c.g, c.b, 0.6});
        starPath(cr, size / 2.0, size / 2.0, size * 0.48, size * 0.12, 4);
        setColor(cr, lighter(c, 0.5));
        cairo_fill(cr);
    });
}
// Centres the text in the frame and derives the title's other measures from it: a 340 by 100 frame
// passes 60 and 330.
Image wordFrame(const std::string& text, int w, int h, Color top, Color bottom, Color outline) {
    return img(w, h, [&](cairo_t* cr) {
        drawTitle(cr, text, w / 2.0, h / 2.0, h * 0.6, w - 10, top, bottom, outline);
    });
}
// Draws a tilted square with a darker edge. The corners scale with size, for example (2.6, 7.8)
// and (18.2, 2.6) for size 26, but the edge stays 1.5 wide.
Image chipFrame(int size, Color c) {
    return img(size, size, [&](cairo_t* cr) {
        cairo_move_to(cr, size * 0.1, size * 0.3);
        cairo_line_to(cr, size * 0.7, size * 0.1);
        cairo_line_to(cr, size * 0.9, size * 0.7);
        cairo_line_to(cr, size * 0.3, size * 0.9);
        cairo_close_path(cr);
        setColor(cr, c);
        // Filling with preserve keeps the path for the stroke below; a plain fill would clear it
        // and leave the chip without an edge.
        cairo_fill_preserve(cr);
        setColor(cr, darker(c, 0.5));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    });
}

// Four pieces flying apart from the centre.
std::vector<Bone> shatter(const std::string& f, double dur) {
    // The pieces share one picture and differ in direction and turn, with some rotating each way
    // so that they do not look like copies.
    return {fly(f, dur, -40, 30, -200), fly(f, dur, 40, 34, 220), fly(f, dur, -30, -30, 160),
            fly(f, dur, 34, -26, -180)};
}

SetDef defineSet(const std::string& n, const Translate& tr) {
    SetDef d;
    auto frame = [&](const std::string& part, Image i) {
        std::string name = n + "_" + part + ".png";
        d.frames.emplace_back(name, std::move(i));
        return name;
    };
    if (n == "GiftAnimation") {
        auto glow = frame("glow", glowFrame(200, hex(0xFFF080, 0.8)));
        auto box =
            frame("box", img(140, 140, [](cairo_t* cr) { drawGiftBox(cr, 70, 76, 130, false); }));
        d.anims.push_back({0,
                           1.6,
                           true,
                           {pulse(glow, 1.6, 0.9, 1.15, 0),
                            {box,
                             1,
                             {K(0, 0, 0, 1, 0), K(0.2, 0, 6, 1.05, -6), K(0.4, 0, 0, 1, 6),
                              K(0.6, 0, 4, 1.02, -3), K(0.8, 0, 0, 1, 0), K(1.6, 0, 0, 1, 0)}}}});
    } else if (n == "PrizeFX") {
        auto rays = frame("rays", img(200, 200, [](cairo_t* cr) {
                              sunRays(cr, 100, 100, 100, 10, hex(0xFFF6B0, 0.9));
                          }));
        auto spark = frame("spark", sparkFrame(40, hex(0xFFE060)));
        Bone s1 = pulse(spark, 1.2, 0.4, 1.0, 2, 60, 50),
             s2 = pulse(spark, 1.2, 1.0, 0.4, 2, -55, -40);
        d.anims.push_back({0, 4.0, true, {spin(rays, 4.0, 360, 1, 0, 200), s1, s2}});
    } else if (n == "TargetEffect") {
        auto ring = frame("ring", ringFrame(120, hex(0xFFFFFF), 8));
        auto glow = frame("glow", glowFrame(120, hex(0xFFF080)));
        auto spark = frame("spark", sparkFrame(48, hex(0xFFE060)));
        const unsigned tints[] = {0xFFE060, 0xFFFFFF, 0x9AE0FF, 0x60A0FF};
        for (int i = 0; i < 4; ++i) {
            auto tint = frame("tint" + std::to_string(i), glowFrame(100, hex(tints[i])));
            d.anims.push_back(
                {i,
                 0.8,
                 false,
                 {expand(glow, 0.8, 0.3, 1.4, 0),
                  expand(tint, 0.8, 0.4, 1.6, 1),
                  expand(ring, 0.8, 0.2, 1.8, 2),
                  {spark,
                   3,
                   {K(0, 0, 0, 0.5, 0), K(0.4, 0, 0, 1.3, 90), K(0.8, 0, 0, 0.2, 180, 0)}}}});
        }
    } else if (n == "anim1") {
        auto ring = frame("ring", img(220, 220, [](cairo_t* cr) {
                              const unsigned c[] = {0xFF4040, 0xFF9A1F, 0xFFE03A,
                                                    0x58D040, 0x3A8BF0, 0x9B4DDB};
                              for (int i = 0; i < 6; ++i) {
                                  cairo_arc(cr, 110, 110, 100 - i * 8, 0, 2 * kPi);
                                  setColor(cr, hex(c[i], 0.85));
                                  cairo_set_line_width(cr, 7);
                                  cairo_stroke(cr);
                              }
                          }));
        auto glow = frame("glow", glowFrame(200, hex(0xFFFFFF, 0.9)));
        d.anims.push_back(
            {0,
             0.9,
             false,
             {expand(glow, 0.9, 0.2, 1.2, 0),
              {ring, 1, {K(0, 0, 0, 0.2, 0), K(0.5, 0, 0, 1.0, 90), K(0.9, 0, 0, 1.3, 180, 0)}}}});
    } else if (n == "BurstWaveAnimation") {
        auto wave = frame("wave", img(160, 60, [](cairo_t* cr) {
                              cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 160, 0);
                              cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
                              cairo_pattern_add_color_stop_rgba(g, 0.8, 1, 0.9, 0.5, 0.9);
                              cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 1);
                              roundRectPath(cr, 0, 14, 160, 32, 16);
                              cairo_set_source(cr, g);
                              cairo_fill(cr);
                              cairo_pattern_destroy(g);
                          }));
        d.anims.push_back(
            {0,
             0.7,
             false,
             {{wave, 0, {K(0, 0, 0, 0.6), K(0.2, 0, 0, 1.0), K(0.7, 0, 0, 1.0, 0, 120)}}}});
    } else if (n == "CaneSpieceAnimation" || n == "WoodenSpieceAnimation") {
        auto chip = frame("chip", chipFrame(26, n[0] == 'C' ? hex(0xE8B860) : hex(0xB8783A)));
        d.anims.push_back({0, 0.6, false, shatter(chip, 0.6)});
    } else if (n == "dh_ziti") {
        const char* words[] = {"Great!", "Cool!", "Awesome!"};
        auto rays = frame("rays", img(300, 300, [](cairo_t* cr) {
                              sunRays(cr, 150, 150, 150, 12, hex(0xFFF6B0, 0.7));
                          }));
        for (int i = 0; i < 3; ++i) {
            auto w = frame("word" + std::to_string(i),
                           wordFrame(tr(words[i]), 340, 100, hex(0xFFF8A0),
                                     i == 2 ? hex(0xFF5AA0) : hex(0xFF9A00), hex(0x6A1A00)));
            d.anims.push_back(
                {i,
                 1.2,
                 false,
                 {{rays,
                   0,
                   {K(0, 0, 0, 0.3, 0, 0), K(0.2, 0, 0, 1.0, 20, 200), K(1.2, 0, 0, 1.1, 60, 0)}},
                  pop(w, 1.2, 0, 0, 1)}});
        }
    } else if (n == "BasicBlast") {
        auto ring = frame("ring", ringFrame(90, hex(0xFFFFFF, 0.9), 6));
        auto spark = frame("spark", sparkFrame(30, hex(0xFFF0A0)));
        std::vector<Bone> bones{expand(ring, 0.4, 0.3, 1.2, 0)};
        for (int i = 0; i < 6; ++i) {
            double a = i * kPi / 3;
            bones.push_back(
                {spark,
                 1,
                 {K(0, 0, 0, 0.8), K(0.4, 40 * std::cos(a), 40 * std::sin(a), 0.3, 90, 0)}});
        }
        d.anims.push_back({0, 0.4, false, bones});
    } else if (n == "BlueMonsterAnimation" || n == "RedMonsterAnimation") {
        bool blue = n[0] == 'B';
        auto body =
            frame("body", img(70, 70, [blue](cairo_t* cr) {
                      drawMonster(cr, 35, 35, 50, blue ? hex(0x3A8BF0) : hex(0xE8463C), true);
                  }));
        auto glow = frame("glow", glowFrame(90, blue ? hex(0x9AD0FF, 0.7) : hex(0xFFB0A0, 0.7)));
        if (blue) {
            d.anims.push_back({0,
                               1.0,
                               false,
                               {expand(glow, 1.0, 0.5, 1.4, 0),
                                {body,
                                 1,
                                 {K(0, 0, -20, 0.5), K(0.3, 0, 10, 1.15), K(0.5, 0, 0, 1.0),
                                  K(1.0, 0, 0, 1.0)}}}});
        } else {
            d.anims.push_back({0,
                               1.2,
                               true,
                               {pulse(glow, 1.2, 0.9, 1.1, 0),
                                {body,
                                 1,
                                 {K(0, 0, 0, 1), K(0.3, 0, 3, 1.04, -5), K(0.6, 0, 0, 1),
                                  K(0.9, 0, 3, 1.04, 5), K(1.2, 0, 0, 1)}}}});
            d.anims.push_back(
                {1, 0.6, true, {pulse(glow, 0.6, 1.1, 1.4, 0), spin(body, 0.6, 360, 1, 1)}});
        }
    } else if (n == "FairyAnimation") {
        auto fairy = frame("fairy", img(50, 50, [](cairo_t* cr) { drawFairy(cr); }));
        auto trail = frame("trail", sparkFrame(24, hex(0xFFF080)));
        d.anims.push_back(
            {0, 0.6, true, {bob(fairy, 0.6, 6, 1), pulse(trail, 0.6, 0.5, 1.0, 0, -10, -12)}});
    } else if (n == "BeeEnergy") {
        // rests at the right end of the energy meter, clear of the counter
        auto bee = frame("bee", img(60, 60, [](cairo_t* cr) { drawBee(cr, 30, 32, 52); }));
        auto glow = frame("glow", glowFrame(80, hex(0xFFE060, 0.8)));
        const double bx = 52, s = 0.6;
        d.anims.push_back(
            {0, 1.2, true, {{bee, 1, {K(0, bx, 0, s), K(0.6, bx, 4, s), K(1.2, bx, 0, s)}}}});
        d.anims.push_back(
            {1,
             0.6,
             false,
             {{glow, 0, {K(0, 0, 0, 0.6), K(0.3, 0, 0, 1.4, 0, 200), K(0.6, 0, 0, 1.8, 0, 0)}},
              {bee, 1, {K(0, bx, 0, s), K(0.3, bx, 8, s * 1.3), K(0.6, bx, 0, s)}}}});
        d.anims.push_back(
            {2,
             0.5,
             false,
             {{glow, 0, {K(0, bx, 0, 0.3), K(0.2, bx, 0, 0.9, 0, 220), K(0.5, bx, 0, 1.2, 0, 0)}},
              {bee, 1, {K(0, bx, 0, s, 0), K(0.15, bx, 10, s * 1.4, -15), K(0.5, bx, 0, s, 0)}}}});
    } else if (n == "BeeBlast") {
        auto glow = frame("glow", glowFrame(120, hex(0xFFD040)));
        auto ring = frame("ring", ringFrame(120, hex(0xFFFFFF), 8));
        auto chip = frame("chip", chipFrame(24, hex(0xFFC81E)));
        d.anims.push_back(
            {0, 0.5, false, {expand(glow, 0.5, 0.3, 1.2, 0), expand(ring, 0.5, 0.2, 1.4, 1)}});
        std::vector<Bone> b{expand(glow, 0.6, 0.4, 1.6, 0), expand(ring, 0.6, 0.3, 1.8, 1)};
        for (auto& s : shatter(chip, 0.6))
            b.push_back(s);
        d.anims.push_back({1, 0.6, false, b});
    } else if (n == "BeeAnimation") {
        auto bee = frame("bee", img(60, 60, [](cairo_t* cr) { drawBee(cr, 30, 30, 52); }));
        for (int k = 1; k <= 6; ++k) {
            auto fr = frame("fruit" + std::to_string(k),
                            img(36, 36, [k](cairo_t* cr) { drawFruit(cr, k, 18, 18, 34); }));
            d.anims.push_back(
                {k - 1,
                 0.5,
                 true,
                 {bob(fr, 0.5, 4, 0, 0),
                  {bee, 1, {K(0, 0, 18, 1, -5), K(0.25, 0, 24, 1, 5), K(0.5, 0, 18, 1, -5)}}}});
        }
    } else if (n == "CoinGetAni") {
        auto coin = frame("coin", img(100, 100, [](cairo_t* cr) { drawCoin(cr, 50, 50, 46); }));
        d.anims.push_back({0,
                           0.6,
                           true,
                           {{coin,
                             0,
                             {Key{0, 0, 0, 1, 1, 0, 255}, Key{0.15, 0, 0, 0.2, 1, 0, 255},
                              Key{0.3, 0, 0, -1, 1, 0, 255}, Key{0.45, 0, 0, 0.2, 1, 0, 255},
                              Key{0.6, 0, 0, 1, 1, 0, 255}}}}});
    } else if (n == "SuperDealAni") {
        auto rays = frame("rays", img(260, 260, [](cairo_t* cr) {
                              sunRays(cr, 130, 130, 130, 12, hex(0xFFF080, 0.8));
                          }));
        auto gift =
            frame("gift", img(180, 180, [](cairo_t* cr) { drawGiftBox(cr, 90, 96, 170, true); }));
        auto coin = frame("coin", img(50, 50, [](cairo_t* cr) { drawCoin(cr, 25, 25, 22); }));
        d.anims.push_back({0,
                           2.0,
                           true,
                           {spin(rays, 6.0, 120, 1, 0, 220), pulse(gift, 2.0, 1.0, 1.06, 1),
                            bob(coin, 1.0, 10, 2, -80), bob(coin, 1.4, 12, 2, 80)}});
    } else if (n == "ContinueAni") {
        // tiers 1..5: 5 moves; 5 moves and a line fruit; 8 moves, a line fruit and 2 lollipops;
        // 8 moves, a line fruit and 2 rainbow bombs (tier 5 as tier 4)
        auto glow = frame("glow", glowFrame(220, hex(0xFFF080, 0.7)));
        for (int i = 0; i < 5; ++i) {
            auto w = frame("tier" + std::to_string(i + 1), img(300, 110, [i, &tr](cairo_t* cr) {
                               drawTitle(cr, tr(i < 2 ? "+5 Moves" : "+8 Moves"), 150, 38, 44, 290,
                                         hex(0xFFFFFF), hex(0xA8F0FF), hex(0x0A4A80));
                               double fx = i == 1 ? 150 : 90;
                               if (i >= 1) {
                                   cairo_rectangle(cr, fx - 3, 64, 6, 44);
                                   setColor(cr, hex(0xFFFFFF, 0.9));
                                   cairo_fill(cr);
                                   drawFruit(cr, 5, fx, 86, 38);
                               }
                               if (i == 2) drawLollipop(cr, 180, 86, 44);
                               if (i >= 3) drawRainbowBomb(cr, 180, 86, 44);
                               if (i >= 2)
                                   drawText(cr, "x2", 228, 88, 24, hex(0xFFE040), hex(0x5A2A0A), 3);
                           }));
            d.anims.push_back(
                {i, 1.6, true, {pulse(glow, 1.6, 0.9, 1.1, 0), pulse(w, 1.6, 1.0, 1.06, 1)}});
        }
    } else if (n == "LockAnimation") {
        auto lock = frame("lock", img(50, 50, [](cairo_t* cr) { drawLock(cr, 25, 27, 44); }));
        auto chip = frame("chain", chipFrame(22, hex(0xC8CCD8)));
        std::vector<Bone> b{
            {lock, 1, {K(0, 0, 0, 1), K(0.15, 0, 4, 1.2, -10), K(0.5, 0, -30, 0.8, 30, 0)}}};
        for (auto& s : shatter(chip, 0.5))
            b.push_back(s);
        d.anims.push_back({0, 0.5, false, b});
    } else if (n == "HoneyMonster") {
        auto body = frame("body", img(62, 62, [](cairo_t* cr) {
                              drawMonster(cr, 31, 31, 56, hex(0xFFB020), false);
                          }));
        auto drop = frame("drop", chipFrame(22, hex(0xFFC040)));
        d.anims.push_back({0, 1.0, true, {pulse(body, 1.0, 1.0, 1.05, 1)}});
        d.anims.push_back({1,
                           1.4,
                           true,
                           {{body,
                             1,
                             {Key{0, 0, 0, 1, 1, 0, 255}, Key{0.35, 0, 0, 1.06, 0.94, 0, 255},
                              Key{0.7, 0, 0, 1, 1, 0, 255}, Key{1.05, 0, 0, 0.95, 1.05, 0, 255},
                              Key{1.4, 0, 0, 1, 1, 0, 255}}}}});
        std::vector<Bone> b{
            {body, 1, {K(0, 0, 0, 1), K(0.15, 0, 0, 1.3), K(0.5, 0, 0, 0.2, 0, 0)}}};
        for (auto& s : shatter(drop, 0.6))
            b.push_back(s);
        d.anims.push_back({2, 0.6, false, b});
    } else if (n == "TutorialArrowAni") {
        auto arrow = frame("arrow", img(70, 60, [](cairo_t* cr) {
                               cairo_move_to(cr, 4, 30);
                               cairo_line_to(cr, 34, 4);
                               cairo_line_to(cr, 34, 18);
                               cairo_line_to(cr, 66, 18);
                               cairo_line_to(cr, 66, 42);
                               cairo_line_to(cr, 34, 42);
                               cairo_line_to(cr, 34, 56);
                               cairo_close_path(cr);
                               setColor(cr, hex(0xFFE040));
                               cairo_fill_preserve(cr);
                               setColor(cr, hex(0x8A4A00));
                               cairo_set_line_width(cr, 3);
                               cairo_stroke(cr);
                           }));
        d.anims.push_back(
            {0, 0.8, true, {{arrow, 0, {K(0, 0, 0, 1), K(0.4, -12, 0, 1), K(0.8, 0, 0, 1)}}}});
    } else if (n == "bangbangtang") {
        auto candy = frame("candy", img(90, 90, [](cairo_t* cr) { drawLollipop(cr, 45, 45, 84); }));
        auto glow = frame("glow", glowFrame(120, hex(0xFF9AD0, 0.9)));
        d.anims.push_back({0,
                           0.6,
                           false,
                           {{candy,
                             1,
                             {K(0, 30, 60, 1, -40), K(0.2, 0, 10, 1.1, 20), K(0.3, 0, 0, 1, 0),
                              K(0.6, 0, 0, 1.2, 0, 0)}},
                            {glow,
                             0,
                             {K(0, 0, 0, 0.2, 0, 0), K(0.2, 0, 0, 0.3, 0, 0),
                              K(0.35, 0, 0, 1.2, 0, 255), K(0.6, 0, 0, 1.6, 0, 0)}}}});
    } else {
        auto glow = frame("glow", glowFrame(80, hex(0xFFFFFF)));
        d.anims.push_back({0, 0.5, false, {expand(glow, 0.5, 0.3, 1.2)}});
    }
    return d;
}

} // namespace

bool writeArmatureSet(const std::string& outDir, const std::string& setName,
                      const PictureWords* words, bool* hasWords, std::string* error) {
    // Each language's pictures are drawn in a checked scope, as the game's other pictures are.
    bool asked = false;
    auto drawn = [&](int code) {
        DrawnWords::Scope checked;
        return defineSet(setName, [&](const std::string& english) {
            if (!DrawnWords::hasLetters(english)) return english;
            asked = true;
            return DrawnWords::clear(words ? words->translate(code, english) : english);
        });
    };
    SetDef d;
    try {
        d = drawn(0);
    } catch (const std::exception& e) {
        *error = "Export/" + setName + ": " + e.what();
        return false;
    }
    if (hasWords) *hasWords = asked;
    std::vector<SheetFrame> frames;
    for (auto& [name, image] : d.frames)
        frames.push_back({name, &image});
    if (!writeSheet(outDir, "Export/" + setName + "0.png", "Export/" + setName + "0.plist", frames,
                    error))
        return false;
    for (const languages::Language& l : languages::kTable) {
        if (!asked) break;
        const std::string local = "Export/L" + std::to_string(l.code) + "_" + setName + "0";
        try {
            SetDef translated = drawn(l.code);
            std::vector<SheetFrame> localFrames;
            for (auto& [name, image] : translated.frames)
                localFrames.push_back({name, &image});
            if (!writeSheet(outDir, local + ".png", local + ".plist", localFrames, error))
                return false;
        } catch (const std::exception& e) {
            *error = local + ".png: " + e.what();
            return false;
        }
        // The game reads the English description over every language's picture.
        std::ifstream english(outDir + "/Export/" + setName + "0.plist"),
            other(outDir + "/" + local + ".plist");
        std::stringstream a, b;
        a << english.rdbuf();
        b << other.rdbuf();
        std::string expected = a.str();
        const std::string from = setName + "0.png", to = "L" + std::to_string(l.code) + "_" + from;
        for (size_t at = expected.find(from); at != std::string::npos;
             at = expected.find(from, at + to.size()))
            expected.replace(at, from.size(), to);
        if (b.str() != expected) {
            *error = local + ".plist: its frames lie elsewhere than in the English picture";
            return false;
        }
    }
    using J = nlohmann::ordered_json;
    auto round3 = [](double v) { return std::round(v * 1000.0) / 1000.0; };
    J anims = J::array();
    for (const Anim& a : d.anims) {
        J bones = J::array();
        for (const Bone& b : a.bones) {
            J keys = J::array();
            for (const Key& k : b.keys)
                keys.push_back({{"t", round3(k.t)},
                                {"x", round3(k.x)},
                                {"y", round3(k.y)},
                                {"scaleX", round3(k.sx)},
                                {"scaleY", round3(k.sy)},
                                {"rotation", round3(k.rot)},
                                {"opacity", (int)std::lround(k.op)}});
            bones.push_back({{"frame", b.frame}, {"z", b.z}, {"keys", keys}});
        }
        anims.push_back({{"index", a.index},
                         {"durationSec", round3(a.durationSec)},
                         {"loop", a.loop},
                         {"bones", bones}});
    }
    J doc = {{"format", "orchard-armature-1"},
             {"armatures", J::array({J{{"name", setName}, {"animations", anims}}})}};
    return writeTextFile(outDir + "/Export/" + setName + ".ExportJson", doc.dump(1) + "\n", error);
}

} // namespace orchard_content

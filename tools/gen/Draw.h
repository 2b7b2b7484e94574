#pragma once
// Drawing kit for the generated art: an owned Cairo image plus the shapes the pictures are
// built from (panels, glossy buttons, outlined captions, stars, coins, glows, fruits).
// Everything is drawn in pixels of the target image, y down.

#include <cairo.h>

#include <memory>
#include <string>

namespace orchard_content {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};
// 0xRRGGBB
Color hex(unsigned rgb, double alpha = 1.0);
Color mix(Color a, Color b, double t);
Color lighter(Color c, double t); // towards white
Color darker(Color c, double t);  // towards black

// Pixels per unit of the images made on this thread from now on (1 or 2): the 2x picture set is
// the same drawing code run with scale 2. An image's width and height stay in units; its surface
// has scale times the pixels (a Cairo device scale), so every drawing and compositing call works
// unchanged and only code that reads pixels sees the difference.
void setDrawScale(int scale);
int drawScale();

// A premultiplied ARGB image with a drawing context on it.
class Image {
  public:
    Image(int width, int height);
    ~Image();
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels per unit (the draw scale it was made with).
    int scale() const { return scale_; }
    // Writes a PNG; returns false with a message on failure.
    bool savePng(const std::string& path, std::string* error) const;

  private:
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    int width_ = 0, height_ = 0;
    int scale_ = 1;
};

void setColor(cairo_t* cr, Color c);
void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points,
              double rotationRad = 0);
// Soft drop shadow of the current-style rounded rectangle.
void softShadow(cairo_t* cr, double x, double y, double w, double h, double r, double spread,
                double alpha);
// Vertical gradient rounded panel with outline, inner rim light and shadow.
void panel(cairo_t* cr, double x, double y, double w, double h, double r, Color top, Color bottom,
           Color outline, double outlineWidth, bool shadow = true);
// Wooden/candy dialog board with a header ribbon (title may be empty).
void dialogBoard(cairo_t* cr, double w, double h, Color body, Color rim, const std::string& title);
// Glossy pill button filling the image with a caption; pressed buttons sit lower and darker.
void glossyButton(cairo_t* cr, double w, double h, Color base, const std::string& caption,
                  bool pressed, double fontSize = 0);
void glossyCircle(cairo_t* cr, double cx, double cy, double r, Color base, bool pressed);

enum class Font { Bold, Regular, Condensed, Serif };
// Centred text at (cx, cy) with an outline; fontSize in pixels. Returns the text width.
double drawText(cairo_t* cr, const std::string& text, double cx, double cy, double fontSize,
                Color fill, Color outline, double outlineWidth, Font font = Font::Bold);
// Text that shrinks to fit maxWidth.
double drawTextFit(cairo_t* cr, const std::string& text, double cx, double cy, double fontSize,
                   double maxWidth, Color fill, Color outline, double outlineWidth,
                   Font font = Font::Bold);
// Text filled with a vertical gradient (titles).
void drawTitle(cairo_t* cr, const std::string& text, double cx, double cy, double fontSize,
               double maxWidth, Color top, Color bottom, Color outline);
cairo_font_face_t* fontFace(Font font);

// Glows fade from c (its alpha at the centre) to nothing at the rim, their alpha computed per
// pixel and dithered, so a faint glow scaled up shows no bands.
void radialGlow(cairo_t* cr, double cx, double cy, double r, Color c);
// The same in an ellipse of radii rx, ry (a glow that must end inside a wide picture).
void ovalGlow(cairo_t* cr, double cx, double cy, double rx, double ry, Color c);
// `rays` wedges of light from the centre, fading the same way.
void sunRays(cairo_t* cr, double cx, double cy, double r, int rays, Color c);
void drawStar(cairo_t* cr, double cx, double cy, double r, Color top, Color bottom, Color outline);
void drawCoin(cairo_t* cr, double cx, double cy, double r);
// A fruit of kind 1..6 centred at (cx, cy) fitting a box of size s.
void drawFruit(cairo_t* cr, int kind, double cx, double cy, double s);
Color fruitColor(int kind);
void drawBombShell(cairo_t* cr, double cx, double cy, double r);
void drawBee(cairo_t* cr, double cx, double cy, double s);
// The fairy on a 50 x 50 picture: glow, wings, body and head.
void drawFairy(cairo_t* cr);
void drawLock(cairo_t* cr, double cx, double cy, double s);
void drawPlayTriangle(cairo_t* cr, double cx, double cy, double s, Color c);
void drawSpeaker(cairo_t* cr, double cx, double cy, double s, Color c);
void drawNote(cairo_t* cr, double cx, double cy, double s, Color c);
void drawCross(cairo_t* cr, double cx, double cy, double s, Color c, double width);
void drawLollipop(cairo_t* cr, double cx, double cy, double s);
void drawRainbowBomb(cairo_t* cr, double cx, double cy, double s);
void drawReorder(cairo_t* cr, double cx, double cy, double s, Color c);
void drawHammer(cairo_t* cr, double cx, double cy, double s);
void drawGiftBox(cairo_t* cr, double cx, double cy, double s, bool open);
void drawTreasure(cairo_t* cr, double cx, double cy, double s, bool open);
void drawVideoIcon(cairo_t* cr, double cx, double cy, double s, Color c);
void drawMonster(cairo_t* cr, double cx, double cy, double s, Color body, bool horns);
void drawKey(cairo_t* cr, double cx, double cy, double s);

} // namespace orchard_content

#pragma once
// Renderer: the drawing interface that nodes use while the director draws a
// frame. Everything is given in design points (origin bottom left, y up); the
// renderer maps the design rectangle onto the output with one uniform scale,
// the largest that fits, centred (see DesignFit), and flips y; a pushed
// render target gets its own points unscaled. Pointer input goes back
// through the same mapping (windowToDesign). Textured and untextured triangles go through one call,
// so any affine transform of a node draws right.
//
// A frame is beginFrame(clear) ... draw calls ... endFrame(). Drawing calls
// outside a frame are ignored. Back ends: sdl/ (window, offscreen OpenGL,
// software) and null/ (draws nothing); RendererFactory.h picks one.
//
// Draw calls may be batched: what has been submitted is only guaranteed to be
// in the target after endFrame(), popTarget() or readPixels().

#include "engine/core/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace grove {

class Texture;

// How a draw combines its source colour s (alpha sa) with the target d.
enum class BlendMode : uint8_t {
    Alpha,    // straight alpha: d = s*sa + d*(1-sa); da = sa + da*(1-sa)
    Additive, // d = s*sa + d; da unchanged
    Erase,    // d = d*(1-sa), alpha too: the target goes transparent where s is opaque
    None,     // d = s
    Multiply, // d = s*d + d*(1-sa); da unchanged (darkens: shadows, tints)
};

// One vertex: position in design points (or the pushed target's points), a
// colour that multiplies the texture (or is the colour when untextured), and
// texture coordinates 0..1 with v = 0 at the top row of the picture.
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 uv;
};

// Pixels read back from a target: RGBA, 8 bits a channel, rows top first,
// not premultiplied.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    Color4B pixel(int x, int yFromTop) const;
};

// Where the design rectangle lands on an output: pixels per design point
// (the same both ways, so pictures keep their proportions) and the top-left
// corner of the design rectangle in output pixels (y down). What lies outside
// it is margin.
struct DesignFit {
    float scale = 1;
    float leftPx = 0;
    float topPx = 0;
    // The largest uniform fit of design into outW x outH pixels, centred.
    static DesignFit of(Size design, int outW, int outH);
    // Output pixels (y down) to design points (y up), and back.
    Vec2 toDesign(Size design, float xPx, float yPx) const;
    Vec2 toOutput(Size design, Vec2 point) const;
};

class Renderer {
  public:
    virtual ~Renderer();

    // Short back-end name for logs and tests: "opengl", "software", "null"...
    virtual std::string name() const = 0;
    // False for the null back end (drawing calls are accepted and dropped).
    virtual bool drawsPixels() const { return true; }
    // Whether a render target of the output's size, drawn into with the
    // output's mapping turned upside down, gets exactly the pixels the output
    // would: only then may still layers be drawn once and reused. False while
    // a target is pushed (drawing then does not go to the output).
    virtual bool targetsMatchOutput() const { return false; }

    // The design rectangle (0,0)-(size) that is fitted onto the output.
    // Default 480 x 800.
    void setDesignSize(Size size) { designSize_ = size; }
    Size getDesignSize() const { return designSize_; }
    // Output size in pixels (window or offscreen buffer).
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    // The design rectangle's place on the output as it is now.
    DesignFit outputFit() const;
    // Draws texture over the whole output, margins included: scaled
    // uniformly to cover it, centred, multiplied by tint. Call first in a
    // frame, under the scene.
    void drawBackdrop(Texture* texture, Color4B tint);

    // Starts a frame on the output and clears it to clear.
    virtual void beginFrame(Color4B clear) = 0;
    // Partial frames: a back end that keeps the last frame it showed
    // (keepsLastFrame) may redraw only the rectangle given here (output
    // pixels, y down) in the next frame, leaving the rest as it was; the
    // frame's drawing calls are the whole scene as usual and are clipped to it.
    // Others draw everything. The limit applies to one frame.
    virtual bool keepsLastFrame() const { return false; }
    void limitNextFrameTo(int xPx, int yPx, int wPx, int hPx) {
        limit_ = {xPx, yPx, wPx, hPx};
        limited_ = true;
    }
    // Finishes the frame; a window back end presents it.
    virtual void endFrame() = 0;
    bool inFrame() const { return inFrame_; }
    // Counts beginFrame calls; lets per-frame work (a render target's clear)
    // happen once a frame.
    uint64_t frameIndex() const { return frameIndex_; }
    // Waits until everything submitted so far has been drawn (benchmarks).
    virtual void finish() {}
    // Window coordinates (pixels from the top left, as mouse events give
    // them) to design points.
    virtual Vec2 windowToDesign(float x, float y) const;

    // Draws indexed triangles. texture may be null (untextured: vertex colour
    // only). A texture that failed to load draws nothing. Pointers need only
    // stay valid for the duration of the call.
    virtual void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount, BlendMode mode) = 0;
    // Two triangles over quad[0..3] (corners in order around the quad).
    void drawQuad(Texture* texture, const Vertex quad[4], BlendMode mode);
    // Untextured rectangle: rect in local space, world maps local -> design.
    void fillRect(const Affine& world, const Rect& rect, Color4B color,
                  BlendMode mode = BlendMode::Alpha);

    // Redirects drawing into target (made by Texture::createRenderTarget)
    // until the matching popTarget(). Inside, coordinates are the target's own
    // points, origin bottom left. Targets nest. Returns false (and draws stay
    // on the current target) when target is not a render target.
    virtual bool pushTarget(Texture* target) = 0;
    virtual void popTarget() = 0;
    // Clears the whole current target to colour (no blending, no clip).
    virtual void clear(Color4B colour) = 0;

    // Limits drawing to rect (design points, or the pushed target's points),
    // intersected with the clip already in force, until the matching
    // popClip(). Each target has its own clips: a pushed target starts
    // unclipped and the output's clips come back when it is popped.
    virtual void pushClip(const Rect& rect) { (void)rect; }
    virtual void popClip() {}

    // Reads the current target's pixels (the output's when no target is
    // pushed) as drawn so far in this frame. Offscreen and software outputs
    // also keep the last frame after endFrame; a window's is only good before
    // it. False when the back end keeps no pixels.
    virtual bool readPixels(Image& out) = 0;
    // readPixels and writes a PNG; false (logged) on failure.
    bool savePng(const std::string& path);

    // Called by Texture's destructor, and when a texture takes another file's
    // pixels, so back ends can drop what they uploaded.
    static void textureDestroyed(const Texture* texture);
    // The director replaced the running screen and destroyed the one before
    // it (after the fade). A back end that keeps pictures on a device lets go
    // of those that no node holds and that neither the screen now running nor
    // the one just gone drew; the others stay, so reopening a dialog or
    // playing the level again decodes nothing. sameKind false: the new screen
    // is another kind of screen (its first named child has another name,
    // the map after the menu), which draws little of the old one's beyond
    // what its nodes hold: what no node holds goes at once.
    virtual void screenReplaced(bool sameKind) { (void)sameKind; }

  protected:
    Renderer();
    // Back ends release their copy of texture here.
    virtual void forgetTexture(const Texture* texture) = 0;

    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    // The next frame's limit, if any (taken and cleared by beginFrame).
    bool takeFrameLimit(PixelRect& out) {
        out = limit_;
        const bool was = limited_;
        limited_ = false;
        return was;
    }

    Size designSize_{480, 800};
    bool inFrame_ = false;
    uint64_t frameIndex_ = 0;

  private:
    PixelRect limit_;
    bool limited_ = false;
};

} // namespace grove

#pragma once
// PictureSignature: a renderer that draws nothing and instead sums up what a
// frame would put on an output, to the output's pixel: every triangle's
// corners mapped onto the output and rounded to whole pixels, its colours,
// texture, picture coordinates and blend, plus targets, clears and clips.
// Two frames with the same signature look the same (to within sub-pixel
// placement), so a window need not draw the second one: a slow animation
// then costs a frame only when it has moved a visible pixel.
//
// It also keeps, for each drawing call on the output (and each clip), its own
// signature and the pixels it covers, so changedArea() can tell which part of
// the output two frames differ in.
//
// It takes its output size and design fit from the renderer it stands in for
// (which must outlive it). Use: beginFrame, draw the scene, endFrame, then
// value() and items().

#include "engine/render/Renderer.h"

#include <vector>

namespace grove {

class PictureSignature : public Renderer {
  public:
    explicit PictureSignature(const Renderer& output) : output_(output) {}

    std::string name() const override { return "signature"; }
    int pixelWidth() const override { return output_.pixelWidth(); }
    int pixelHeight() const override { return output_.pixelHeight(); }

    void beginFrame(Color4B clear) override;
    void endFrame() override;
    void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount, BlendMode mode) override;
    bool pushTarget(Texture* target) override;
    void popTarget() override;
    void clear(Color4B colour) override;
    void pushClip(const Rect& rect) override;
    void popClip() override;
    bool readPixels(Image&) override { return false; }

    // The signature of the last frame (of what was drawn so far, inside one).
    uint64_t value() const { return hash_; }

    // One drawing call or clip on the output: its signature and the output
    // pixels it may touch (x0, y0 inclusive, x1, y1 exclusive, y down).
    struct Item {
        uint64_t hash = 0;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    const std::vector<Item>& items() const { return items_; }
    // Whether the frame drew into a render target: what that changes shows
    // wherever the target is drawn, which the items cannot tell.
    bool touchedTargets() const { return touchedTargets_; }
    // The smallest rectangle of output pixels outside which frames with the
    // items before and after look the same. False when that cannot be told
    // (the frames do not draw the same sequence of calls).
    static bool changedArea(const std::vector<Item>& before, const std::vector<Item>& after, int& x,
                            int& y, int& w, int& h);

  protected:
    void forgetTexture(const Texture*) override {}

  private:
    void add(const void* data, size_t size);
    template <class T> void add(const T& value) { add(&value, sizeof value); }
    // A point of the current target in whole output pixels (a pushed target:
    // its own points).
    void addPoint(Vec2 point);
    void beginItem();
    void endItem();

    const Renderer& output_;
    DesignFit fit_;
    int targetDepth_ = 0;
    uint64_t hash_ = 0;
    uint64_t itemHash_ = 0;
    bool inItem_ = false;
    Item item_;
    std::vector<Item> items_;
    bool touchedTargets_ = false;
};

} // namespace grove

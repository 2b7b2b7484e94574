#pragma once
// PictureSignature: a renderer that draws nothing and instead sums up what a
// frame would put on an output, to the output's pixel: every triangle's
// corners mapped onto the output and rounded to whole pixels, its colours,
// texture, picture coordinates and blend, plus targets, clears and clips.
// Two frames with the same signature look the same (to within sub-pixel
// placement), so a window need not draw the second one: a slow animation
// then costs a frame only when it has moved a visible pixel.
//
// It takes its output size and design fit from the renderer it stands in for
// (which must outlive it). Use: beginFrame, draw the scene, endFrame, then
// value().

#include "engine/render/Renderer.h"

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

  protected:
    void forgetTexture(const Texture*) override {}

  private:
    void add(const void* data, size_t size);
    template <class T> void add(const T& value) { add(&value, sizeof value); }
    // A point of the current target in whole output pixels (a pushed target:
    // its own points).
    void addPoint(Vec2 point);

    const Renderer& output_;
    DesignFit fit_;
    int targetDepth_ = 0;
    uint64_t hash_ = 0;
};

} // namespace grove

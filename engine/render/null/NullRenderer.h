#pragma once
// NullRenderer: accepts every drawing call and draws nothing, for headless
// runs with drawing off and for machines without any video device. It keeps
// count of what it was asked to draw, which tests may read.

#include "engine/render/Renderer.h"

namespace grove {

class NullRenderer : public Renderer {
  public:
    NullRenderer(int widthPx = 480, int heightPx = 800);

    std::string name() const override { return "null"; }
    bool drawsPixels() const override { return false; }
    int pixelWidth() const override { return width_; }
    int pixelHeight() const override { return height_; }

    void beginFrame(Color4B clear) override;
    void endFrame() override;
    void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount, BlendMode mode) override;
    bool pushTarget(Texture* target) override;
    void popTarget() override;
    void clear(Color4B) override {}
    // Always false: there are no pixels.
    bool readPixels(Image& out) override;

    // Draw calls and triangles received in the current (or last) frame.
    int drawCallCount() const { return drawCalls_; }
    int triangleCount() const { return triangles_; }

  protected:
    void forgetTexture(const Texture*) override {}

  private:
    int width_, height_;
    int depth_ = 0;
    int drawCalls_ = 0;
    int triangles_ = 0;
};

} // namespace grove

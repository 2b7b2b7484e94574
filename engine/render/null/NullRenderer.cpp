/*
 * Counts drawing calls and draws nothing. beginFrame zeroes the counts, and drawTriangles adds to
 * them only until endFrame, so the totals stay readable between frames.
 */
#include "engine/render/null/NullRenderer.h"

#include "engine/render/Texture.h"

namespace grove {

NullRenderer::NullRenderer(int widthPx, int heightPx) : width_(widthPx), height_(heightPx) {}

void NullRenderer::beginFrame(Color4B) {
    inFrame_ = true;
    ++frameIndex_;
    drawCalls_ = 0;
    triangles_ = 0;
    depth_ = 0;
}

void NullRenderer::endFrame() {
    inFrame_ = false;
}

void NullRenderer::drawTriangles(Texture*, const Vertex*, int vertexCount, const int*,
                                 int indexCount, BlendMode) {
    if (!inFrame_ || vertexCount <= 0 || indexCount <= 0) return;
    ++drawCalls_;
    // Whole triangles only: 8 indices count as 2.
    triangles_ += indexCount / 3;
}

bool NullRenderer::pushTarget(Texture* target) {
    // A refused target leaves the depth unchanged, so only a true result needs a popTarget.
    if (!target || !target->isRenderTarget()) return false;
    ++depth_;
    return true;
}

void NullRenderer::popTarget() {
    if (depth_ > 0) --depth_;
}

bool NullRenderer::readPixels(Image& out) {
    out = Image{};
    return false;
}

} // namespace grove

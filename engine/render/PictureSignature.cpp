#include "engine/render/PictureSignature.h"

#include "engine/render/Texture.h"

#include <cmath>

namespace grove {

namespace {
// 64-bit FNV-1a.
constexpr uint64_t kOffsetBasis = 1469598103934665603ull;
constexpr uint64_t kPrime = 1099511628211ull;
} // namespace

void PictureSignature::add(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash_ ^= bytes[i];
        hash_ *= kPrime;
    }
}

void PictureSignature::addPoint(Vec2 point) {
    Vec2 px = targetDepth_ > 0 ? point : fit_.toOutput(designSize_, point);
    // Whole pixels: a move too small to show is no change.
    add(static_cast<int32_t>(std::lround(px.x)));
    add(static_cast<int32_t>(std::lround(px.y)));
}

void PictureSignature::beginFrame(Color4B clear) {
    designSize_ = output_.getDesignSize();
    fit_ = output_.outputFit();
    hash_ = kOffsetBasis;
    targetDepth_ = 0;
    inFrame_ = true;
    ++frameIndex_;
    add(pixelWidth());
    add(pixelHeight());
    add(clear);
}

void PictureSignature::endFrame() {
    inFrame_ = false;
}

void PictureSignature::drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                                     const int* indices, int indexCount, BlendMode mode) {
    if (!inFrame_ || !vertices || !indices) return;
    add('T');
    add(texture);
    add(texture ? texture->getVersion() : 0u);
    add(mode);
    add(indexCount);
    for (int i = 0; i < indexCount; ++i) {
        const int k = indices[i];
        if (k < 0 || k >= vertexCount) continue;
        const Vertex& v = vertices[k];
        addPoint(v.position);
        add(v.color);
        add(v.uv);
    }
}

bool PictureSignature::pushTarget(Texture* target) {
    if (!target || !target->isRenderTarget()) return false;
    add('P');
    add(target);
    ++targetDepth_;
    return true;
}

void PictureSignature::popTarget() {
    add('p');
    if (targetDepth_ > 0) --targetDepth_;
}

void PictureSignature::clear(Color4B colour) {
    add('C');
    add(colour);
}

void PictureSignature::pushClip(const Rect& rect) {
    add('K');
    addPoint(rect.origin);
    addPoint({rect.maxX(), rect.maxY()});
}

void PictureSignature::popClip() {
    add('k');
}

} // namespace grove

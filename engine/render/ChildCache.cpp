#include "engine/render/ChildCache.h"

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace grove {

namespace {

// Children that changed in this many shown frames running are drawn directly:
// redrawing the picture each frame would cost more than it saves.
constexpr int kStaleFramesBeforeDirect = 2;

bool sameAffine(const Affine& x, const Affine& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

} // namespace

bool ChildCache::Key::operator==(const Key& o) const {
    return renderer == o.renderer && widthPx == o.widthPx && heightPx == o.heightPx &&
           design.width == o.design.width && design.height == o.design.height &&
           sameAffine(world, o.world) && passDown == o.passDown;
}

size_t ChildCache::visitBelow(const std::vector<RefPtr<Node>>& children, Renderer& renderer,
                              const Affine& world, uint8_t passDown) {
    size_t count = 0;
    while (count < children.size() && children[count]->getLocalZOrder() < belowZ_)
        ++count;
    if (count == 0) return 0;
    auto visitDirectly = [&] {
        for (size_t i = 0; i < count; ++i)
            children[i]->visit(renderer, world, passDown);
    };
    // A renderer that only sums a frame up (targetsMatchOutput is false for it)
    // must see the children themselves to notice that they changed.
    if (!renderer.targetsMatchOutput() || !renderer.inFrame()) {
        visitDirectly();
        return count;
    }

    const Key key{
        &renderer, renderer.pixelWidth(), renderer.pixelHeight(), renderer.getDesignSize(), world,
        passDown};
    if (!(key == key_)) stale_ = true;
    if (stale_) {
        stale_ = false;
        valid_ = false;
        key_ = key;
        if (++staleFrames_ >= kStaleFramesBeforeDirect) {
            visitDirectly();
            return count;
        }
    } else {
        staleFrames_ = 0;
    }
    if (!valid_) valid_ = redraw(children, count, renderer, world, passDown);
    if (valid_)
        show(renderer);
    else
        visitDirectly();
    return count;
}

bool ChildCache::redraw(const std::vector<RefPtr<Node>>& children, size_t count, Renderer& renderer,
                        const Affine& world, uint8_t passDown) {
    const int w = key_.widthPx, h = key_.heightPx;
    if (w <= 0 || h <= 0) return false;
    if (!target_ || target_->getPixelsWide() != w || target_->getPixelsHigh() != h) {
        target_ = Texture::createRenderTarget(w, h);
        // Shown on the output pixel for pixel: the nearest pixel is the exact
        // one, and a software rasteriser finds it far quicker than a blend.
        if (target_) target_->setFilter(Texture::Filter::Nearest);
    }
    if (!target_ || !renderer.pushTarget(target_.get())) return false;
    renderer.clear({0, 0, 0, 0});
    // Design points -> the target's points, placed as the output places them
    // but upside down: the target is the output's size, and device targets
    // lie flipped against the screen, so drawn upside down their pixels are
    // filled by the same rules as the output's (edges that fall on pixel
    // centres land the same way) and the picture lands pixel for pixel.
    const DesignFit fit = renderer.outputFit();
    const float bottomPx = fit.topPx + key_.design.height * fit.scale;
    Affine toTarget;
    toTarget.a = fit.scale;
    toTarget.d = -fit.scale;
    toTarget.tx = fit.leftPx;
    toTarget.ty = bottomPx;
    const Affine targetWorld = toTarget * world;
    for (size_t i = 0; i < count; ++i)
        children[i]->visit(renderer, targetWorld, passDown);
    renderer.popTarget();
    ++redraws_;
    return true;
}

void ChildCache::show(Renderer& renderer) const {
    // The target's corners in design points, so the output maps it back
    // onto its own pixels; its rows are upside down.
    const DesignFit fit = renderer.outputFit();
    const float bottomPx = fit.topPx + key_.design.height * fit.scale;
    const float w = static_cast<float>(key_.widthPx), h = static_cast<float>(key_.heightPx);
    auto design = [&](float xPx, float yPx) {
        return Vec2{(xPx - fit.leftPx) / fit.scale, (bottomPx - yPx) / fit.scale};
    };
    const Color4B white{255, 255, 255, 255};
    const Vertex quad[4] = {
        {design(0, h), white, {0, 0}},
        {design(w, h), white, {1, 0}},
        {design(w, 0), white, {1, 1}},
        {design(0, 0), white, {0, 1}},
    };
    // Blended, so what lies beneath shows where nothing was cached; opaque
    // pixels land exactly as drawn.
    renderer.drawQuad(target_.get(), quad, BlendMode::Alpha);
}

} // namespace grove

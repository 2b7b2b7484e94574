#include "engine/render/ChildCache.h"

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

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
        show(renderer, children, count, world, passDown);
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

namespace {

// Output rows (y down, whole pixels) that a plain sprite drawn later hides
// for sure: upright, at full opacity, across the whole output, the rows of
// its picture that are opaque from edge to edge. Empty when it hides none.
std::vector<std::pair<int, int>> hiddenRows(const Node& child, const Affine& world,
                                            uint8_t passDown, const DesignFit& fit, float bottomPx,
                                            int widthPx) {
    std::vector<std::pair<int, int>> rows;
    // Exactly a sprite: others (a light that erases, a progress bar) draw
    // otherwise.
    if (typeid(child) != typeid(Sprite) || !child.isVisible()) return rows;
    const auto& sprite = static_cast<const Sprite&>(child);
    const Texture* texture = sprite.getTexture();
    if (!texture || sprite.isTextureRectRotated() || passDown != 255 ||
        sprite.getOpacity() != 255 || sprite.getBlendMode() != BlendMode::Alpha)
        return rows;
    const int top = texture->opaqueRowsAtTop(), bottom = texture->opaqueRowsAtBottom();
    if (top == 0 && bottom == 0) return rows;
    const Affine m = world * sprite.getNodeToParentTransform();
    if (m.b != 0 || m.c != 0 || !(m.a > 0) || !(m.d > 0)) return rows;
    const Sprite::Quad q = sprite.getLocalQuad();
    // The whole picture, not a part of it.
    float u0 = q.uv[0].x, u1 = u0, v0 = q.uv[0].y, v1 = v0;
    for (const Vec2& uv : q.uv) {
        u0 = std::min(u0, uv.x), u1 = std::max(u1, uv.x);
        v0 = std::min(v0, uv.y), v1 = std::max(v1, uv.y);
    }
    if (u0 != 0 || u1 != 1 || v0 != 0 || v1 != 1) return rows;
    const Vec2 low = m.apply(q.position[0]), high = m.apply(q.position[2]);
    const float x0 = fit.leftPx + std::min(low.x, high.x) * fit.scale;
    const float x1 = fit.leftPx + std::max(low.x, high.x) * fit.scale;
    if (x0 > 0 || x1 < static_cast<float>(widthPx)) return rows;
    // Screen top and bottom of the picture; a flipped one shows its picture's
    // bottom rows at the top.
    const float yTop = bottomPx - std::max(low.y, high.y) * fit.scale;
    const float yBottom = bottomPx - std::min(low.y, high.y) * fit.scale;
    const float rowPx = (yBottom - yTop) / static_cast<float>(texture->getPixelsHigh());
    const bool flipped = q.uv[3].y != 0; // the top left corner's v
    const int topRows = flipped ? bottom : top, bottomRows = flipped ? top : bottom;
    // Only rows [first, last] lying wholly inside the opaque part: cut
    // inwards to whole pixels, and one more pixel in where the opaque part
    // meets the see-through one, which filtering blends.
    if (topRows > 0)
        rows.emplace_back(static_cast<int>(std::ceil(yTop)),
                          static_cast<int>(std::floor(yTop + topRows * rowPx)) - 2);
    if (bottomRows > 0)
        rows.emplace_back(static_cast<int>(std::ceil(yBottom - bottomRows * rowPx)) + 1,
                          static_cast<int>(std::floor(yBottom)) - 1);
    return rows;
}

} // namespace

void ChildCache::show(Renderer& renderer, const std::vector<RefPtr<Node>>& children, size_t after,
                      const Affine& world, uint8_t passDown) const {
    // The target's corners in design points, so the output maps it back
    // onto its own pixels; its rows are upside down.
    const DesignFit fit = renderer.outputFit();
    const float bottomPx = fit.topPx + key_.design.height * fit.scale;
    const int w = key_.widthPx, h = key_.heightPx;
    auto design = [&](float xPx, float yPx) {
        return Vec2{(xPx - fit.leftPx) / fit.scale, (bottomPx - yPx) / fit.scale};
    };
    // Rows of the output hidden anyway by opaque pictures drawn over the
    // picture (a level's top panel and tool bar) are left out of it.
    std::vector<std::pair<int, int>> hidden;
    for (size_t i = after; i < children.size(); ++i)
        for (const auto& band : hiddenRows(*children[i], world, passDown, fit, bottomPx, w))
            if (band.first < band.second) hidden.push_back(band);
    std::sort(hidden.begin(), hidden.end());
    // Blended, so what lies beneath shows where nothing was cached; opaque
    // pixels land exactly as drawn. Covered whole by an opaque picture (a
    // background), it is a plain copy: no blending to pay for.
    const BlendMode mode = target_->isOpaque() ? BlendMode::None : BlendMode::Alpha;
    const Color4B white{255, 255, 255, 255};
    auto drawRows = [&](int fromPx, int toPx) { // [fromPx, toPx) of the output
        fromPx = std::max(fromPx, 0);
        toPx = std::min(toPx, h);
        if (fromPx >= toPx) return;
        const float y0 = static_cast<float>(fromPx), y1 = static_cast<float>(toPx);
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        const Vertex quad[4] = {
            {design(0, y1), white, {0, 1 - y1 / fh}},
            {design(fw, y1), white, {1, 1 - y1 / fh}},
            {design(fw, y0), white, {1, 1 - y0 / fh}},
            {design(0, y0), white, {0, 1 - y0 / fh}},
        };
        renderer.drawQuad(target_.get(), quad, mode);
    };
    int from = 0;
    hiddenRows_ = 0;
    for (const auto& [first, last] : hidden) { // rows first..last inclusive
        drawRows(from, first);
        hiddenRows_ += std::max(0, std::min(last + 1, h) - std::max(first, from));
        from = std::max(from, last + 1);
    }
    drawRows(from, h);
}

} // namespace grove

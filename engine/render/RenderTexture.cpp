/*
 * Redirects drawing into an off-screen texture and shows that texture as a quad. begin pushes the
 * target and clears it when due, and end pops it; drawNodeInto puts a node's visit between the
 * two. clearedBy_ and clearedFrame_ remember the last automatic clear, so several begin and end
 * pairs in one frame add to the same picture.
 */
#include "engine/render/RenderTexture.h"

namespace grove {

RefPtr<RenderTexture> RenderTexture::create(int widthPt, int heightPt) {
    RefPtr<Texture> texture = Texture::createRenderTarget(widthPt, heightPt);
    if (!texture) return nullptr;
    RefPtr<RenderTexture> rt(new RenderTexture);
    rt->texture_ = texture;
    rt->setContentSize(texture->getContentSize());
    return rt;
}

void RenderTexture::clearIfDue(Renderer& renderer) {
    if (!autoClear_) return;
    // Both are compared because two renderers can have the same frame index.
    if (clearedBy_ == &renderer && clearedFrame_ == renderer.frameIndex()) return;
    renderer.clear(clearColor_);
    clearedBy_ = &renderer;
    clearedFrame_ = renderer.frameIndex();
}

bool RenderTexture::begin(Renderer& renderer) {
    if (!renderer.pushTarget(texture_.get())) return false;
    // Drawn into between frames, the picture on screen changes; marks made
    // while a frame is drawn are the frame's own and are dropped.
    markChanged();
    clearIfDue(renderer);
    return true;
}

void RenderTexture::clear(Renderer& renderer, Color4B colour) {
    renderer.clear(colour);
    markChanged();
}

void RenderTexture::end(Renderer& renderer) {
    renderer.popTarget();
}

Affine RenderTexture::getWorldToTargetTransform() const {
    return getNodeToWorldTransform().inverse();
}

void RenderTexture::drawNodeInto(Renderer& renderer, Node* node) {
    if (!node || !begin(renderer)) return;
    const Affine parentWorld =
        node->getParent() ? node->getParent()->getNodeToWorldTransform() : Affine::identity();
    // The node is visited at full opacity, whatever its parents have.
    node->visit(renderer, getWorldToTargetTransform() * parentWorld, 255);
    end(renderer);
}

void RenderTexture::draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity) {
    if (autoClear_ && !(clearedBy_ == &renderer && clearedFrame_ == renderer.frameIndex())) {
        // An empty pair is enough to clear the target, so a picture from an earlier frame is not
        // shown again. The test above also avoids a needless markChanged.
        if (begin(renderer)) end(renderer);
    }
    const Size size = getContentSize();
    const Color3B c = getColor();
    const Color4B colour{c.r, c.g, c.b, displayedOpacity};
    Vertex quad[4] = {
        {world.apply({0, 0}), colour, {0, 1}},
        {world.apply({size.width, 0}), colour, {1, 1}},
        {world.apply({size.width, size.height}), colour, {1, 0}},
        {world.apply({0, size.height}), colour, {0, 0}},
    };
    renderer.drawQuad(texture_.get(), quad, blendMode_);
}

} // namespace grove

#include "common/SpotlightSprite.h"

#include "engine/render/RenderTexture.h"

grove::RefPtr<SpotlightSprite> SpotlightSprite::create(const std::string& file) {
    grove::RefPtr<SpotlightSprite> sprite(new SpotlightSprite());
    if (!sprite->initWithFile(file)) return nullptr;
    return sprite;
}

grove::RenderTexture* SpotlightSprite::findOverlay() const {
    if (!parent_) return nullptr;
    for (const auto& child : parent_->getChildren()) {
        if (auto* overlay = dynamic_cast<grove::RenderTexture*>(child.get())) return overlay;
    }
    return nullptr;
}

void SpotlightSprite::draw(grove::Renderer& renderer, const grove::Affine& world,
                           uint8_t displayedOpacity) {
    grove::RenderTexture* overlay = findOverlay();
    if (!overlay || !texture_) return;
    if (!overlay->begin(renderer)) return;
    drawQuadWith(renderer, overlay->getWorldToTargetTransform() * world, displayedOpacity,
                 grove::BlendMode::Erase);
    overlay->end(renderer);
}

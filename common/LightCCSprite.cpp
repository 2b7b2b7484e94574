#include "common/LightCCSprite.h"

#include "engine/render/RenderTexture.h"

grove::RefPtr<LightCCSprite> LightCCSprite::create(const std::string& file) {
    grove::RefPtr<LightCCSprite> sprite(new LightCCSprite());
    if (!sprite->initWithFile(file)) return nullptr;
    return sprite;
}

grove::RenderTexture* LightCCSprite::findOverlay() const {
    if (!parent_) return nullptr;
    for (const auto& child : parent_->getChildren()) {
        if (auto* overlay = dynamic_cast<grove::RenderTexture*>(child.get())) return overlay;
    }
    return nullptr;
}

void LightCCSprite::draw(grove::Renderer& renderer, const grove::Affine& world,
                         uint8_t displayedOpacity) {
    grove::RenderTexture* overlay = findOverlay();
    if (!overlay || !texture_) return;
    if (!overlay->begin(renderer)) return;
    drawQuadWith(renderer, overlay->getWorldToTargetTransform() * world, displayedOpacity,
                 grove::BlendMode::Erase);
    overlay->end(renderer);
}

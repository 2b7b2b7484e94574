/*
 * Fills a node's content rectangle with a single colour, whose alpha is kept as the node's
 * opacity.
 */
#include "engine/core/LayerColor.h"

#include "engine/render/Renderer.h"

namespace grove {

RefPtr<LayerColor> LayerColor::create(Color4B color) {
    return makeRef<LayerColor>(color);
}

RefPtr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
    auto layer = makeRef<LayerColor>(color);
    layer->setContentSize({width, height});
    return layer;
}

LayerColor::LayerColor(Color4B color) {
    setColor4B(color);
}

void LayerColor::setColor4B(Color4B c) {
    // Colour and alpha are stored apart: {255, 0, 0, 128} becomes red with opacity 128, and a
    // later setOpacity replaces that alpha.
    setColor({c.r, c.g, c.b});
    setOpacity(c.a);
}

void LayerColor::draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity) {
    if (displayedOpacity == 0) return;
    renderer.fillRect(world, {0, 0, contentSize_.width, contentSize_.height},
                      {color_.r, color_.g, color_.b, displayedOpacity});
}

} // namespace grove

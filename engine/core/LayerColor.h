#pragma once
// LayerColor: a layer that fills its content rectangle with one colour. The
// colour's alpha is the node's opacity (setOpacity changes it).

#include "engine/core/Layer.h"

namespace grove {

class LayerColor : public Layer {
  public:
    // Full visible size.
    static RefPtr<LayerColor> create(Color4B color);
    static RefPtr<LayerColor> create(Color4B color, float width, float height);
    explicit LayerColor(Color4B color);

    Color4B getColor4B() const { return {color_.r, color_.g, color_.b, opacity_}; }
    void setColor4B(Color4B c);

    void draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity) override;
};

} // namespace grove

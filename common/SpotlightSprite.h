#pragma once
// SpotlightSprite: a sprite that does not show itself but cuts a see-through
// hole of its own shape into its parent's dark overlay. The overlay is the
// parent's grove::RenderTexture child (the first one found); each frame the
// sprite draws its quad into that target with the erase blend, so the overlay
// keeps (1 - sprite alpha) of itself: fully clear under opaque pixels,
// untouched elsewhere. With no overlay beside it the sprite draws nothing.
//
// Give light sprites a lower z-order than the overlay: they must cut the
// hole before the overlay is shown in the same frame (the overlay clears
// itself once per frame, before the first drawing into it).

#include "engine/render/Sprite.h"

#include <string>

namespace grove {
class RenderTexture;
}

class SpotlightSprite : public grove::Sprite {
  public:
    // Null when the picture cannot be loaded.
    static grove::RefPtr<SpotlightSprite> create(const std::string& file);

    // A free integer the owner may keep on the sprite.
    void setFrom(int from) { from_ = from; }
    int getFrom() const { return from_; }

    void draw(grove::Renderer& renderer, const grove::Affine& world,
              uint8_t displayedOpacity) override;

  private:
    SpotlightSprite() = default;
    grove::RenderTexture* findOverlay() const;

    int from_ = 0;
};

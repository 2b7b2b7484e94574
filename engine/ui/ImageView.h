#pragma once
// ImageView: a widget showing one picture (a file or a sheet frame). Its
// content size is the picture's; a missing picture shows nothing and is
// logged once (as for sprites). Not touch enabled by default.

#include "engine/render/Sprite.h"
#include "engine/ui/Widget.h"

#include <string>

namespace grove {

class ImageView : public Widget {
  public:
    static RefPtr<ImageView> create();
    static RefPtr<ImageView> create(const std::string& name,
                                    TextureResType type = TextureResType::Local);

    void loadTexture(const std::string& name, TextureResType type = TextureResType::Local);
    const std::string& getTextureName() const { return name_; }
    // The picture drawn (never null; may have no texture).
    Sprite* getRenderer() const { return sprite_.get(); }
    void setFlippedX(bool flipped) { sprite_->setFlippedX(flipped); }

    void setColor(Color3B c) override;
    void draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity) override;

  private:
    RefPtr<Sprite> sprite_ = Sprite::create();
    std::string name_;
};

} // namespace grove

#pragma once
// Button: a widget with normal, pressed and disabled pictures and an optional
// title. It shows the pressed picture while a finger that went down on it is
// inside it, the disabled one while disabled; a missing pressed or disabled
// picture falls back to the normal one. Its content size is the normal
// picture's. Touch enabled by default; its listener gets Began, Moved, and
// Ended for a lift inside (the tap) or Canceled otherwise.

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Widget.h"

#include <string>

namespace grove {

class Button : public Widget {
  public:
    static RefPtr<Button> create();
    static RefPtr<Button> create(const std::string& normal, const std::string& pressed = "",
                                 const std::string& disabled = "",
                                 TextureResType type = TextureResType::Local);
    Button();

    // Empty names leave that state on the normal picture.
    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, TextureResType type = TextureResType::Local);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::Local);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::Local);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::Local);

    // Title drawn centred over the picture in a bitmap font.
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return title_->getString(); }
    void setTitleFontName(const std::string& fntName);
    void setTitleColor(Color3B c) { title_->setColor(c); }

    // What the harness calls the button (dump "buttons"): the normal
    // picture's name as loaded, or the title when there is no picture.
    std::string getPictureName() const {
        return normalName_.empty() ? getTitleText() : normalName_;
    }

    // The picture drawn now: normal, pressed or disabled.
    Sprite* getShownRenderer() const;
    Sprite* getNormalRenderer() const { return normal_.get(); }
    Sprite* getPressedRenderer() const { return pressed_.get(); }
    Sprite* getDisabledRenderer() const { return disabled_.get(); }

    void setEnabled(bool enabled) override;
    // The mouse pointer rests on it with no button held (PointerHover): an
    // enabled, unpressed button is drawn a little brighter.
    void setHovered(bool hovered);
    bool isHovered() const { return hovered_; }
    void draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity) override;

  private:
    // Null for an empty name.
    static RefPtr<Sprite> picture(const std::string& name, TextureResType type);
    void layoutPictures();

    RefPtr<Sprite> normal_ = Sprite::create();
    RefPtr<Sprite> pressed_;
    RefPtr<Sprite> disabled_;
    RefPtr<Label> title_ = makeRef<Label>();
    std::string titleFont_;
    std::string normalName_;
    bool hovered_ = false;
};

} // namespace grove

/*
 * Shows a picture through a sprite that it holds but never adds as a child, so draw() has to apply
 * the sprite's transform itself.
 */
#include "engine/ui/ImageView.h"

namespace grove {

RefPtr<ImageView> ImageView::create() {
    return makeRef<ImageView>();
}

RefPtr<ImageView> ImageView::create(const std::string& name, TextureResType type) {
    RefPtr<ImageView> v = makeRef<ImageView>();
    v->loadTexture(name, type);
    return v;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    name_ = name;
    sprite_ = makePicture(name, type);
    // A newly made sprite does not know the widget's colour, so it is applied again on each load.
    sprite_->setColor(getColor());
    const Size s = sprite_->getContentSize();
    sprite_->setPosition(s.width * 0.5f, s.height * 0.5f);
    setContentSize(s);
}

void ImageView::setColor(Color3B c) {
    Widget::setColor(c);
    sprite_->setColor(c);
}

void ImageView::draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity) {
    sprite_->draw(renderer, world * sprite_->getNodeToParentTransform(), displayedOpacity);
}

} // namespace grove

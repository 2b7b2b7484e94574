#include "engine/ui/Button.h"

#include "engine/ui/MenuItem.h"

namespace grove {

RefPtr<Button> Button::create() {
    return makeRef<Button>();
}

RefPtr<Button> Button::create(const std::string& normal, const std::string& pressed,
                              const std::string& disabled, TextureResType type) {
    RefPtr<Button> b = makeRef<Button>();
    b->loadTextures(normal, pressed, disabled, type);
    return b;
}

Button::Button() {
    setTouchEnabled(true);
}

RefPtr<Sprite> Button::picture(const std::string& name, TextureResType type) {
    if (name.empty()) return nullptr;
    return makePicture(name, type);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    RefPtr<Sprite> s = picture(name, type);
    // An empty sprite stands in for a missing picture, because layoutPictures and draw use normal_
    // unchecked. The name is stored either way.
    normal_ = s ? s : Sprite::create();
    normalName_ = name;
    layoutPictures();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    pressed_ = picture(name, type);
    layoutPictures();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    disabled_ = picture(name, type);
    layoutPictures();
}

void Button::setTitleText(const std::string& text) {
    title_->setString(text);
    layoutPictures();
}

void Button::setTitleFontName(const std::string& fntName) {
    titleFont_ = fntName;
    title_->setBMFontFilePath(fntName);
    layoutPictures();
}

void Button::layoutPictures() {
    const Size s = normal_->getContentSize();
    setContentSize(s);
    const Vec2 centre(s.width * 0.5f, s.height * 0.5f);
    // Pictures of other sizes share one position: a 100 by 40 normal picture puts each at (50,
    // 20).
    for (Sprite* p : {normal_.get(), pressed_.get(), disabled_.get()})
        if (p) p->setPosition(centre);
    title_->setPosition(centre);
}

Sprite* Button::getShownRenderer() const {
    // Being disabled outranks the highlight: without a disabled picture the normal one shows,
    // never the pressed one.
    if (!isEnabled() && disabled_) return disabled_.get();
    if (isEnabled() && isHighlighted() && pressed_) return pressed_.get();
    return normal_.get();
}

void Button::setEnabled(bool enabled) {
    Widget::setEnabled(enabled);
    setHovered(hovered_);
}

void Button::setHovered(bool hovered) {
    hovered_ = hovered;
    // The pointer leaves hover while a button is held, so the press shows plain.
    normal_->setHighlight(hovered && isEnabled() ? MenuItem::kHoverHighlight : 0);
}

void Button::draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity) {
    Sprite* p = getShownRenderer();
    // The picture's own transform carries the centring from layoutPictures, so it must be combined
    // with the button's world transform here.
    p->draw(renderer, world * p->getNodeToParentTransform(), displayedOpacity);
    if (!title_->getString().empty())
        title_->draw(renderer, world * title_->getNodeToParentTransform(), displayedOpacity);
}

} // namespace grove

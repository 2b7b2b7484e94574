#include "engine/ui/MenuItemImage.h"

#include "engine/render/SpriteFrameCache.h"

namespace grove {

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& pressed,
                                            Callback callback) {
    return create(normal, pressed, std::string(), std::move(callback));
}

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& pressed,
                                            const std::string& disabled, Callback callback) {
    RefPtr<MenuItemImage> item = makeRef<MenuItemImage>();
    // An empty name leaves its slot null, which getShownImage() relies on for its fallback.
    if (!normal.empty()) item->setNormalImage(normal);
    if (!pressed.empty()) item->setSelectedImage(pressed);
    if (!disabled.empty()) item->setDisabledImage(disabled);
    item->setCallback(std::move(callback));
    return item;
}

RefPtr<Sprite> MenuItemImage::pictureFor(const std::string& name) {
    // Frames are looked up first, so a loaded frame wins over a file of the same name.
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
        return Sprite::createWithSpriteFrame(frame);
    }
    return Sprite::create(name);
}

void MenuItemImage::replace(RefPtr<Node>& slot, Node* image) {
    // Setting the picture already in the slot must not remove it with clean-up and add it again.
    if (slot == image) return;
    if (slot) removeChild(slot.get(), true);
    slot = image;
    if (image) {
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image);
    }
    updateLook();
}

void MenuItemImage::setNormalImage(Node* image) {
    normalName_ = image ? image->getName() : std::string();
    replace(normal_, image);
    setContentSize(image ? image->getContentSize() : Size{});
}
void MenuItemImage::setSelectedImage(Node* image) {
    replace(selectedImage_, image);
}
void MenuItemImage::setDisabledImage(Node* image) {
    replace(disabled_, image);
}
void MenuItemImage::setNormalImage(const std::string& name) {
    setNormalImage(pictureFor(name));
    // The overload called above stored the node's own name, so the name as given has to be written
    // after it.
    normalName_ = name;
}
void MenuItemImage::setSelectedImage(const std::string& name) {
    setSelectedImage(pictureFor(name));
}
void MenuItemImage::setDisabledImage(const std::string& name) {
    setDisabledImage(pictureFor(name));
}

// A disabled item does not show the pressed picture even while selected: without a disabled
// picture it goes straight to the normal one.
Node* MenuItemImage::getShownImage() const {
    if (!enabled_ && disabled_) return disabled_.get();
    if (enabled_ && selected_ && selectedImage_) return selectedImage_.get();
    return normal_.get();
}

void MenuItemImage::updateLook() {
    Node* shown = getShownImage();
    for (Node* image : {normal_.get(), selectedImage_.get(), disabled_.get()}) {
        if (image) image->setVisible(image == shown);
    }
    // Hover brightens the normal look only: never a pressed or disabled one.
    if (auto* normal = dynamic_cast<Sprite*>(normal_.get()))
        normal->setHighlight(hovered_ && enabled_ && !selected_ ? kHoverHighlight : 0);
}

void MenuItemImage::setHovered(bool hovered) {
    MenuItem::setHovered(hovered);
    updateLook();
}

void MenuItemImage::setEnabled(bool enabled) {
    // The base call comes first, here and in the two methods below, because updateLook() reads the
    // flag it changes.
    MenuItem::setEnabled(enabled);
    updateLook();
}

void MenuItemImage::selected() {
    MenuItem::selected();
    updateLook();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateLook();
}

} // namespace grove

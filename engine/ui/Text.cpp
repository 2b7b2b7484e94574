/*
 * Presents a bitmap-font label as a widget. Changes to string, font or alignment go to the label
 * first and then through fitSize, which copies the label's new size to the widget, so the hit area
 * follows the text.
 */
#include "engine/ui/Text.h"

namespace grove {

RefPtr<Text> Text::create() {
    return makeRef<Text>();
}

RefPtr<Text> Text::create(const std::string& text, const std::string& fntName) {
    RefPtr<Text> t = makeRef<Text>();
    t->setFontName(fntName);
    t->setString(text);
    return t;
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    fitSize();
}

void Text::setFontName(const std::string& fntName) {
    fontName_ = fntName;
    label_->setBMFontFilePath(fntName);
    fitSize();
}

void Text::setAlignment(TextHAlignment alignment) {
    label_->setAlignment(alignment);
    fitSize();
}

void Text::setColor(Color3B c) {
    Widget::setColor(c);
    label_->setColor(c);
}

void Text::fitSize() {
    const Size s = label_->getContentSize();
    label_->setPosition(s.width * 0.5f, s.height * 0.5f);
    setContentSize(s);
}

void Text::draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity) {
    // The label is drawn directly rather than as a child node, so its own transform is applied
    // here.
    label_->draw(renderer, world * label_->getNodeToParentTransform(), displayedOpacity);
}

} // namespace grove

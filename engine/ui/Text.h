#pragma once
// Text: a label widget, a line (or lines) of bitmap-font text. Its content
// size follows the text. A missing font shows nothing (logged once).

#include "engine/render/Label.h"
#include "engine/ui/Widget.h"

#include <string>

namespace grove {

class Text : public Widget {
  public:
    static RefPtr<Text> create();
    static RefPtr<Text> create(const std::string& text, const std::string& fntName);

    void setString(const std::string& text);
    // Same as setString.
    void setText(const std::string& text) { setString(text); }
    const std::string& getString() const { return label_->getString(); }
    void setFontName(const std::string& fntName);
    const std::string& getFontName() const { return fontName_; }
    void setAlignment(TextHAlignment alignment);
    Label* getRenderer() const { return label_.get(); }

    void setColor(Color3B c) override;
    void draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity) override;

  private:
    void fitSize();
    RefPtr<Label> label_ = makeRef<Label>();
    std::string fontName_;
};

} // namespace grove

#pragma once
// Label: a line (or lines, split at '\n') of text in a bitmap font. Anchor
// (0.5, 0.5); the content size is the widest line by the number of lines
// times the font's line height. Colour and opacity tint the glyphs. Text is
// UTF-8; characters the font lacks are left out. A missing or malformed font
// gives an empty label (logged once) that draws nothing.

#include "engine/core/Node.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Renderer.h"

#include <string>
#include <vector>

namespace grove {

enum class TextHAlignment { Left, Center, Right };

class Label : public Node {
  public:
    static RefPtr<Label> createWithBMFont(const std::string& fntName, const std::string& text,
                                          TextHAlignment alignment = TextHAlignment::Left);

    Label();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // How lines of different widths line up within the label.
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return alignment_; }
    bool setBMFontFilePath(const std::string& fntName);
    BitmapFont* getFont() const { return font_.get(); }
    // Glyphs laid out for the current text (for tests and measuring).
    size_t getGlyphCount() const { return quads_.size(); }

    void draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity) override;

  private:
    struct GlyphQuad {
        Rect local; // in the label's content space
        Vec2 uvMin, uvMax;
        int page;
    };
    void layout();

    RefPtr<BitmapFont> font_;
    std::string text_;
    TextHAlignment alignment_ = TextHAlignment::Left;
    std::vector<GlyphQuad> quads_;
    // Scratch for draw, kept to avoid allocating each frame.
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace grove

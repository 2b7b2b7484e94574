#pragma once
// Sprite: a node that draws a picture, or one frame of a sheet, over its
// content rectangle. Anchor (0.5, 0.5). The node's colour and opacity tint the
// picture; flips mirror it within its content size; the blend mode says how
// it lands on what is below. A highlight brightens it: the picture is added
// once more over itself at that opacity (buttons under the mouse pointer).
//
// A missing picture or frame never fails creation: the sprite exists, has
// no texture and a zero content size, draws nothing, and the name is logged
// once. Subclasses that must refuse a missing picture use initWithFile.

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

#include <string>

namespace grove {

class Sprite : public Node {
  public:
    static RefPtr<Sprite> create();
    // Picture by content name (TextureCache).
    static RefPtr<Sprite> create(const std::string& file);
    // Part of a picture; rectPx from the picture's top left.
    static RefPtr<Sprite> create(const std::string& file, const Rect& rectPx);
    static RefPtr<Sprite> createWithTexture(Texture* texture);
    static RefPtr<Sprite> createWithTexture(Texture* texture, const Rect& rectPx);
    static RefPtr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    // Frame by name from SpriteFrameCache.
    static RefPtr<Sprite> createWithSpriteFrameName(const std::string& frameName);

    Sprite();

    // Shows the picture; false (and no texture) when it cannot be loaded.
    bool initWithFile(const std::string& file);
    bool initWithSpriteFrameName(const std::string& frameName);

    // Shows the whole texture (null: nothing).
    void setTexture(Texture* texture);
    void setTexture(const std::string& file);
    Texture* getTexture() const { return texture_.get(); }
    // Shows rectPx of the current texture; sets the content size to
    // untrimmedSize (zero: the rectangle's size).
    void setTextureRect(const Rect& rectPx, bool rotated = false, Size untrimmedSize = {});
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }

    void setSpriteFrame(SpriteFrame* frame);
    // Unknown names are logged once and leave the sprite as it was.
    void setSpriteFrame(const std::string& frameName);
    // The frame last set (null when the sprite shows a picture or rectangle).
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_.get() == frame; }

    void setFlippedX(bool flipped) { changeTo(flipX_, flipped); }
    void setFlippedY(bool flipped) { changeTo(flipY_, flipped); }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void setBlendMode(BlendMode mode) { changeTo(blendMode_, mode); }
    BlendMode getBlendMode() const { return blendMode_; }
    // 0 (the default) to 255: how much brighter it is drawn (straight alpha
    // blend only).
    void setHighlight(uint8_t amount) { changeTo(highlight_, amount); }
    uint8_t getHighlight() const { return highlight_; }

    // The drawn quad in local space: corners bottom left, bottom right, top
    // right, top left, with their texture coordinates (flips applied).
    struct Quad {
        Vec2 position[4];
        Vec2 uv[4];
    };
    Quad getLocalQuad() const;

    void draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity) override;

  protected:
    // Draws the quad with the given blend; used by draw and by subclasses that
    // draw elsewhere or differently.
    void drawQuadWith(Renderer& renderer, const Affine& world, uint8_t opacity, BlendMode mode);

    RefPtr<Texture> texture_;
    RefPtr<SpriteFrame> frame_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 frameOffset_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendMode blendMode_ = BlendMode::Alpha;
    uint8_t highlight_ = 0;
};

} // namespace grove

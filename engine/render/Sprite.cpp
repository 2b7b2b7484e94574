#include "engine/render/Sprite.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <utility>

namespace grove {

RefPtr<Sprite> Sprite::create() {
    return makeRef<Sprite>();
}

RefPtr<Sprite> Sprite::create(const std::string& file) {
    RefPtr<Sprite> sprite = makeRef<Sprite>();
    sprite->initWithFile(file);
    return sprite;
}

RefPtr<Sprite> Sprite::create(const std::string& file, const Rect& rectPx) {
    RefPtr<Sprite> sprite = makeRef<Sprite>();
    // The rectangle is applied only after a successful load; otherwise a sprite with no picture
    // would still get the rectangle's content size.
    if (sprite->initWithFile(file)) sprite->setTextureRect(rectPx);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture* texture) {
    RefPtr<Sprite> sprite = makeRef<Sprite>();
    sprite->setTexture(texture);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture* texture, const Rect& rectPx) {
    RefPtr<Sprite> sprite = makeRef<Sprite>();
    sprite->setTexture(texture);
    sprite->setTextureRect(rectPx);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    RefPtr<Sprite> sprite = makeRef<Sprite>();
    sprite->setSpriteFrame(frame);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
    RefPtr<Sprite> sprite = makeRef<Sprite>();
    sprite->initWithSpriteFrameName(frameName);
    return sprite;
}

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

bool Sprite::initWithFile(const std::string& file) {
    Texture* texture = TextureCache::getInstance()->addImage(file);
    setTexture(texture);
    return texture != nullptr;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        logOnce("frame:" + frameName,
                "sprite frame \"" + frameName + "\" is not in any loaded sheet; drawn as nothing");
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    if (texture_.get() != texture) markChanged();
    texture_ = texture;
    frame_ = nullptr;
    if (texture) {
        const Size points = texture->getContentSize();
        setTextureRect({0, 0, points.width, points.height});
    } else {
        // With no texture, setTextureRect is not called, so the rectangle, turn, offset and size
        // are reset here one by one.
        changeTo(rect_, Rect{});
        changeTo(rotated_, false);
        changeTo(frameOffset_, Vec2{});
        setContentSize({});
    }
}

void Sprite::setTexture(const std::string& file) {
    setTexture(TextureCache::getInstance()->addImage(file));
}

void Sprite::setTextureRect(const Rect& rectPx, bool rotated, Size untrimmedSize) {
    changeTo(rect_, rectPx);
    changeTo(rotated_, rotated);
    changeTo(frameOffset_, Vec2{});
    frame_ = nullptr;
    // Both sides must be positive for the untrimmed size to count; 50 x 0 falls back to the
    // rectangle's size.
    const bool hasUntrimmed = untrimmedSize.width > 0 && untrimmedSize.height > 0;
    setContentSize(hasUntrimmed ? untrimmedSize : rectPx.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Holds the frame through the call: setTextureRect clears frame_, which may be its last owner,
    // while still reading the rectangle by reference from inside that frame.
    RefPtr<SpriteFrame> keep(frame);
    if (texture_.get() != frame->getTexture()) markChanged();
    texture_ = frame->getTexture();
    // Re-setting the frame already shown marks nothing: only what differs does.
    const Vec2 oldOffset = frameOffset_;
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    frameOffset_ = oldOffset;
    changeTo(frameOffset_, frame->getOffset());
    // Has to come last, because setTextureRect clears frame_.
    frame_ = std::move(keep);
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    initWithSpriteFrameName(frameName);
}

// Centres the trimmed rectangle in the content size, then shifts it by the offset. For content 100
// x 80, a 60 x 40 rectangle and offset (10, -5), the corner is x0 = 20 + 10 = 30, y0 = 20 - 5 =
// 15. Flipped in x it becomes 100 - (30 + 60) = 10.
Sprite::Quad Sprite::getLocalQuad() const {
    Quad q;
    const Size content = getContentSize();
    const float w = rect_.size.width;
    const float h = rect_.size.height;
    float x0 = (content.width - w) * 0.5f + frameOffset_.x;
    float y0 = (content.height - h) * 0.5f + frameOffset_.y;
    // A flipped trimmed picture also mirrors where it sits in its content.
    if (flipX_) x0 = content.width - (x0 + w);
    if (flipY_) y0 = content.height - (y0 + h);
    q.position[0] = {x0, y0};
    q.position[1] = {x0 + w, y0};
    q.position[2] = {x0 + w, y0 + h};
    q.position[3] = {x0, y0 + h};

    // Rectangles are in the texture's points, so a 2x picture maps the same.
    const float tw = texture_ ? texture_->getContentSize().width : 1.f;
    const float th = texture_ ? texture_->getContentSize().height : 1.f;
    const float left = rect_.origin.x / tw;
    const float top = rect_.origin.y / th;
    if (!rotated_) {
        const float right = (rect_.origin.x + w) / tw;
        const float bottom = (rect_.origin.y + h) / th;
        // Positions grow upwards but v grows downwards, so the lower corners take the larger v.
        q.uv[0] = {left, bottom};
        q.uv[1] = {right, bottom};
        q.uv[2] = {right, top};
        q.uv[3] = {left, top};
    } else {
        // Stored turned clockwise: the picture's up is the sheet's right.
        const float right = (rect_.origin.x + h) / tw;
        const float bottom = (rect_.origin.y + w) / th;
        // The rectangle's size is the unturned one, so the area in the sheet is h wide and w tall.
        // A 60 x 40 picture at the origin of a 128 x 128 sheet spans u to 40/128 and v to 60/128.
        q.uv[0] = {left, top};
        q.uv[1] = {left, bottom};
        q.uv[2] = {right, bottom};
        q.uv[3] = {right, top};
    }
    // Swapping coordinates between displayed corners mirrors the picture the same way whether or
    // not it is stored turned.
    if (flipX_) {
        std::swap(q.uv[0], q.uv[1]);
        std::swap(q.uv[2], q.uv[3]);
    }
    if (flipY_) {
        std::swap(q.uv[0], q.uv[3]);
        std::swap(q.uv[1], q.uv[2]);
    }
    return q;
}

void Sprite::draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity) {
    drawQuadWith(renderer, world, displayedOpacity, blendMode_);
    if (highlight_ > 0 && blendMode_ == BlendMode::Alpha)
        drawQuadWith(renderer, world,
                     static_cast<uint8_t>((displayedOpacity * highlight_ + 127) / 255),
                     BlendMode::Additive);
}

void Sprite::drawQuadWith(Renderer& renderer, const Affine& world, uint8_t opacity,
                          BlendMode mode) {
    // Besides skipping empty quads, this keeps a sprite without a texture from reaching the
    // renderer, where a null texture means a plain coloured quad.
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    const Quad q = getLocalQuad();
    const Color3B c = getColor();
    const Color4B colour{c.r, c.g, c.b, opacity};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = world.apply(q.position[i]);
        v[i].color = colour;
        v[i].uv = q.uv[i];
    }
    renderer.drawQuad(texture_.get(), v, mode);
}

} // namespace grove

#pragma once
// SpriteFrame: one picture inside a texture (a sheet), as a sheet description
// gives it: the rectangle in texture pixels, whether it is stored turned 90
// degrees clockwise, and how it was trimmed (the untrimmed size and the offset
// of the trimmed centre from the untrimmed centre, y up). A frame with no
// texture is allowed and draws nothing.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace grove {

class SpriteFrame : public Ref {
  public:
    // rectPx: x, y from the texture's top left, width and height of the
    // picture as displayed (unturned), in the texture's points (its pixels
    // for a picture of the normal set). originalSize zero = rectPx's size.
    static RefPtr<SpriteFrame> create(Texture* texture, Rect rectPx, bool rotated = false,
                                      Vec2 offset = {}, Size originalSize = {});

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }

  private:
    SpriteFrame() = default;
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

} // namespace grove

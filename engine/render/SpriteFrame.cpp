/*
 * Builds a frame record; an original size with a zero or negative side, such as 64 x 0, is
 * replaced by the rectangle's own size.
 */
#include "engine/render/SpriteFrame.h"

namespace grove {

RefPtr<SpriteFrame> SpriteFrame::create(Texture* texture, Rect rectPx, bool rotated, Vec2 offset,
                                        Size originalSize) {
    RefPtr<SpriteFrame> frame(new SpriteFrame);
    frame->texture_ = texture;
    frame->rect_ = rectPx;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ =
        (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rectPx.size;
    return frame;
}

} // namespace grove

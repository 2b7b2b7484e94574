/*
 * Sums up a frame as hashes instead of drawing it. beginFrame restarts the sum and takes the
 * design fit, and each later call feeds its bytes to add. Draws and clips are also bracketed by
 * beginItem and endItem, which on the output itself record an Item with its own hash and pixel
 * box. Work inside a pushed target reaches only the frame's hash, as it has no place on the output
 * yet. changedArea then compares the item lists of two frames.
 */
#include "engine/render/PictureSignature.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace grove {

namespace {
// 64-bit FNV-1a.
constexpr uint64_t kOffsetBasis = 1469598103934665603ull;
constexpr uint64_t kPrime = 1099511628211ull;
} // namespace

// Each byte goes into both hashes, so the order of the calls counts. Bytes added outside an item
// also alter itemHash_, which does no harm because beginItem restarts it. The template overload
// passes an object's raw bytes, so its types must have no padding.
void PictureSignature::add(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash_ ^= bytes[i];
        hash_ *= kPrime;
        itemHash_ ^= bytes[i];
        itemHash_ *= kPrime;
    }
}

void PictureSignature::addPoint(Vec2 point) {
    // With a scale of 2 and a left margin of 10, x = 3.2 lands on 16.4 and hashes as 16, while 3.3
    // lands on 16.6 and hashes as 17.
    Vec2 px = targetDepth_ > 0 ? point : fit_.toOutput(designSize_, point);
    // Whole pixels: a move too small to show is no change.
    const auto x = static_cast<int32_t>(std::lround(px.x));
    const auto y = static_cast<int32_t>(std::lround(px.y));
    add(x);
    add(y);
    if (inItem_) {
        item_.x0 = std::min(item_.x0, static_cast<int>(x));
        item_.y0 = std::min(item_.y0, static_cast<int>(y));
        item_.x1 = std::max(item_.x1, static_cast<int>(x));
        item_.y1 = std::max(item_.y1, static_cast<int>(y));
    }
}

void PictureSignature::beginItem() {
    inItem_ = targetDepth_ == 0;
    itemHash_ = kOffsetBasis;
    // The box starts inside out, so the first point sets all four sides and an item without points
    // can be told apart in endItem.
    item_ = {0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
             std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
}

void PictureSignature::endItem() {
    if (!inItem_) return;
    inItem_ = false;
    item_.hash = itemHash_;
    // Linear filtering and anti-aliased edges reach a pixel past the corners.
    constexpr int kBleedPx = 2;
    // The extra 1 turns the inclusive maximum into an exclusive end: corners at 10 and 20 give 8
    // to 23, which is pixels 8 to 22.
    if (item_.x0 <= item_.x1) {
        item_.x0 -= kBleedPx;
        item_.y0 -= kBleedPx;
        item_.x1 += kBleedPx + 1;
        item_.y1 += kBleedPx + 1;
    } else {
        item_.x0 = item_.y0 = item_.x1 = item_.y1 = 0;
    }
    items_.push_back(item_);
}

// Items are paired by position, so one inserted call makes the lists incomparable. The result is
// also false when no differing item has a box, as with two equal lists, and x, y, w and h then
// keep their old values.
bool PictureSignature::changedArea(const std::vector<Item>& before, const std::vector<Item>& after,
                                   int& x, int& y, int& w, int& h) {
    if (before.size() != after.size()) return false;
    int x0 = std::numeric_limits<int>::max(), y0 = x0;
    int x1 = std::numeric_limits<int>::min(), y1 = x1;
    for (size_t i = 0; i < before.size(); ++i) {
        const Item& a = before[i];
        const Item& b = after[i];
        if (a.hash == b.hash && a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1)
            continue;
        // What was there goes, what is there now comes.
        for (const Item* it : {&a, &b}) {
            if (it->x0 >= it->x1 || it->y0 >= it->y1) continue;
            x0 = std::min(x0, it->x0);
            y0 = std::min(y0, it->y0);
            x1 = std::max(x1, it->x1);
            y1 = std::max(y1, it->y1);
        }
    }
    if (x0 >= x1 || y0 >= y1) return false;
    x = x0;
    y = y0;
    w = x1 - x0;
    h = y1 - y0;
    return true;
}

void PictureSignature::beginFrame(Color4B clear) {
    designSize_ = output_.getDesignSize();
    fit_ = output_.outputFit();
    hash_ = kOffsetBasis;
    targetDepth_ = 0;
    items_.clear();
    touchedTargets_ = false;
    inItem_ = false;
    inFrame_ = true;
    // RenderTexture compares this index to decide whether its automatic clear is due.
    ++frameIndex_;
    add(pixelWidth());
    add(pixelHeight());
    add(clear);
}

void PictureSignature::endFrame() {
    inFrame_ = false;
}

void PictureSignature::drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                                     const int* indices, int indexCount, BlendMode mode) {
    if (!inFrame_ || !vertices || !indices) return;
    beginItem();
    add('T');
    // The pointer is hashed, not the pixels, so signatures compare only within one run; the
    // version tells states of the same texture apart.
    add(texture);
    add(texture ? texture->getVersion() : 0u);
    add(mode);
    add(indexCount);
    for (int i = 0; i < indexCount; ++i) {
        const int k = indices[i];
        if (k < 0 || k >= vertexCount) continue;
        const Vertex& v = vertices[k];
        addPoint(v.position);
        add(v.color);
        add(v.uv);
    }
    endItem();
}

bool PictureSignature::pushTarget(Texture* target) {
    if (!target || !target->isRenderTarget()) return false;
    add('P');
    add(target);
    ++targetDepth_;
    touchedTargets_ = true;
    return true;
}

void PictureSignature::popTarget() {
    add('p');
    // A stray pop must not take the depth below 0, or beginItem would stop recording items.
    if (targetDepth_ > 0) --targetDepth_;
}

void PictureSignature::clear(Color4B colour) {
    add('C');
    add(colour);
}

void PictureSignature::pushClip(const Rect& rect) {
    beginItem();
    add('K');
    addPoint(rect.origin);
    addPoint({rect.maxX(), rect.maxY()});
    endItem();
}

void PictureSignature::popClip() {
    beginItem();
    add('k');
    endItem();
}

} // namespace grove

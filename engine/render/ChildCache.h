#pragma once
// ChildCache: what Node::cacheChildrenBelow keeps, a picture of a node's
// lowest children at the output's resolution, and the drawing that reuses it.
// The node owns it and tells it when something under those children changed
// (markStale); visitBelow draws them, from the picture while it still holds.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <vector>

namespace grove {

class Node;
class Renderer;

class ChildCache {
  public:
    explicit ChildCache(int belowZ) : belowZ_(belowZ) {}

    // Children with a z-order below this are the cached ones.
    int belowZ() const { return belowZ_; }
    // Something in the cached children changed: the picture is redrawn before
    // it is shown again.
    void markStale() { stale_ = true; }

    // Draws the leading children (sorted, as Node::visit has them) whose
    // z-order is below belowZ() and returns how many there were. world and
    // passDown are what Node::visit hands its children.
    size_t visitBelow(const std::vector<RefPtr<Node>>& children, Renderer& renderer,
                      const Affine& world, uint8_t passDown);

    // How many times the picture has been drawn (for tests and benchmarks).
    uint64_t redrawCount() const { return redraws_; }
    // Output rows of the picture left out when it was last shown, hidden by
    // opaque pictures drawn over it (for tests and benchmarks).
    int hiddenRowCount() const { return hiddenRows_; }

  private:
    // What the picture was drawn for; any difference redraws it.
    struct Key {
        const Renderer* renderer = nullptr;
        int widthPx = 0, heightPx = 0;
        Size design;
        Affine world;
        uint8_t passDown = 255;
        bool operator==(const Key& o) const;
    };
    bool redraw(const std::vector<RefPtr<Node>>& children, size_t count, Renderer& renderer,
                const Affine& world, uint8_t passDown);
    // Draws the picture, leaving out full-width bands of it that the
    // children drawn after it (from index `after`) cover with opaque rows.
    void show(Renderer& renderer, const std::vector<RefPtr<Node>>& children, size_t after,
              const Affine& world, uint8_t passDown) const;

    int belowZ_;
    bool stale_ = true;
    bool valid_ = false;
    // Consecutive shown frames that found the picture stale.
    int staleFrames_ = 0;
    Key key_;
    RefPtr<Texture> target_;
    uint64_t redraws_ = 0;
    mutable int hiddenRows_ = 0;
};

} // namespace grove

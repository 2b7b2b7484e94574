#pragma once
// ProgressTimer: shows part of a sprite's picture by a percentage (0..100).
// Bar type: the shown part grows from the midpoint along the axes whose bar
// change rate is 1 (a rate of 0 keeps that axis whole; midpoint (0, y) with
// rate (1, 0) fills left to right). Radial type: a pie around the midpoint
// that starts at twelve o'clock and sweeps clockwise, or counter-clockwise
// when reversed. The timer draws the sprite's texture and frame with the
// sprite's colour; its own opacity multiplies the sprite's. Anchor (0.5, 0.5),
// content size the sprite's.

#include "engine/core/Node.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace grove {

class ProgressTimer : public Node {
  public:
    enum class Type { Radial, Bar };

    // A timer over sprite (held by the timer); null sprite gives an empty timer.
    static RefPtr<ProgressTimer> create(Sprite* sprite);

    ProgressTimer();

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(Type type) { changeTo(type_, type); }
    Type getType() const { return type_; }
    // Clamped to 0..100.
    void setPercentage(float percent);
    float getPercentage() const { return percentage_; }
    // In the sprite's content, 0..1 on each axis (clamped).
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return midpoint_; }
    // Per axis 0..1 (clamped); Bar only.
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return barChangeRate_; }
    // Radial only: sweep counter-clockwise.
    void setReverseDirection(bool reverse) { changeTo(reverse_, reverse); }
    bool isReverseDirection() const { return reverse_; }

    // The shown area in content space as a fan around its first point (the
    // midpoint for Radial), empty at 0%.
    std::vector<Vec2> shownPolygon() const;

    void draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity) override;

  private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverse_ = false;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace grove

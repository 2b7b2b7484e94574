#pragma once
// Timed changes of a node's opacity and colour. They go through the node's
// virtual setOpacity / setColor, so sprites and labels see them.

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

#include <cstdint>

namespace grove {

// Fades from the opacity at start to `opacity` (0..255).
class FadeTo : public ActionInterval {
  public:
    static RefPtr<FadeTo> create(float durationSec, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    FadeTo(float durationSec, uint8_t opacity);
    uint8_t start_ = 255, end_;
};

// FadeTo 255.
class FadeIn : public FadeTo {
  public:
    static RefPtr<FadeIn> create(float durationSec);

  protected:
    explicit FadeIn(float durationSec) : FadeTo(durationSec, 255) {}
};

// FadeTo 0.
class FadeOut : public FadeTo {
  public:
    static RefPtr<FadeOut> create(float durationSec);

  protected:
    explicit FadeOut(float durationSec) : FadeTo(durationSec, 0) {}
};

// Changes the colour from the one at start to `color`.
class TintTo : public ActionInterval {
  public:
    static RefPtr<TintTo> create(float durationSec, Color3B color);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    TintTo(float durationSec, Color3B color);
    Color3B start_, end_;
};

} // namespace grove

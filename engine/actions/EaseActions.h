#pragma once
// Easing: wraps a timed action and reshapes its progress. Every curve maps
// 0 to 0 and 1 to 1; the wrapped action sees the eased progress, so easing a
// Sequence eases the whole sequence.

#include "engine/actions/Action.h"

namespace grove {

class EaseAction : public ActionInterval {
  public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The curve: progress in, eased progress out.
    virtual float ease(float t) const = 0;

  protected:
    explicit EaseAction(ActionInterval* inner);
    RefPtr<ActionInterval> inner_;
};

// Rate curves: t^rate (in), t^(1/rate) (out), and in-out mirrored at 0.5.
class EaseIn : public EaseAction {
  public:
    static RefPtr<EaseIn> create(ActionInterval* inner, float rate);
    float ease(float t) const override;

  protected:
    EaseIn(ActionInterval* inner, float rate) : EaseAction(inner), rate_(rate) {}
    float rate_;
};

class EaseOut : public EaseAction {
  public:
    static RefPtr<EaseOut> create(ActionInterval* inner, float rate);
    float ease(float t) const override;

  protected:
    EaseOut(ActionInterval* inner, float rate) : EaseAction(inner), rate_(rate) {}
    float rate_;
};

class EaseInOut : public EaseAction {
  public:
    static RefPtr<EaseInOut> create(ActionInterval* inner, float rate);
    float ease(float t) const override;

  protected:
    EaseInOut(ActionInterval* inner, float rate) : EaseAction(inner), rate_(rate) {}
    float rate_;
};

// Exponential curves (2^(10(t-1)) shapes).
class EaseExponentialIn : public EaseAction {
  public:
    static RefPtr<EaseExponentialIn> create(ActionInterval* inner);
    float ease(float t) const override;

  protected:
    using EaseAction::EaseAction;
};

class EaseExponentialOut : public EaseAction {
  public:
    static RefPtr<EaseExponentialOut> create(ActionInterval* inner);
    float ease(float t) const override;

  protected:
    using EaseAction::EaseAction;
};

class EaseExponentialInOut : public EaseAction {
  public:
    static RefPtr<EaseExponentialInOut> create(ActionInterval* inner);
    float ease(float t) const override;

  protected:
    using EaseAction::EaseAction;
};

// Quarter-sine curves.
class EaseSineIn : public EaseAction {
  public:
    static RefPtr<EaseSineIn> create(ActionInterval* inner);
    float ease(float t) const override;

  protected:
    using EaseAction::EaseAction;
};

class EaseSineOut : public EaseAction {
  public:
    static RefPtr<EaseSineOut> create(ActionInterval* inner);
    float ease(float t) const override;

  protected:
    using EaseAction::EaseAction;
};

class EaseSineInOut : public EaseAction {
  public:
    static RefPtr<EaseSineInOut> create(ActionInterval* inner);
    float ease(float t) const override;

  protected:
    using EaseAction::EaseAction;
};

// Overshooting curves: back-out passes the end and settles back.
class EaseBackIn : public EaseAction {
  public:
    static RefPtr<EaseBackIn> create(ActionInterval* inner);
    float ease(float t) const override;

  protected:
    using EaseAction::EaseAction;
};

class EaseBackOut : public EaseAction {
  public:
    static RefPtr<EaseBackOut> create(ActionInterval* inner);
    float ease(float t) const override;

  protected:
    using EaseAction::EaseAction;
};

// Bounces on arrival.
class EaseBounceOut : public EaseAction {
  public:
    static RefPtr<EaseBounceOut> create(ActionInterval* inner);
    float ease(float t) const override;

  protected:
    using EaseAction::EaseAction;
};

} // namespace grove

#pragma once
// Actions made of actions, and the plain wait.
//
// Sequence runs its parts one after another; time left over when a part ends
// goes to the next, so a long frame can finish several parts (instant parts
// included, each exactly once). Spawn runs its parts together and lasts as
// long as the longest. Repeat runs its part a number of times; RepeatForever
// never ends (stop it, or remove the node) and carries over time the same way.
//
// Build them with variadic create: Sequence::create(a, b, c). Null parts are
// skipped. A part must not be running elsewhere.

#include "engine/actions/Action.h"

#include <vector>

namespace grove {

// Does nothing for durationSec.
class DelayTime : public ActionInterval {
  public:
    static RefPtr<DelayTime> create(float durationSec);

  protected:
    explicit DelayTime(float durationSec) : ActionInterval(durationSec) {}
};

class Sequence : public ActionInterval {
  public:
    using Parts = std::vector<RefPtr<ActionInterval>>;
    static RefPtr<Sequence> createWithList(Parts parts);
    template <class... A> static RefPtr<Sequence> create(A&&... parts) {
        return createWithList(Parts{RefPtr<ActionInterval>(parts)...});
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  protected:
    explicit Sequence(Parts parts);
    static float total(const Parts& parts);
    Parts parts_;
    std::vector<double> ends_; // cumulative end time of each part
    size_t current_ = 0;
    bool currentStarted_ = false;
};

class Spawn : public ActionInterval {
  public:
    using Parts = std::vector<RefPtr<ActionInterval>>;
    static RefPtr<Spawn> createWithList(Parts parts);
    template <class... A> static RefPtr<Spawn> create(A&&... parts) {
        return createWithList(Parts{RefPtr<ActionInterval>(parts)...});
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  protected:
    explicit Spawn(Parts parts);
    static float longest(const Parts& parts);
    Parts parts_;
    std::vector<bool> finished_;
};

class Repeat : public ActionInterval {
  public:
    static RefPtr<Repeat> create(ActionInterval* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  protected:
    Repeat(ActionInterval* action, unsigned times);
    RefPtr<ActionInterval> inner_;
    unsigned times_;
    unsigned done_ = 0;
    bool innerRunning_ = false;
};

class RepeatForever : public Action {
  public:
    static RefPtr<RepeatForever> create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dtSec) override;
    bool isDone() const override { return false; }

  protected:
    explicit RepeatForever(ActionInterval* action);
    RefPtr<ActionInterval> inner_;
};

} // namespace grove

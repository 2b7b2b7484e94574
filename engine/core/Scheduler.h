#pragma once
// Scheduler: timers in scheduler time (frame dt times the global time scale).
// A timer belongs to a target node (or to nobody, target nullptr) and has a key
// unique for that target. A timer keeps its target alive until it is
// cancelled or, for a once-timer, has fired.
//
// Cadence: a repeating timer with interval T fires once for every whole T of
// accumulated time and carries the remainder, so a 0.02 s timer fires 50 times
// per second at any frame rate (several times in one long frame). It is handed
// T each time. An every-frame timer (T = 0) fires once a frame with the frame's
// dt. A once-timer fires once when its delay has passed, handed the delay.
//
// Timers run only while their target is running (on stage) and not paused
// (Node::pause). Timers may be added or cancelled from inside any callback;
// a timer added during update() first counts time in the next frame.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace grove {

class Node;

class Scheduler {
  public:
    using TimerFn = std::function<void(float dtSec)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Repeating timer (intervalSec 0 = every frame). Scheduling an existing
    // key of the same target replaces its function and interval and restarts
    // its count.
    void schedule(Node* target, const std::string& key, TimerFn fn, float intervalSec);
    // Fires once after delaySec (0 = in the next update), then is gone.
    void scheduleOnce(Node* target, const std::string& key, TimerFn fn, float delaySec);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAllForTarget(Node* target);
    // Every timer of every target.
    void unscheduleAll();
    bool isScheduled(const Node* target, const std::string& key) const;
    // Live timers (all targets), for tests and benchmarks.
    size_t timerCount() const;

    // Pausing is a flag of the node, shared with its actions' flag only via
    // Node::pause(); these touch the timer side alone.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Scheduler seconds until the next timer that can run now fires: 0 with an
    // every-frame timer or one already due, infinity with none.
    double secondsUntilNextTimer() const;

    // Advances every timer by dtSec (already time-scaled).
    void update(float dtSec);

  private:
    struct Timer {
        RefPtr<Node> target;
        std::string key;
        TimerFn fn;
        double intervalSec = 0;
        double elapsedSec = 0;
        bool once = false;
        bool dead = false;
    };
    Timer* find(const Node* target, const std::string& key);
    const Timer* find(const Node* target, const std::string& key) const;
    void add(Node* target, const std::string& key, TimerFn fn, float sec, bool once);
    void compact();
    static bool runnable(const Timer& t);

    std::vector<Timer> timers_;
    std::vector<Timer> added_;
    bool inUpdate_ = false;
    bool needsCompact_ = false;
};

} // namespace grove

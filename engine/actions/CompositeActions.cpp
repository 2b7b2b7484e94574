/*
 * Drives child actions from a parent's progress or time. Sequence and Spawn turn progress back
 * into seconds and Repeat turns it into rounds, then they start, update and stop their children
 * accordingly; RepeatForever forwards step() instead. A child's callback may stop the parent, so
 * target_ is tested again after a child has run. Sequence, Spawn and Repeat also record which
 * children are running, so that stop() reaches just those.
 */
#include "engine/actions/CompositeActions.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace grove {

namespace {
// Part boundaries are compared in seconds computed from a float progress;
// this absorbs that rounding without ever moving a boundary by a frame.
constexpr double kBoundarySlack = 1e-5;

std::vector<RefPtr<ActionInterval>> withoutNulls(std::vector<RefPtr<ActionInterval>> parts,
                                                 const char* what) {
    // remove_if keeps the order of the remaining parts: A, null, B becomes A, B. One warning
    // covers all the nulls dropped, and the classes below can then use their parts unchecked.
    auto it = std::remove_if(parts.begin(), parts.end(),
                             [](const RefPtr<ActionInterval>& a) { return !a; });
    if (it != parts.end()) logWarning(std::string(what) + ": null part skipped");
    parts.erase(it, parts.end());
    return parts;
}
} // namespace

RefPtr<DelayTime> DelayTime::create(float durationSec) {
    return RefPtr<DelayTime>(new DelayTime(durationSec));
}

// --- Sequence -----------------------------------------------------------------

float Sequence::total(const Parts& parts) {
    float sum = 0;
    for (auto& p : parts)
        if (p) sum += p->getDuration();
    return sum;
}

RefPtr<Sequence> Sequence::createWithList(Parts parts) {
    return RefPtr<Sequence>(new Sequence(withoutNulls(std::move(parts), "Sequence")));
}

// The base is initialised before parts_, so total() reads the list before it is moved away.
Sequence::Sequence(Parts parts) : ActionInterval(total(parts)), parts_(std::move(parts)) {
    // Parts of 1, 0 and 2 seconds give ends of 1, 1 and 3.
    double end = 0;
    for (auto& p : parts_)
        ends_.push_back(end += p->getDuration());
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No part starts here; update() starts each one when it is reached, so it sees the node as the
    // earlier parts left it.
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Earlier parts were stopped as they ended and later ones have not started, so at most the
    // current part needs stopping.
    if (currentStarted_ && current_ < parts_.size()) parts_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // With parts of 1 s and 2 s, t = 0.5 gives now = 1.5: the first part gets update(1) and
    // stop(), the second starts and gets (1.5 - 1) / 2 = 0.25.
    const double now = t >= 1 ? durationSec_ : static_cast<double>(t) * durationSec_;
    while (target_ && current_ < parts_.size()) {
        ActionInterval* part = parts_[current_].get();
        if (!currentStarted_) {
            part->startWithTarget(target_);
            currentStarted_ = true;
        }
        const double end = ends_[current_];
        const double begin = end - part->getDuration();
        // A zero-length part always ends here once reached, so the division below never sees a
        // zero duration.
        if (now + kBoundarySlack >= end) {
            part->update(1);
            // The part may have stopped us (a call-back removing the node).
            if (!target_) return;
            part->stop();
            currentStarted_ = false;
            ++current_;
            continue;
        }
        part->update(static_cast<float>((now - begin) / part->getDuration()));
        break;
    }
}

// --- Spawn --------------------------------------------------------------------

float Spawn::longest(const Parts& parts) {
    float m = 0;
    for (auto& p : parts)
        if (p) m = std::max(m, p->getDuration());
    return m;
}

RefPtr<Spawn> Spawn::createWithList(Parts parts) {
    return RefPtr<Spawn>(new Spawn(withoutNulls(std::move(parts), "Spawn")));
}

// As in Sequence, the base reads the list before it is moved into parts_.
Spawn::Spawn(Parts parts) : ActionInterval(longest(parts)), parts_(std::move(parts)) {}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(parts_.size(), false);
    // All parts start before any is updated, so they all see the node's state at the start.
    for (auto& p : parts_)
        p->startWithTarget(target);
}

void Spawn::stop() {
    // finished_ is empty until the first start, hence the size check; nothing is stopped then.
    for (size_t i = 0; i < parts_.size(); ++i)
        if (i < finished_.size() && !finished_[i]) parts_[i]->stop();
    // Marking everything finished keeps a second stop() from reaching the parts again.
    finished_.assign(parts_.size(), true);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double now = t >= 1 ? durationSec_ : static_cast<double>(t) * durationSec_;
    for (size_t i = 0; i < parts_.size() && target_; ++i) {
        if (finished_[i]) continue;
        ActionInterval* part = parts_[i].get();
        const double d = part->getDuration();
        // With parts of 1 s and 3 s, t = 0.5 gives now = 1.5: the first ends, the second gets 0.5.
        // A zero-length part ends at once and so avoids the division.
        const bool ends = now + kBoundarySlack >= d;
        part->update(ends ? 1.0f : static_cast<float>(now / d));
        // Without a target the spawn was stopped during the update, and stop() has already dealt
        // with this part.
        if (ends && target_) {
            finished_[i] = true;
            part->stop();
        }
    }
}

// --- Repeat -------------------------------------------------------------------

RefPtr<Repeat> Repeat::create(ActionInterval* action, unsigned times) {
    if (!action) {
        logWarning("Repeat: null action");
        return nullptr;
    }
    return RefPtr<Repeat>(new Repeat(action, times));
}

Repeat::Repeat(ActionInterval* action, unsigned times)
    : ActionInterval(action->getDuration() * times), inner_(action), times_(times) {}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    innerRunning_ = false;
    if (times_ > 0) {
        inner_->startWithTarget(target);
        innerRunning_ = true;
    }
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (times_ == 0) return;
    // Progress is counted in rounds, not seconds, so a zero-length inner action needs no division.
    // With 3 rounds, t = 0.5 gives 1.5: one round is finished and the next gets 0.5.
    const double now = t >= 1 ? times_ : static_cast<double>(t) * times_;
    while (target_ && done_ < times_ && now + kBoundarySlack >= done_ + 1.0) {
        inner_->update(1);
        if (!target_) return;
        inner_->stop();
        innerRunning_ = false;
        // Restarted only if a round remains, so the inner action is left stopped after the last
        // one.
        if (++done_ < times_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
    }
    if (target_ && done_ < times_ && innerRunning_) inner_->update(static_cast<float>(now - done_));
}

// --- RepeatForever ------------------------------------------------------------

RefPtr<RepeatForever> RepeatForever::create(ActionInterval* action) {
    if (!action) {
        logWarning("RepeatForever: null action");
        return nullptr;
    }
    return RefPtr<RepeatForever>(new RepeatForever(action));
}

RepeatForever::RepeatForever(ActionInterval* action) : inner_(action) {}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    // The inner action runs as long as this one has a target, so target_ serves as its running
    // flag.
    if (target_) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dtSec) {
    if (!target_) return;
    inner_->step(dtSec);
    // Time past the end of one round starts the next. A zero-length round
    // runs once a frame, not endlessly.
    while (target_ && inner_->isDone()) {
        // Read before the restart below. A 1 s round with 1.3 s elapsed leaves 0.3 s for the next
        // round.
        double over = std::max(0.0, inner_->getElapsed() - inner_->getDuration());
        inner_->stop();
        inner_->startWithTarget(target_);
        if (inner_->getDuration() <= 0) break;
        inner_->step(static_cast<float>(over));
        // With no time left over, the new round gets one step of 0 and waits for the next frame.
        if (over <= 0) break;
    }
}

} // namespace grove

#include "engine/input/KeyInput.h"

#include "engine/core/Node.h"
#include "engine/core/Touch.h"
#include "engine/input/TouchDispatcher.h"

#include <algorithm>
#include <cmath>

namespace grove {

KeyInput::KeyInput(TouchDispatcher& touches) : touches_(touches) {}

KeyInput::~KeyInput() = default;

KeyInput::HandlerId KeyInput::addHandler(Node* owner, int priority, Handler handler) {
    auto e = std::make_shared<Entry>();
    e->id = nextId_++;
    e->owner = owner;
    e->priority = priority;
    e->handler = std::move(handler);
    // Newest first among equal priorities.
    auto at = std::find_if(handlers_.begin(), handlers_.end(),
                           [&](const auto& other) { return other->priority >= priority; });
    handlers_.insert(at, e);
    return e->id;
}

void KeyInput::removeHandler(HandlerId id) {
    std::erase_if(handlers_, [&](const std::shared_ptr<Entry>& e) {
        if (e->id != id) return false;
        e->removed = true;
        return true;
    });
}

void KeyInput::removeHandlersOf(const Node* owner) {
    std::erase_if(handlers_, [&](const std::shared_ptr<Entry>& e) {
        if (e->owner.get() != owner) return false;
        e->removed = true;
        return true;
    });
}

void KeyInput::removeAllHandlers() {
    for (auto& e : handlers_)
        e->removed = true;
    handlers_.clear();
}

void KeyInput::setBackend(InputBackend* backend) {
    backend_ = backend ? backend : &nullBackend_;
}

void KeyInput::queue(ControlEvent event) {
    event.shift = isHeld(Key::LeftShift) || isHeld(Key::RightShift);
    if (backend_->isPointerShown()) backend_->setPointerShown(false);
    queue_.push_back(event);
}

void KeyInput::keyEvent(Key key, bool down, bool repeat) {
    if (key == Key::Unknown) return;
    ControlEvent e;
    e.source = ControlEvent::Source::Keyboard;
    e.key = key;
    e.down = down;
    e.repeat = repeat && down;
    // A shift key counts for the keys after it, not for itself.
    queue(e);
    if (down)
        held_.insert(key);
    else
        held_.erase(key);
}

void KeyInput::padButton(PadButton button, bool down) {
    if (button == PadButton::Count) return;
    ControlEvent e;
    e.source = ControlEvent::Source::Pad;
    e.button = button;
    e.down = down;
    queue(e);
}

void KeyInput::padAxis(PadAxis axis, float value) {
    if (axis != PadAxis::LeftX && axis != PadAxis::LeftY) return;
    if (std::isnan(value)) value = 0;
    value = std::clamp(value, -1.0f, 1.0f);
    int& pushed = stickPushed_[axis == PadAxis::LeftX ? 0 : 1];
    const PadButton negative = axis == PadAxis::LeftX ? PadButton::DpadLeft : PadButton::DpadUp;
    const PadButton positive = axis == PadAxis::LeftX ? PadButton::DpadRight : PadButton::DpadDown;
    const int sign = value > 0 ? 1 : value < 0 ? -1 : 0;
    if (pushed != 0 && (std::fabs(value) < kStickReleaseAt || sign != pushed)) {
        padButton(pushed < 0 ? negative : positive, false);
        pushed = 0;
    }
    if (pushed == 0 && std::fabs(value) >= kStickPressAt) {
        pushed = sign;
        padButton(sign < 0 ? negative : positive, true);
    }
}

void KeyInput::pointerMoved() {
    if (!backend_->isPointerShown()) backend_->setPointerShown(true);
}

void KeyInput::tapAt(Vec2 point) {
    taps_.push_back(point);
}

bool KeyInput::isBackControl(const ControlEvent& e) const {
    if (!e.down || e.repeat) return false;
    return e.is(Key::Escape) || e.is(Key::Backspace) || e.is(Key::AcBack) || e.is(PadButton::B);
}

void KeyInput::deliver(const ControlEvent& event) {
    if (isBackControl(event)) {
        touches_.backKey();
        return;
    }
    // A copy: handlers may add or remove handlers while being asked.
    const auto asked = handlers_;
    for (const auto& e : asked) {
        if (e->removed || !e->handler) continue;
        if (e->handler(event)) {
            lastTaker_ = e->id;
            return;
        }
    }
}

void KeyInput::dispatchPending() {
    if (tapDown_) {
        Touch t;
        t.id = kTapFingerId;
        t.location = tapPoint_;
        touches_.touchesEnded({t});
        tapDown_ = false;
    }
    std::vector<ControlEvent> events;
    events.swap(queue_);
    for (const ControlEvent& e : events)
        deliver(e);
    if (!taps_.empty()) {
        tapPoint_ = taps_.front();
        taps_.pop_front();
        Touch t;
        t.id = kTapFingerId;
        t.location = t.previousLocation = t.startLocation = tapPoint_;
        touches_.touchesBegan({t});
        tapDown_ = true;
    }
}

void KeyInput::discardPending() {
    queue_.clear();
    taps_.clear();
    tapDown_ = false;
}

} // namespace grove

#include "engine/harness/FocusRing.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace grove {

namespace {

// The ring: a bright band round the button with a dark edge outside it, so
// it shows over light and dark pictures alike.
constexpr float kGapPoints = 3;
constexpr float kBandPoints = 3;
constexpr float kEdgePoints = 1.5f;
constexpr Color4B kBandColour{255, 214, 0, 255};
constexpr Color4B kEdgeColour{30, 20, 0, 220};

void frame(Renderer& out, const Rect& inner, float width, Color4B colour) {
    const Affine identity;
    const float x = inner.origin.x, y = inner.origin.y;
    const float w = inner.size.width, h = inner.size.height;
    out.fillRect(identity, Rect(x - width, y - width, w + 2 * width, width), colour);
    out.fillRect(identity, Rect(x - width, y + h, w + 2 * width, width), colour);
    out.fillRect(identity, Rect(x - width, y, width, h), colour);
    out.fillRect(identity, Rect(x + w, y, width, h), colour);
}

} // namespace

FocusRing::FocusRing(Director& director) : director_(director) {
    KeyInput* keys = director_.getKeyInput();
    earlyId_ = keys->addHandler(nullptr, kEarlyPriority,
                                [this](const ControlEvent& e) { return early(e); });
    lateId_ =
        keys->addHandler(nullptr, kLatePriority, [this](const ControlEvent& e) { return late(e); });
    director_.setOverlay([this](Renderer& out) { draw(out); });
}

FocusRing::~FocusRing() {
    director_.getKeyInput()->removeHandler(earlyId_);
    director_.getKeyInput()->removeHandler(lateId_);
    director_.setOverlay({});
}

int FocusRing::focusIndex(const std::vector<ReachableButton>& buttons) const {
    const KeyInput::HandlerId taker = director_.getKeyInput()->lastTaker();
    if (!focusedNode_ || (taker != earlyId_ && taker != lateId_)) return -1;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].node == focusedNode_.get()) return static_cast<int>(i);
    return -1;
}

std::optional<ReachableButton> FocusRing::focused() const {
    std::vector<ReachableButton> buttons = ButtonReport::collect(director_);
    const int i = focusIndex(buttons);
    if (i < 0) return std::nullopt;
    return buttons[i];
}

bool FocusRing::early(const ControlEvent& e) {
    if (!e.down) return false;
    if (e.is(Key::Tab)) return move(e.shift ? -1 : 1);
    if (e.isConfirm() && focused()) return press();
    return false;
}

bool FocusRing::late(const ControlEvent& e) {
    if (!e.down) return false;
    int dx = 0, dy = 0;
    if (e.direction(dx, dy)) return move(dx > 0 || dy > 0 ? 1 : -1);
    if (e.isConfirm()) return press();
    return false;
}

bool FocusRing::move(int step) {
    std::vector<ReachableButton> buttons = ButtonReport::collect(director_);
    if (buttons.empty()) return false;
    const int n = static_cast<int>(buttons.size());
    const int i = focusIndex(buttons);
    // The first key only brings the ring up.
    const int next = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
    focusedNode_ = buttons[next].node;
    director_.requestRedraw();
    return true;
}

bool FocusRing::press() {
    std::vector<ReachableButton> buttons = ButtonReport::collect(director_);
    if (buttons.empty()) return false;
    const int i = focusIndex(buttons);
    director_.requestRedraw();
    if (i < 0) {
        focusedNode_ = buttons[0].node;
        return true;
    }
    director_.getKeyInput()->tapAt(buttons[i].centre);
    return true;
}

void FocusRing::draw(Renderer& out) const {
    if (director_.getKeyInput()->backend().isPointerShown()) return;
    std::optional<ReachableButton> b = focused();
    if (!b) return;
    const Rect box(b->centre.x - b->size.width / 2 - kGapPoints,
                   b->centre.y - b->size.height / 2 - kGapPoints, b->size.width + 2 * kGapPoints,
                   b->size.height + 2 * kGapPoints);
    frame(out, box, kBandPoints, kBandColour);
    const Rect outer(box.origin.x - kBandPoints, box.origin.y - kBandPoints,
                     box.size.width + 2 * kBandPoints, box.size.height + 2 * kBandPoints);
    frame(out, outer, kEdgePoints, kEdgeColour);
}

} // namespace grove

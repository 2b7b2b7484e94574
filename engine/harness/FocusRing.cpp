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
    handlerId_ = director_.getKeyInput()->addHandler(
        nullptr, kHandlerPriority, [this](const ControlEvent& e) { return handle(e); });
    director_.setOverlay([this](Renderer& out) { draw(out); });
}

FocusRing::~FocusRing() {
    director_.getKeyInput()->removeHandler(handlerId_);
    director_.setOverlay({});
}

int FocusRing::focusIndex(const std::vector<ReachableButton>& buttons) const {
    if (!focusedNode_) return -1;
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

bool FocusRing::handle(const ControlEvent& e) {
    if (!e.down) return false;
    int dx = 0, dy = 0;
    bool next = e.is(Key::Tab) && !e.shift;
    bool previous = e.is(Key::Tab) && e.shift;
    if (e.direction(dx, dy)) {
        next = dx > 0 || dy > 0;
        previous = !next;
    }
    const bool confirm = e.isConfirm();
    if (!next && !previous && !confirm) return false;
    std::vector<ReachableButton> buttons = ButtonReport::collect(director_);
    if (buttons.empty()) return false;
    const int n = static_cast<int>(buttons.size());
    int i = focusIndex(buttons);
    director_.requestRedraw();
    if (i < 0) {
        // The first key only brings the ring up.
        focusedNode_ = buttons[previous ? n - 1 : 0].node;
        return true;
    }
    if (confirm) {
        focusedNode_ = buttons[i].node;
        director_.getKeyInput()->tapAt(buttons[i].centre);
        return true;
    }
    i = (i + (next ? 1 : n - 1)) % n;
    focusedNode_ = buttons[i].node;
    return true;
}

void FocusRing::draw(Renderer& out) const {
    if (!focusedNode_ || director_.getKeyInput()->backend().isPointerShown()) return;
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

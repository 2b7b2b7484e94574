#include "engine/harness/PointerHover.h"

#include "engine/core/Director.h"
#include "engine/harness/ButtonReport.h"
#include "engine/ui/Button.h"
#include "engine/ui/MenuItem.h"

namespace grove {

void PointerHover::tell(Node* node, bool hovered) {
    if (auto* item = dynamic_cast<MenuItem*>(node))
        item->setHovered(hovered);
    else if (auto* button = dynamic_cast<Button*>(node))
        button->setHovered(hovered);
}

void PointerHover::update(const Director& director, std::optional<Vec2> pointer) {
    Node* now = nullptr;
    if (pointer && director.getRunningScene() && !director.isInTransition()) {
        for (const ReachableButton& b : ButtonReport::collect(director)) {
            const Rect box(b.centre.x - b.size.width / 2, b.centre.y - b.size.height / 2,
                           b.size.width, b.size.height);
            if (!box.containsPoint(*pointer)) continue;
            // A disabled button under the pointer still takes the tap (and
            // ignores it): nothing below it is hovered.
            if (b.enabled) now = b.node;
            break;
        }
    }
    if (now != hovered_.get()) {
        if (hovered_) tell(hovered_.get(), false);
        hovered_ = now;
    }
    // Told again each frame: a button that changed its look meanwhile (enabled
    // again, a new picture) shows the hover at once.
    if (hovered_) tell(hovered_.get(), true);
}

void PointerHover::clear() {
    if (hovered_) tell(hovered_.get(), false);
    hovered_ = nullptr;
}

} // namespace grove

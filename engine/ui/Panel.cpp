/*
 * Paints the panel's whole content rectangle in one colour, or nothing when its alpha is 0.
 */
#include "engine/ui/Panel.h"

#include "engine/render/Renderer.h"

namespace grove {

RefPtr<Panel> Panel::create(Size size) {
    RefPtr<Panel> p = makeRef<Panel>();
    p->setContentSize(size);
    return p;
}

Panel::Panel() {
    setAnchorPoint({0, 0});
}

void Panel::draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity) {
    if (background_.a == 0) return;
    Color4B c = background_;
    // Adding 127 rounds to nearest: 150 * 200 gives 30127 / 255 = 118.
    c.a = static_cast<uint8_t>((c.a * displayedOpacity + 127) / 255);
    const Size s = getContentSize();
    renderer.fillRect(world, Rect(0, 0, s.width, s.height), c);
}

} // namespace grove

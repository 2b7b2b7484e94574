#include "common/SwitchPicture.h"

#include "engine/render/Sprite.h"

#include <algorithm>

using namespace grove;

RefPtr<Node> SwitchPicture::create(const std::string& words, bool on, const std::string& name) {
    RefPtr<Node> look = Node::create();
    look->setName(name + (on ? ": on" : ": off"));
    RefPtr<Sprite> label = Sprite::create(words);
    RefPtr<Sprite> knob = Sprite::create(on ? kOn : kOff);
    const Size labelSize = label ? label->getContentSize() : Size{};
    const Size knobSize = knob ? knob->getContentSize() : Size{};
    const float width = std::max(labelSize.width, knobSize.width);
    look->setContentSize({width, labelSize.height + knobSize.height});
    // The words on top, the switch under them, both centred.
    if (knob) {
        knob->setPosition(width / 2, knobSize.height / 2);
        look->addChild(knob.get());
    }
    if (label) {
        label->setPosition(width / 2, knobSize.height + labelSize.height / 2);
        look->addChild(label.get());
    }
    return look;
}

#include "common/SwitchPicture.h"

#include "engine/render/Sprite.h"

#include <algorithm>

using namespace grove;

RefPtr<Node> SwitchPicture::create(const std::string& words, bool on, const std::string& name) {
    RefPtr<Node> look = Node::create();
    look->setName(name + (on ? ": on" : ": off"));
    // A missing picture gives an empty sprite of no size.
    RefPtr<Sprite> label = Sprite::create(words);
    RefPtr<Sprite> knob = Sprite::create(on ? kOn : kOff);
    const Size labelSize = label->getContentSize();
    const Size knobSize = knob->getContentSize();
    const float width = std::max(labelSize.width, knobSize.width);
    look->setContentSize({width, labelSize.height + knobSize.height});
    // The words on top, the switch under them, both centred.
    knob->setPosition(width / 2, knobSize.height / 2);
    look->addChild(knob.get());
    label->setPosition(width / 2, knobSize.height + labelSize.height / 2);
    look->addChild(label.get());
    return look;
}

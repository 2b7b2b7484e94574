#include "common/MapToolPanel.h"

#include "engine/actions/Actions.h"
#include "engine/actions/ReducedMotion.h"

using namespace grove;

RefPtr<MapToolPanel> MapToolPanel::create() {
    auto panel = makeRef<MapToolPanel>();
    panel->init();
    return panel;
}

MapToolPanel* MapToolPanel::slideInto(Node* parent, int z) {
    auto panel = create();
    panel->setPosition(0, kHiddenY);
    if (ReducedMotion::isOn())
        panel->runAction(EaseSineOut::create(MoveTo::create(0.4f, {0, 0}).get()));
    else
        panel->runAction(
            Sequence::create(MoveTo::create(0.2f, {0, 20}), MoveTo::create(0.2f, {0, 0})));
    parent->addChild(panel.get(), z);
    return panel.get();
}

void MapToolPanel::slideOut(float afterSec) {
    if (ReducedMotion::isOn()) {
        runAction(Sequence::create(DelayTime::create(afterSec),
                                   EaseSineIn::create(MoveTo::create(0.5f, {0, kHiddenY}).get()),
                                   RemoveSelf::create()));
        return;
    }
    runAction(Sequence::create(DelayTime::create(afterSec), MoveTo::create(0.3f, {0, 20}),
                               MoveTo::create(0.2f, {0, kHiddenY}), RemoveSelf::create()));
}

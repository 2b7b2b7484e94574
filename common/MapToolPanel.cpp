#include "common/MapToolPanel.h"

#include "engine/actions/Actions.h"

using namespace grove;

RefPtr<MapToolPanel> MapToolPanel::create() {
    auto panel = makeRef<MapToolPanel>();
    panel->init();
    return panel;
}

MapToolPanel* MapToolPanel::slideInto(Node* parent, int z) {
    auto panel = create();
    panel->setPosition(0, kHiddenY);
    panel->runAction(Sequence::create(MoveTo::create(0.2f, {0, 20}), MoveTo::create(0.2f, {0, 0})));
    parent->addChild(panel.get(), z);
    return panel.get();
}

void MapToolPanel::slideOut(float afterSec) {
    runAction(Sequence::create(DelayTime::create(afterSec), MoveTo::create(0.3f, {0, 20}),
                               MoveTo::create(0.2f, {0, kHiddenY}), RemoveSelf::create()));
}

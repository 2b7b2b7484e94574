#include "common/MapToolPanel.h"

using namespace grove;

RefPtr<MapToolPanel> MapToolPanel::create() {
    auto panel = makeRef<MapToolPanel>();
    panel->init();
    return panel;
}

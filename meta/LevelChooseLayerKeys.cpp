// The map's keys: turning pages. The buttons (levels, top bar) are reached
// through the engine's focus ring, which is asked after this.

#include "engine/core/Director.h"
#include "engine/input/KeyInput.h"
#include "engine/ui/DialogLayer.h"
#include "engine/ui/PageView.h"
#include "meta/LevelChooseLayer.h"

#include <algorithm>

using namespace grove;

void LevelChooseLayer::onExit() {
    if (Director* director = Director::getInstance())
        director->getKeyInput()->removeHandler(pageKeyHandler_);
    pageKeyHandler_ = 0;
    Layer::onExit();
}

bool LevelChooseLayer::pageKey(const ControlEvent& e) {
    if (!e.down || !pageView_ || !getParent()) return false;
    int dx = 0, dy = 0;
    int step = 0;
    if (e.direction(dx, dy) && dy == 0) step = dx;
    if (e.is(Key::PageUp)) step = -1;
    if (e.is(Key::PageDown)) step = 1;
    if (step == 0 || !DialogLayer::openDialogs(getParent()).empty()) return false;
    const int page = std::clamp(getCurrentPage() + step, 0, kPageCount - 1);
    if (page != getCurrentPage()) pageView_->scrollToPage(page);
    return true;
}

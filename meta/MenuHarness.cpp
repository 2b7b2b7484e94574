#include "meta/MenuHarness.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/DialogLayer.h"
#include "meta/BestScoresLayer.h"
#include "meta/ScreenshotNoticeLayer.h"

namespace orchard {

namespace {

template <class T> const T* topmost() {
    grove::Director* director = grove::Director::getInstance();
    grove::Scene* scene = director ? director->getRunningScene() : nullptr;
    const T* found = nullptr;
    for (grove::DialogLayer* dialog : grove::DialogLayer::openDialogs(scene))
        if (auto* d = dynamic_cast<const T*>(dialog)) found = d;
    return found;
}

void menuDialogsDump(nlohmann::json& dump) {
    if (const auto* scores = topmost<BestScoresLayer>()) {
        nlohmann::json rows = nlohmann::json::array();
        for (const BestScoresLayer::Row& r : scores->getRows())
            rows.push_back({{"level", r.level}, {"stars", r.stars}, {"score", r.score}});
        dump["BestScoresLayer"] = {
            {"page", scores->getPage()}, {"pages", scores->getPageCount()}, {"rows", rows}};
    }
    if (const auto* notice = topmost<ScreenshotNoticeLayer>())
        dump["ScreenshotNoticeLayer"] = {{"saved", notice->isSaved()}, {"path", notice->getPath()}};
}

} // namespace

void installMenuDialogHooks(grove::HarnessHooks& hooks) {
    hooks.dumpWriters.push_back(menuDialogsDump);
}

} // namespace orchard

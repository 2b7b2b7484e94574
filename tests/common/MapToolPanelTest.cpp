// The map's booster bar slides in and out; with calm mode on it never passes
// its rest on the way in nor rises before it leaves, and it takes as long.

#include "common/MapToolPanel.h"

#include "engine/actions/ReducedMotion.h"
#include "engine/core/Scene.h"
#include "engine/harness/HeadlessRunner.h"
#include "record/GlobalData.h"

#include <gtest/gtest.h>

namespace {

TEST(MapToolPanel, CalmSlidesNeverPassTheRest) {
    for (bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "calm" : "lively");
        grove::HeadlessRunner runner;
        GlobalData::instance()->loadPlayerData();
        grove::ReducedMotion::setOn(calm);
        auto scene = grove::Scene::create();
        runner.runScene(scene.get());
        MapToolPanel* panel = MapToolPanel::slideInto(scene.get(), 1);
        float highest = MapToolPanel::kHiddenY;
        for (int k = 0; k < 30; ++k) { // 0.5 s: in by 0.4 s
            runner.advanceFrames(1);
            highest = std::max(highest, panel->getPositionY());
        }
        EXPECT_EQ(panel->getPositionY(), 0);
        EXPECT_EQ(highest > 0, !calm);
        grove::RefPtr<MapToolPanel> keep(panel);
        panel->slideOut(0.1f);
        highest = 0;
        for (int k = 0; k < 33; ++k) { // 0.55 s: gone by 0.6 s
            runner.advanceFrames(1);
            highest = std::max(highest, panel->getPositionY());
        }
        EXPECT_EQ(highest > 0, !calm);
        EXPECT_NE(panel->getParent(), nullptr) << "still leaving";
        runner.advanceFrames(4);
        EXPECT_EQ(panel->getParent(), nullptr);
        grove::ReducedMotion::setOn(false);
    }
}

} // namespace

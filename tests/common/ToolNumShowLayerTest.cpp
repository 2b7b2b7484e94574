// The booster count bar of the map and the wheel: the record's counts, the
// button slots, updates that hide a count of 0, and buttons that answer no tap.

#include "common/ToolNumShowLayer.h"
#include "common/BoardTags.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/harness/HeadlessRunner.h"
#include "engine/render/Label.h"
#include "engine/ui/DialogLayer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "record/GlobalData.h"

#include <gtest/gtest.h>

namespace {

class ToolNumShowLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GlobalData* record = GlobalData::instance();
        record->loadPlayerData();
        record->setToolNum(1, 2);
        record->setToolNum(2, 0);
        record->setToolNum(3, 5);
        auto scene = grove::Scene::create();
        bar_ = ToolNumShowLayer::create();
        scene->addChild(bar_);
        runner_.runScene(scene);
        runner_.advanceFrames(1);
    }
    grove::HeadlessRunner runner_;
    grove::RefPtr<ToolNumShowLayer> bar_;
};

TEST_F(ToolNumShowLayerTest, ShowsTheRecordsCountsEvenZeroUntilUpdated) {
    EXPECT_EQ(bar_->shownCount(1), 2);
    EXPECT_EQ(bar_->shownCount(2), 0);
    EXPECT_EQ(bar_->shownCount(3), 5);
    EXPECT_TRUE(bar_->isCountShown(2)) << "visible at 0 until the first update";
    EXPECT_EQ(bar_->getTheToolPosition(1), grove::Vec2(140, 100));
    EXPECT_EQ(bar_->getTheToolPosition(3), grove::Vec2(340, 100));
    EXPECT_EQ(bar_->getTheToolPosition(4), grove::Vec2(0, 0));
}

TEST_F(ToolNumShowLayerTest, UpdatesAddToTheRecordAndHideCountsNotAboveZero) {
    bar_->updateToolUsedNum(1, -2);
    EXPECT_EQ(bar_->shownCount(1), 0);
    EXPECT_FALSE(bar_->isCountShown(1));
    GlobalData::instance()->setToolNum(2, 3);
    bar_->updateToolUsedNum(2, 0);
    EXPECT_EQ(bar_->shownCount(2), 3);
    EXPECT_TRUE(bar_->isCountShown(2));
    bar_->updateToolUsedNum(0, 5);
    bar_->updateToolUsedNum(4, 5);
    EXPECT_EQ(bar_->shownCount(3), 5) << "other numbers are ignored";
    EXPECT_EQ(bar_->shownCount(4), -1);
}

TEST_F(ToolNumShowLayerTest, ButtonsCarryBadgesAndIgnoreTaps) {
    grove::Menu* menu = nullptr;
    for (const auto& child : bar_->getChildren())
        if (auto* m = dynamic_cast<grove::Menu*>(child.get())) menu = m;
    ASSERT_NE(menu, nullptr);
    for (int b = 1; b <= 3; ++b) {
        auto* button = dynamic_cast<grove::MenuItemImage*>(menu->getChildByTag(b));
        ASSERT_NE(button, nullptr) << b;
        EXPECT_NE(button->getChildByTag(tag(ToolButtonTag::CountBadge)), nullptr) << "badge " << b;
    }
    const int before = GlobalData::instance()->getToolNum(1);
    ASSERT_EQ(runner_.tap({140, 100}), "");
    runner_.advanceFrames(2);
    EXPECT_EQ(GlobalData::instance()->getToolNum(1), before);
    EXPECT_EQ(bar_->shownCount(1), before);
}

// A bar that lands under an open dialog (a reward arriving while the wheel is
// open over the map) leaves the taps to the dialog, though it entered the
// stage after it; one inside a dialog keeps its buttons.
TEST_F(ToolNumShowLayerTest, UnderAnOpenDialogItTakesNoTaps) {
    grove::Scene* scene = runner_.director().getRunningScene();
    auto wheel = grove::makeRef<grove::DialogLayer>("LuckyWheelLayer");
    wheel->openIn(scene, 4);
    auto mapBar = ToolNumShowLayer::create();
    scene->addChild(mapBar, 2);
    auto wheelBar = ToolNumShowLayer::create();
    wheel->addChild(wheelBar, 2);
    runner_.advanceFrames(1);

    const nlohmann::json buttons = runner_.dump()["buttons"];
    ASSERT_EQ(buttons.size(), 3u) << buttons.dump();
    for (const auto& b : buttons)
        EXPECT_EQ(b["owner"], "LuckyWheelLayer") << b.dump();
}

} // namespace

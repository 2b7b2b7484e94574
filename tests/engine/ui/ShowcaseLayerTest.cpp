// The showcase screen works end to end with small content: taps fire a
// burst that clears itself, the arrows turn pages, and the video button
// hands over to its owner and shows the result it reports.
#include "WidgetTestSupport.h"

#include "engine/platform/Content.h"
#include "engine/render/Armature.h"
#include "engine/render/ArmatureDataManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/ShowcaseLayer.h"

#include <gtest/gtest.h>

namespace grove {
namespace {

TEST(ShowcaseLayer, EveryPieceAnswers) {
    Content::setRoot(std::string(ORCHARD_TEST_FIXTURES) + "/widgets");
    ArmatureDataManager::getInstance()->removeAll();
    testsupport::WidgetStage s;
    int videoAsks = 0;
    testing::internal::CaptureStderr(); // the missing font
    RefPtr<ShowcaseLayer> show = ShowcaseLayer::create(
        {"no_font.fnt", "endless_radial.plist", "burst.plist", "Blink", "Blink"},
        [&](ShowcaseLayer* l) {
            ++videoAsks;
            l->showVideoResult(2);
        });
    s.scene->addChild(show, 2);
    s.step(0.5f);
    testing::internal::GetCapturedStderr();

    EXPECT_TRUE(show->getArmature()->getAnimation()->isPlaying());
    EXPECT_GT(show->getEndlessParticle()->getParticleCount(), 0u);

    Widget* burst = show->getButton("Burst 1");
    ASSERT_NE(burst, nullptr);
    const Vec2 at = burst->convertToWorldSpace({10, 10});
    s.send('d', at.x, at.y);
    s.send('u', at.x, at.y);
    EXPECT_EQ(show->getBurstCount(), 1);
    const size_t withBurst = show->getChildrenCount();
    s.step(1.0f);
    EXPECT_EQ(show->getChildrenCount(), withBurst - 1); // removed itself

    Widget* next = show->getButton(">");
    const Vec2 n = next->convertToWorldSpace({5, 5});
    s.send('d', n.x, n.y);
    s.send('u', n.x, n.y);
    s.step(0.5f);
    EXPECT_EQ(show->getPageView()->getCurPageIndex(), 1);

    Widget* video = show->getButton("Video");
    const Vec2 v = video->convertToWorldSpace({5, 5});
    s.send('d', v.x, v.y);
    s.send('u', v.x, v.y);
    EXPECT_EQ(videoAsks, 1);
    EXPECT_EQ(show->getVideoCaption(), "video closed early");
    ArmatureDataManager::getInstance()->removeAll();
}

} // namespace
} // namespace grove

// The pre-level gift dialog: when it opens, the gift it gives, and closing it.

#include "level/BeginLevelLayer.h"
#include "board/BoardProbe.h"
#include "common/BoardTags.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/MenuItemImage.h"
#include "tests/level/IntroTestSupport.h"

using namespace boardtest;
using namespace introtest;

namespace {

// Dropped in from y 1100 in 0.5 s.
constexpr double kDropInSec = 0.55;
// Also the place where the play button appears once a gift is taken, so the same point is tapped
// again later to start play.
const grove::Vec2 kGiftButton{240, 310};
const grove::Vec2 kGiftArea{240, 520};
const grove::Vec2 kCloseButton{410, 650};

} // namespace

using BeginLevelLayerTest = IntroTest;

TEST_F(BeginLevelLayerTest, OpensFromTheFourthLevelWhenAGiftVideoIsReady) {
    struct Case {
        int index;
        bool giftReady;
        bool shown;
    };
    for (const Case& c :
         {Case{0, true, false}, Case{2, true, false}, Case{3, true, true}, Case{3, false, false}}) {
        SCOPED_TRACE(testing::Message() << "level index " << c.index << " ready " << c.giftReady);
        BoardHarness h(std::vector<Level>(c.index + 1, introLevel("1,5")));
        orchard::DesktopServices::instance().setGiftReady(c.giftReady);
        ASSERT_EQ(h.runner().gotoScreen("level", c.index), "");
        h.runner().advanceSeconds(kDropInSec);
        const nlohmann::json dump = h.dump();
        EXPECT_EQ(dialogsOf(dump), c.shown ? std::vector<std::string>{"BeginLevelLayer"}
                                           : std::vector<std::string>{});
        if (!c.shown) continue;
        auto* gift =
            dynamic_cast<BeginLevelLayer*>(h.board()->getChildByTag(tag(BoardTag::Dialog)));
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(gift->getPosition(), grove::Vec2(0, 0));
        EXPECT_EQ(BoardProbe(*h.board()).beginDialog(), gift);
        const auto buttons = buttonsOf(dump);
        for (const char* name :
             {"OG_Select_GiftBtn_1.png", "OG_CloseBtn_1.png", "Gift_blankArea.png"})
            EXPECT_TRUE(has(buttons, name)) << name;
        EXPECT_EQ(gift->getLevelLabel()->getString(), "4");
        // Until it closes the board waits: no intro, no play.
        h.runner().advanceSeconds(5);
        EXPECT_EQ(dialogsOf(h.dump()), std::vector<std::string>{"BeginLevelLayer"});
        EXPECT_FALSE(h.board()->isTouchEnabled());
    }
}

// Either way of taking the gift plays the video once and gives the same gift
// (same seed), which play then applies.
TEST_F(BeginLevelLayerTest, GiftAreaAndGiftButtonGiveTheSameGift) {
    std::vector<int> gifts, moves;
    for (grove::Vec2 where : {kGiftButton, kGiftArea}) {
        BoardHarness h(std::vector<Level>(4, introLevel("1,5")), 11);
        ASSERT_EQ(h.runner().gotoScreen("level", 3), "");
        h.runner().advanceSeconds(kDropInSec);
        h.dump();
        ASSERT_EQ(h.runner().tap(where), "");
        // A second tap before the play button comes picks nothing more.
        ASSERT_EQ(h.runner().tap(where == kGiftArea ? kGiftButton : kGiftArea), "");
        auto* gift =
            dynamic_cast<BeginLevelLayer*>(h.board()->getChildByTag(tag(BoardTag::Dialog)));
        ASSERT_NE(gift, nullptr);
        EXPECT_FALSE(gift->getGiftArea()->isEnabled());
        const int g = GlobalData::instance()->getGiftType();
        EXPECT_GE(g, 0);
        EXPECT_LE(g, 2);
        EXPECT_EQ(gift->getGift(), g);
        h.runner().advanceSeconds(0.35);
        nlohmann::json dump = h.dump();
        EXPECT_EQ(callsOf(dump, "PlayGiftAD"), 1);
        EXPECT_EQ(dump["BeginLevelLayer"]["gift"], g);
        // The gift drawn is named by its caption.
        int captions = 0;
        for (const auto& child : gift->getChildren())
            if (child->getName() == "BeginLevel_GiftTxt" + std::to_string(g) + ".png") ++captions;
        EXPECT_EQ(captions, 1);
        auto buttons = buttonsOf(dump);
        EXPECT_TRUE(has(buttons, "OG_Select_PlayBtn_1.png"));
        EXPECT_FALSE(has(buttons, "OG_Select_GiftBtn_1.png"));
        EXPECT_TRUE(has(dump["sounds"].get<std::vector<std::string>>(), "Music/Gift_Reward.mp3"));

        // Play: the dialog slides up and the target intro follows.
        ASSERT_EQ(h.runner().tap(kGiftButton), "");
        h.runner().advanceSeconds(0.35);
        EXPECT_EQ(dialogsOf(h.dump()), std::vector<std::string>{"TargetShowLayer"});
        EXPECT_EQ(BoardProbe(*h.board()).beginDialog(), nullptr);
        h.runner().advanceSeconds(kStartSec - 0.6 + 0.1);
        EXPECT_TRUE(h.board()->isTouchEnabled());
        gifts.push_back(g);
        moves.push_back(h.board()->model().movesLeft());
    }
    EXPECT_EQ(gifts[0], gifts[1]);
    EXPECT_EQ(moves[0], moves[1]);
    EXPECT_EQ(moves[0], gifts[0] == 0 ? 23 : 20);
}

TEST_F(BeginLevelLayerTest, ClosingWithoutTheGiftStartsWithNone) {
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "close button");
        BoardHarness h(std::vector<Level>(4, introLevel("1,5")));
        ASSERT_EQ(h.runner().gotoScreen("level", 3), "");
        h.runner().advanceSeconds(kDropInSec);
        h.dump();
        auto* gift =
            dynamic_cast<BeginLevelLayer*>(h.board()->getChildByTag(tag(BoardTag::Dialog)));
        ASSERT_NE(gift, nullptr);
        if (backKey)
            h.runner().backKey();
        else
            ASSERT_EQ(h.runner().tap(kCloseButton), "");
        h.runner().advanceFrames(1);
        // The backdrop goes at once; the dialog slides up by 600.
        ASSERT_NE(gift->getBackdrop(), nullptr);
        EXPECT_EQ(gift->getBackdrop()->getParent(), nullptr);
        h.runner().advanceSeconds(0.15);
        EXPECT_GT(gift->getPositionY(), 150);
        EXPECT_LT(gift->getPositionY(), 500);
        h.runner().advanceSeconds(0.2);
        nlohmann::json dump = h.dump();
        EXPECT_EQ(dialogsOf(dump), std::vector<std::string>{"TargetShowLayer"});
        EXPECT_EQ(callsOf(dump, "PlayGiftAD"), 0);
        EXPECT_TRUE(has(dump["sounds"].get<std::vector<std::string>>(), "Music/buttonSub.mp3"));
        EXPECT_EQ(GlobalData::instance()->getGiftType(), -1);
        h.runner().advanceSeconds(kStartSec - 0.6 + 0.1);
        EXPECT_TRUE(h.board()->isTouchEnabled());
        EXPECT_EQ(h.board()->model().movesLeft(), 20);
    }
}

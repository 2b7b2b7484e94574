// Tutorial tips: the picture for the level and tip (localised), the finger
// tracing a finger tip's cells, the first-cell rule, the pulsing text of a
// text tip dismissed by any lift, the order of later tips, and level 2's
// arrows.

#include "board/BoardProbe.h"
#include "common/BoardEffects.h"
#include "engine/render/Sprite.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/BoardTestSupport.h"

#include <cmath>

using namespace boardtest;

namespace {

// Kinds 1 and 3 in a checker pattern: the diagonal 0, 9, 18, 27, 36 is one
// chain of kind 1.
Level checker() {
    Level level;
    for (int r = 0; r < 9; ++r) {
        std::string row;
        for (int c = 0; c < 8; ++c)
            row += (c ? " " : "") + std::string((r + c) % 2 ? "3" : "1");
        level.rows.push_back(row);
    }
    return level;
}

// What the end check does about tips after a move (it runs before the
// level's end is decided): the next tip, except on the first level only
// after something scored.
void endCheckTips(PlayingGameScene* b) {
    if (BoardProbe(*b).tipsLeft() >= 1 &&
        (BoardProbe(*b).currentLevel() == 0 || b->model().score() > 0))
        BoardFixture::showTip(*b, BoardProbe(*b).tipsLeft() == 1 ? BoardProbe(*b).tipsTotal()
                                                                 : BoardProbe(*b).tipsLeft());
}

std::string tipName(BoardHarness& h) {
    const nlohmann::json t = h.dump()["board"]["tipPicture"];
    return t.is_null() ? "" : t.get<std::string>();
}

grove::Node* arrowOf(grove::Node* picture) {
    for (const auto& child : picture->getChildren())
        if (BoardEffects::armatureNameOf(child.get()) == "TutorialArrowAni") return child.get();
    return nullptr;
}

TEST(PlayingGameSceneTutorialTest, PictureNameFollowsLevelTipAndLanguage) {
    struct Case {
        int language;
        const char* name;
    };
    for (const Case& c :
         {Case{-1, "Tutorial_Black_2_1.png"}, Case{0, "Tutorial_Black_2_1.png"},
          Case{1, "L1_Tutorial_Black_2_1.png"}, Case{3, "L3_Tutorial_Black_2_1.png"},
          Case{9, "L9_Tutorial_Black_2_1.png"}, Case{10, "Tutorial_Black_2_1.png"}}) {
        SCOPED_TRACE(c.language);
        Level plain = checker();
        Level tipped = checker();
        tipped.tips = "0,9";
        BoardHarness h({plain, tipped}, 7, {{"User_Language", c.language}});
        h.open(1, 0);
        EXPECT_EQ(tipName(h), c.name);
        EXPECT_LT(BoardProbe(*h.board()).tipPicture()->getOpacity(), 255) << "fading in";
        h.runner().advanceSeconds(0.3);
        grove::Node* picture = BoardProbe(*h.board()).tipPicture();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getPosition(), grove::Vec2(240, 400));
        EXPECT_EQ(picture->getOpacity(), 255) << "faded in within 0.3 s";
    }
}

TEST(PlayingGameSceneTutorialTest, LevelsWithoutTipsShowNone) {
    BoardHarness h({checker()});
    h.open();
    EXPECT_EQ(BoardProbe(*h.board()).tipPicture(), nullptr);
    EXPECT_EQ(h.dump()["board"]["tipState"], 0);
    EXPECT_EQ(h.dump()["board"]["tipsLeft"], 0);
}

TEST(PlayingGameSceneTutorialTest, FingerTracesFiveCellsIn2SecPausesAndRepeats) {
    Level level = checker();
    level.tips = "0,9,18,27,36";
    BoardHarness h({level});
    h.open(0, 0);
    PlayingGameScene* b = h.board();
    ASSERT_NE(BoardProbe(*b).tipFinger(), nullptr);
    EXPECT_EQ(BoardProbe(*b).tipState(), -1);
    EXPECT_EQ(BoardProbe(*b).tipsLeft(), 0);
    grove::Node* finger = BoardProbe(*b).tipFinger();
    EXPECT_EQ(finger->getAnchorPoint(), grove::Vec2(0.3f, 0.9f));

    // Frame by frame: when the finger shows and hides, and where it is when
    // it hides.
    std::vector<double> shows, hides;
    grove::Vec2 atHide;
    bool shown = finger->getScale() > 0;
    const double start = h.runner().timeSec();
    while (h.runner().timeSec() - start < 8.0) {
        h.runner().advanceFrames(1);
        const bool now = finger->getScale() > 0;
        if (now != shown) {
            (now ? shows : hides).push_back(h.runner().timeSec());
            if (!now && hides.size() == 1) atHide = finger->getPosition();
        }
        shown = now;
    }
    // Shown from the start: it hides at the end of the first trace.
    ASSERT_TRUE(BoardProbe(*b).tipFinger());
    ASSERT_GE(hides.size(), 2u);
    ASSERT_GE(shows.size(), 1u);
    const double frame = 1.0 / 60;
    EXPECT_NEAR(hides[0] - start, 2.0, 3 * frame) << "5 cells x 0.4 s";
    EXPECT_NEAR(shows[0] - hides[0], 1.6, 3 * frame) << "the pause";
    EXPECT_NEAR(hides[1] - shows[0], 2.0, 3 * frame) << "and again";
    EXPECT_NEAR(atHide.x, h.centre(36).x, 1);
    EXPECT_NEAR(atHide.y, h.centre(36).y, 1);
}

TEST(PlayingGameSceneTutorialTest, OnlyAChainStartingOnTheFirstCellCounts) {
    Level level = checker();
    level.tips = "0,9,18,27,36";
    BoardHarness h({level});
    h.open();
    PlayingGameScene* b = h.board();
    const int moves = b->model().movesLeft();

    // Another chain of the same kind does nothing, and its lift dismisses
    // nothing.
    h.drawPath({2, 11, 20});
    EXPECT_TRUE(h.chain().empty());
    h.lift();
    EXPECT_EQ(b->model().movesLeft(), moves);
    EXPECT_NE(BoardProbe(*b).tipPicture(), nullptr);
    EXPECT_NE(BoardProbe(*b).tipFinger(), nullptr);
    EXPECT_EQ(BoardProbe(*b).tipState(), -1);
    h.runner().advanceSeconds(0.3);

    // Starting on the tip's first cell: the chain goes on by the normal rules
    // (the rest of the path is not enforced).
    h.drawPath({0, 9, 18});
    EXPECT_EQ(h.chain(), (std::vector<int>{0, 9, 18}));
    EXPECT_EQ(BoardProbe(*b).tipState(), 1);
    EXPECT_NE(BoardProbe(*b).tipPicture(), nullptr) << "still shown while the finger is down";
    h.lift();
    EXPECT_EQ(BoardProbe(*b).tipPicture(), nullptr);
    EXPECT_EQ(BoardProbe(*b).tipFinger(), nullptr);
    EXPECT_EQ(b->model().movesLeft(), moves - 1);
    EXPECT_TRUE(h.dump()["board"]["tipPicture"].is_null());
}

TEST(PlayingGameSceneTutorialTest, TextTipPulsesAndAnyLiftDismissesIt) {
    Level level = checker();
    level.tips = "0,9";
    BoardHarness h({level});
    h.open();
    PlayingGameScene* b = h.board();
    EXPECT_EQ(BoardProbe(*b).tipFinger(), nullptr);
    EXPECT_EQ(BoardProbe(*b).tipState(), 1);
    grove::Node* text = nullptr;
    for (const auto& child : BoardProbe(*b).tipPicture()->getChildren())
        if (auto* s = dynamic_cast<grove::Sprite*>(child.get());
            s && child->getPosition() == grove::Vec2(240, 221))
            text = s;
    ASSERT_NE(text, nullptr);
    h.runner().advanceSeconds(2.5);
    EXPECT_NEAR(text->getScale(), 1.1f, 0.01f);
    h.runner().advanceSeconds(2.5);
    EXPECT_NEAR(text->getScale(), 1.0f, 0.01f);

    // A lift with no chain at all.
    ASSERT_EQ(h.runner().touchDown(0, {240, 760}), "");
    h.runner().advanceSeconds(0.05);
    h.lift();
    EXPECT_EQ(BoardProbe(*b).tipPicture(), nullptr);
}

TEST(PlayingGameSceneTutorialTest, SecondTipComesAfterAScoringMoveOnceTheFirstIsGone) {
    Level plain = checker();
    Level level = checker();
    level.tips = "0,9,18";
    level.tips2 = "3,4";
    BoardHarness h({plain, plain, level});
    h.open(2);
    PlayingGameScene* b = h.board();
    EXPECT_EQ(BoardProbe(*b).tipsTotal(), 2);
    EXPECT_EQ(BoardProbe(*b).tipsLeft(), 1);
    EXPECT_EQ(tipName(h), "Tutorial_Black_3_1.png");

    // While the finger tip waits, a later tip is not shown.
    endCheckTips(b);
    EXPECT_EQ(tipName(h), "Tutorial_Black_3_1.png");
    EXPECT_EQ(BoardProbe(*b).tipsLeft(), 1);

    h.drawPath({0, 9, 18});
    h.lift();
    EXPECT_EQ(BoardProbe(*b).tipPicture(), nullptr);
    h.runner().advanceSeconds(1.0);
    ASSERT_GT(b->model().score(), 0);
    endCheckTips(b);
    EXPECT_EQ(tipName(h), "Tutorial_Black_3_2.png");
    EXPECT_EQ(BoardProbe(*b).tipFinger(), nullptr) << "two cells: a text tip";
    EXPECT_EQ(BoardProbe(*b).tipsLeft(), 0);
    EXPECT_EQ(h.dump()["board"]["tipsLeft"], 0);
    EXPECT_EQ(h.dump()["board"]["tipState"], 1);

    // Nothing after the last tip.
    h.drawPath({6, 15, 22});
    h.lift();
    endCheckTips(b);
    EXPECT_EQ(BoardProbe(*b).tipPicture(), nullptr);
}

TEST(PlayingGameSceneTutorialTest, LevelTwoMirrorsItsArrowForTheFirstTipOnly) {
    Level plain = checker();
    Level level = checker();
    level.tips = "0,9";
    level.tips2 = "0,9";
    BoardHarness h({plain, level});
    h.open(1);
    PlayingGameScene* b = h.board();
    grove::Node* arrow = arrowOf(BoardProbe(*b).tipPicture());
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getPosition(), grove::Vec2(330, 710));
    EXPECT_EQ(arrow->getScaleX(), -1);
    EXPECT_EQ(BoardEffects::playedAnimationOf(arrow), 0);

    h.drawPath({0, 9, 18});
    h.lift();
    h.runner().advanceSeconds(1.0);
    endCheckTips(b);
    ASSERT_NE(BoardProbe(*b).tipPicture(), nullptr);
    arrow = arrowOf(BoardProbe(*b).tipPicture());
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getPosition(), grove::Vec2(350, 700));
    EXPECT_EQ(arrow->getScaleX(), 1);
}

// The first level teaches its tips once per player: replays have none, and
// only going through its last tip counts. Other levels show theirs each time.
TEST(PlayingGameSceneTutorialTest, FirstLevelTipsShowOncePerPlayer) {
    Level first = checker();
    first.tips = "0,9,18";
    first.tips2 = "3,4";
    Level second = checker();
    second.tips = "0,9";
    BoardHarness h({first, second});
    const auto seen = [&h] { return h.dump()["store"].value("Tutorial_FirstLevelSeen", 0); };

    // Left after the first tip: the tutorial has not been seen through.
    h.open(0);
    EXPECT_EQ(tipName(h), "Tutorial_Black_1_1.png");
    h.drawPath({0, 9, 18});
    h.lift();
    h.open(0);
    EXPECT_EQ(tipName(h), "Tutorial_Black_1_1.png") << "shown again";
    EXPECT_EQ(seen(), 0);

    // Through both tips.
    h.drawPath({0, 9, 18});
    h.lift();
    h.runner().advanceSeconds(1.0);
    endCheckTips(h.board());
    EXPECT_EQ(tipName(h), "Tutorial_Black_1_2.png");
    h.drawPath({6, 15, 22});
    h.lift();
    EXPECT_EQ(seen(), 1) << "saved as the last tip goes";

    // A replay: no tips, and a chain may start anywhere.
    h.open(0);
    PlayingGameScene* b = h.board();
    EXPECT_EQ(BoardProbe(*b).tipPicture(), nullptr);
    EXPECT_EQ(BoardProbe(*b).tipsTotal(), 0);
    EXPECT_EQ(BoardProbe(*b).tipsLeft(), 0);
    h.drawPath({2, 11, 20});
    EXPECT_EQ(h.chain(), (std::vector<int>{2, 11, 20}));
    h.lift();
    h.runner().advanceSeconds(1.0);
    endCheckTips(b);
    EXPECT_EQ(BoardProbe(*b).tipPicture(), nullptr);

    // The second level's tip, seen through, is shown on its replay too.
    for (int play = 0; play < 2; ++play) {
        h.open(1);
        EXPECT_EQ(tipName(h), "Tutorial_Black_2_1.png") << "play " << play;
        h.drawPath({6, 15, 22});
        h.lift();
    }
}

} // namespace

// The end of a level on the board: the win banner and the bonus phase, the
// win hand-over and its stars, the out-of-moves banner, the few-moves warning.

#include "board/BoardProbe.h"
#include "common/BoardTags.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/BoardTestSupport.h"

#include <algorithm>
#include <functional>

using namespace boardtest;

namespace {

// Row 0 holds the only kind-1 fruits: the chain 0 1 2 meets the target "1,3".
Level winLevel(int moves) {
    Level level;
    level.rows = {"1 1 1 2 3 2 3 2"};
    for (int r = 1; r < 9; ++r)
        level.rows.push_back(r % 2 ? "2 3 2 3 2 3 2 3" : "3 2 3 2 3 2 3 2");
    level.moves = moves;
    level.targets = "1,3";
    level.scores = "100,200,300";
    return level;
}

std::vector<std::string> takeSounds() {
    return grove::AudioEngine::getInstance()->takePlayedEffects();
}

long countOf(const std::vector<std::string>& sounds, const std::string& name) {
    return std::count(sounds.begin(), sounds.end(), name);
}

// Whether node is a sprite showing picture (a sprite frame or a picture file).
bool showsPicture(const grove::Node* node, const std::string& picture) {
    auto* sprite = dynamic_cast<const grove::Sprite*>(node);
    if (!sprite) return false;
    if (sprite->getSpriteFrame())
        return sprite->getSpriteFrame() ==
               grove::SpriteFrameCache::getInstance()->getSpriteFrameByName(picture);
    const grove::Texture* texture = sprite->getTexture();
    const std::string path = texture ? texture->getPath() : std::string();
    return path.size() >= picture.size() + 1 &&
           path.compare(path.size() - picture.size() - 1, std::string::npos, "/" + picture) == 0;
}

int picturesOn(const grove::Node* parent, const std::string& picture) {
    int n = 0;
    for (const auto& child : parent->getChildren())
        n += showsPicture(child.get(), picture) ? 1 : 0;
    return n;
}

// The bonus phase's fairies now on the board, by tag.
std::vector<int> fairyTags(PlayingGameScene* b) {
    std::vector<int> tags;
    for (const auto& child : b->getChildren())
        if (markerOf(child->getTag()).cell >= 0 && showsPicture(child.get(), "Game_Fairy.png"))
            tags.push_back(child->getTag());
    return tags;
}

// A fruit at rest, from the bottom row up, or null.
grove::Node* restingFruit(PlayingGameScene* b) {
    for (int cell = PlayingGameScene::kCellCount - 1; cell >= 0; --cell) {
        grove::Node* item = b->model().cell(cell).state == 1 ? b->itemOf(cell) : nullptr;
        if (item && b->model().items().count(item) && item->getNumberOfRunningActions() == 0 &&
            !item->getChildByTag(tag(ItemTag::HorizontalMark)) &&
            !item->getChildByTag(tag(ItemTag::VerticalMark)))
            return item;
    }
    return nullptr;
}

void addLineMark(grove::Node* fruit, ItemTag mark) {
    auto sprite = grove::Sprite::createWithSpriteFrameName(mark == ItemTag::HorizontalMark
                                                               ? "OG_GameEffect_Horizontal.png"
                                                               : "OG_GameEffect_Vertical.png");
    fruit->addChild(sprite, 1, tag(mark));
}

// Frames until pred holds (at most maxSec); the time it took, or -1.
double runUntil(BoardHarness& h, const std::function<bool()>& pred, double maxSec = 20) {
    const double start = h.runner().timeSec();
    while (h.runner().timeSec() - start < maxSec) {
        if (pred()) return h.runner().timeSec() - start;
        h.runner().advanceFrames(1);
    }
    return -1;
}

// Opens level index (a winLevel) and wins it on the first move; returns when
// the end check has decided. The stars of the record start at -1 so that the
// hand-over shows.
void winFirstMove(BoardHarness& h, int index) {
    h.open(index);
    GlobalData::instance()->setStarOfLevel(-1);
    h.drawPath({0, 1, 2});
    h.lift();
    ASSERT_GT(runUntil(
                  h, [&] { return h.board()->model().levelWon(); }, 4),
              0);
}

bool handedOver() {
    return GlobalData::instance()->getStarOfLevel() != -1;
}

} // namespace

struct NoBonusCase {
    const char* name;
    int index;
    int movesLeft;
};

class WinWithoutBonus : public ::testing::TestWithParam<NoBonusCase> {};

// No moves left, or the first level: straight to the result 3 s after the banner.
TEST_P(WinWithoutBonus, HandsOverThreeSecondsAfterTheBanner) {
    const NoBonusCase& c = GetParam();
    std::vector<Level> levels(c.index + 1, winLevel(c.movesLeft + 1));
    BoardHarness h(levels);
    winFirstMove(h, c.index);
    PlayingGameScene* b = h.board();
    EXPECT_EQ(b->model().gameOver(), 1);
    EXPECT_FALSE(b->isTouchEnabled());
    EXPECT_EQ(b->model().movesLeft(), c.movesLeft);
    EXPECT_EQ(picturesOn(b, "levelComplete.png"), 1);
    EXPECT_EQ(countOf(takeSounds(), "Music/TargetComplete.mp3"), 1);
    EXPECT_NEAR(runUntil(h, handedOver), 3.0, 0.05);
    EXPECT_EQ(countOf(takeSounds(), "Music/BlastTime.mp3"), 0);
    EXPECT_EQ(b->model().movesLeft(), c.movesLeft);
    EXPECT_EQ(GlobalData::instance()->getChance(), GlobalData::instance()->getWinChance());
}

INSTANTIATE_TEST_SUITE_P(Levels, WinWithoutBonus,
                         ::testing::Values(NoBonusCase{"noMovesLeft", 1, 0},
                                           NoBonusCase{"firstLevel", 0, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BonusPhase, TwoMovesBecomeTwoFairiesAfterHalfASecondWithoutTheShow) {
    BoardHarness h(std::vector<Level>(2, winLevel(3)));
    winFirstMove(h, 1);
    PlayingGameScene* b = h.board();
    takeSounds();
    EXPECT_NEAR(runUntil(h, [&] { return b->model().movesLeft() == 0; }), 3.5, 0.05);
    const auto sounds = takeSounds();
    EXPECT_EQ(countOf(sounds, "Music/BlastTime.mp3"), 1);
    EXPECT_EQ(countOf(sounds, "Music/WowAwesome.mp3"), 0);
    EXPECT_EQ(countOf(sounds, "Music/Fireworks.mp3"), 0);
    EXPECT_EQ(picturesOn(b, "OG_Game_BlastTime.png"), 0);
    EXPECT_EQ(BoardProbe(*b).statusPanel()->getMovesLeft(), 0);
    // A horizontal fairy, then a vertical one.
    std::vector<int> tags = fairyTags(b);
    ASSERT_EQ(tags.size(), 2u);
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(markerOf(tags[0]).dir, LineDirection::Horizontal);
    EXPECT_EQ(markerOf(tags[1]).dir, LineDirection::Vertical);
    // Without their line fruits the next tick is empty: the result 2 s later.
    for (int fairy : tags)
        b->removeChildByTag(fairy);
    EXPECT_NEAR(runUntil(h, handedOver), 1.2 + 2.0, 0.05);
}

// A pause or a booster bought during the bonus phase resumes the bonus, not
// play: the board stays closed and the level stays over until the result.
TEST(BonusPhase, ADialogClosedDuringTheBonusDoesNotReopenTheBoard) {
    for (const bool buy : {false, true}) {
        SCOPED_TRACE(buy ? "booster bought" : "pause");
        BoardHarness h(std::vector<Level>(2, winLevel(5)), 7,
                       {{"Mode1_Level", 30}, {"m_iQianBi", 1000}});
        winFirstMove(h, 1);
        PlayingGameScene* b = h.board();
        h.runner().advanceSeconds(1.0);
        ASSERT_EQ(b->model().boardBusy(), 0);
        h.tap(buy ? 145 : 40, buy ? 90 : 85);
        h.runner().advanceSeconds(0.5);
        ASSERT_EQ(h.dump()["dialogs"].size(), 1u);
        if (buy)
            h.tapButton("Booster_BuyButton_1.png");
        else
            h.runner().backKey();
        h.runner().advanceSeconds(0.5);

        EXPECT_FALSE(b->isTouchEnabled());
        EXPECT_EQ(b->model().gameOver(), 1);
        ASSERT_EQ(h.runner().chain({8, 17, 10}), ""); // three of kind 2
        EXPECT_GE(runUntil(h, handedOver), 0);
        EXPECT_EQ(b->model().movesLeft(), 0);
    }
}

// The whole way: the fairies' line fruits burst on the next tick, and the
// result comes 2 s after the tick that finds nothing left.
TEST(BonusPhase, FairiesLineFruitsBurstOnTheNextTickThenTheResultFollows) {
    BoardHarness h(std::vector<Level>(2, winLevel(3)));
    winFirstMove(h, 1);
    PlayingGameScene* b = h.board();
    auto lineFruits = [&] {
        int n = 0;
        for (int cell = 0; cell < PlayingGameScene::kCellCount; ++cell)
            if (grove::Node* item = b->model().cell(cell).state == 1 ? b->itemOf(cell) : nullptr)
                n += (item->getChildByTag(tag(ItemTag::HorizontalMark)) ||
                      item->getChildByTag(tag(ItemTag::VerticalMark)))
                         ? 1
                         : 0;
        return n;
    };
    h.runner().advanceSeconds(3.5 + 1.0);
    EXPECT_EQ(b->model().movesLeft(), 0);
    EXPECT_TRUE(fairyTags(b).empty());
    const int made = lineFruits();
    EXPECT_GE(made, 1); // two fairies, one cell each (the same cell twice makes one)
    EXPECT_LE(made, 2);
    h.runner().advanceSeconds(0.25);
    EXPECT_EQ(lineFruits(), 0);
    EXPECT_NEAR(runUntil(h, handedOver), 7.9 - 4.75, 0.05);
}

TEST(BonusPhase, SevenMovesGoInGroupsOfThreeAlternatingWithBurstTicks) {
    BoardHarness h(std::vector<Level>(2, winLevel(8)));
    winFirstMove(h, 1);
    PlayingGameScene* b = h.board();
    takeSounds();
    const double won = h.runner().timeSec();

    // The show: banner, and fireworks at once and every 0.6 s until the first tick.
    h.runner().advanceSeconds(3.05);
    EXPECT_EQ(picturesOn(b, "OG_Game_BlastTime.png"), 1);
    auto sounds = takeSounds();
    EXPECT_EQ(countOf(sounds, "Music/BlastTime.mp3"), 1);
    EXPECT_EQ(countOf(sounds, "Music/WowAwesome.mp3"), 1);
    long fireworks = countOf(sounds, "Music/Fireworks.mp3");
    h.runner().advanceSeconds(2.85);
    fireworks += countOf(takeSounds(), "Music/Fireworks.mp3");
    EXPECT_EQ(fireworks, 5);
    EXPECT_EQ(b->model().movesLeft(), 7);

    // Each group of fairies is followed by a tick that bursts line fruits
    // (here marked by hand, as their fairies would): moves change only on
    // the group ticks.
    struct Step {
        double at;
        int movesLeft;
        size_t fairies;
    };
    std::vector<Step> steps;
    std::vector<grove::RefPtr<grove::Node>> marked;
    std::vector<double> burstAt;
    int moves = b->model().movesLeft();
    while (!handedOver() && h.runner().timeSec() - won < 20) {
        h.runner().advanceFrames(1);
        for (auto& fruit : marked)
            if (fruit && !fruit->getParent()) {
                burstAt.push_back(h.runner().timeSec() - won);
                fruit = nullptr;
            }
        if (b->model().movesLeft() == moves) continue;
        moves = b->model().movesLeft();
        const std::vector<int> tags = fairyTags(b);
        steps.push_back({h.runner().timeSec() - won, moves, tags.size()});
        if (steps.size() == 1) takeSounds();
        for (int fairy : tags)
            b->removeChildByTag(fairy);
        if (moves > 0) {
            grove::Node* fruit = restingFruit(b);
            ASSERT_NE(fruit, nullptr);
            addLineMark(fruit,
                        steps.size() % 2 == 0 ? ItemTag::HorizontalMark : ItemTag::VerticalMark);
            marked.emplace_back(fruit);
        }
    }
    const double handOver = h.runner().timeSec() - won;
    ASSERT_EQ(steps.size(), 3u);
    const int expectedMoves[3] = {4, 1, 0};
    const size_t expectedFairies[3] = {3, 3, 1};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(steps[i].at, 6.0 + 2.4 * static_cast<double>(i), 0.05) << i;
        EXPECT_EQ(steps[i].movesLeft, expectedMoves[i]) << i;
        EXPECT_EQ(steps[i].fairies, expectedFairies[i]) << i;
    }
    ASSERT_EQ(burstAt.size(), 2u);
    EXPECT_NEAR(burstAt[0], 7.2, 0.05);
    EXPECT_NEAR(burstAt[1], 9.6, 0.05);
    EXPECT_EQ(countOf(takeSounds(), "Music/Fireworks.mp3"), 0);
    // The tick after the last group finds nothing; the result follows 2 s on.
    EXPECT_NEAR(handOver, 12.0 + 2.0, 0.05);
}

TEST(BonusPhase, LineFruitsLeftOnTheBoardBurstBeforeAnyMoveIsConverted) {
    BoardHarness h(std::vector<Level>(2, winLevel(3)));
    winFirstMove(h, 1);
    PlayingGameScene* b = h.board();
    grove::RefPtr<grove::Node> horizontal(b->itemOf(20));
    grove::RefPtr<grove::Node> vertical(b->itemOf(45));
    addLineMark(horizontal.get(), ItemTag::HorizontalMark);
    addLineMark(vertical.get(), ItemTag::VerticalMark);
    const int score = b->model().score();
    h.runner().advanceSeconds(3.55);
    EXPECT_EQ(horizontal->getParent(), nullptr);
    EXPECT_EQ(vertical->getParent(), nullptr);
    EXPECT_GT(b->model().score(), score);
    EXPECT_EQ(b->model().movesLeft(), 2);
    h.runner().advanceSeconds(1.2);
    EXPECT_EQ(b->model().movesLeft(), 0);
}

struct StarsCase {
    const char* name;
    int score;
    int stars;
};

class StarsFollowTheScore : public ::testing::TestWithParam<StarsCase> {};

// A win on the last move hands over 3 s after the banner, while the bar,
// moving 2 % a tick, is still far behind a big score.
TEST_P(StarsFollowTheScore, AtTheWinHandOver) {
    const StarsCase& c = GetParam();
    BoardHarness h(std::vector<Level>(2, winLevel(1)));
    winFirstMove(h, 1);
    PlayingGameScene* b = h.board();
    b->model().setScore(c.score);
    ASSERT_GT(runUntil(h, handedOver), 0);
    EXPECT_EQ(GlobalData::instance()->getStarOfLevel(), c.stars);
    EXPECT_EQ(b->model().starCount(), c.stars);
    EXPECT_FLOAT_EQ(BoardProbe(*b).scoreBar()->getPercentage(), std::min(100, c.score * 100 / 300));
}

INSTANTIATE_TEST_SUITE_P(Scores, StarsFollowTheScore,
                         ::testing::Values(StarsCase{"three", 300, 3}, StarsCase{"beyond", 900, 3},
                                           StarsCase{"two", 250, 2}, StarsCase{"none", 60, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelFail, OutOfMovesShowsTheBannerOnlyAfterTheRecheck) {
    Level level = winLevel(1);
    level.targets = "1,10";
    BoardHarness h({level});
    h.open();
    PlayingGameScene* b = h.board();
    h.drawPath({0, 1, 2});
    h.lift();
    ASSERT_GT(runUntil(h, [&] { return BoardProbe(*b).moveOutRecheck() == -1; }), 0);
    EXPECT_EQ(b->model().gameOver(), 0);
    EXPECT_EQ(picturesOn(b, "outofmove.png"), 0);
    EXPECT_NEAR(runUntil(h, [&] { return b->model().gameOver(); }), 1.2, 0.05);
    EXPECT_EQ(picturesOn(b, "outofmove.png"), 1);
    EXPECT_EQ(b->model().levelWon(), 0);
    EXPECT_FALSE(b->isTouchEnabled());
    EXPECT_EQ(GlobalData::instance()->getFailType(), 1);
    EXPECT_TRUE(b->isScheduled("MovesZeroToOver"));
    h.runner().advanceSeconds(2.45);
    EXPECT_TRUE(b->isScheduled("MovesZeroToOver"));
    h.runner().advanceSeconds(0.1);
    EXPECT_FALSE(b->isScheduled("MovesZeroToOver"));
    EXPECT_EQ(countOf(takeSounds(), "Music/TargetComplete.mp3"), 0);
}

// A pause opened and closed after the last move, before the end check,
// does not open the board again: no chain is played below zero moves.
TEST(LevelFail, APauseAfterTheLastMoveKeepsTheBoardClosed) {
    Level level = winLevel(1);
    level.targets = "1,10";
    BoardHarness h({level});
    h.open();
    PlayingGameScene* b = h.board();
    h.drawPath({0, 1, 2});
    h.lift();
    ASSERT_GE(runUntil(h, [&] { return !b->model().boardBusy() && b->model().boardSettled(); }), 0);
    ASSERT_EQ(b->model().gameOver(), 0);
    h.tap(40, 85);
    h.runner().advanceSeconds(0.5);
    ASSERT_EQ(h.dump()["dialogs"], nlohmann::json::array({"PausePlayLayer"}));
    h.runner().backKey();
    h.runner().advanceSeconds(0.5);
    ASSERT_EQ(h.dump()["dialogs"], nlohmann::json::array());

    EXPECT_FALSE(b->isTouchEnabled());
    ASSERT_EQ(h.runner().chain({8, 17, 10}), ""); // three of kind 2
    EXPECT_EQ(b->model().movesLeft(), 0);
    EXPECT_GT(runUntil(h, [&] { return b->model().gameOver(); }), 0) << "the level still ends";
    EXPECT_EQ(b->model().levelWon(), 0);
}

TEST(LevelFail, TargetsMetBeforeTheRecheckWinInstead) {
    Level level = winLevel(1);
    level.targets = "1,10";
    BoardHarness h({level});
    h.open();
    PlayingGameScene* b = h.board();
    h.drawPath({0, 1, 2});
    h.lift();
    ASSERT_GT(runUntil(h, [&] { return BoardProbe(*b).moveOutRecheck() == -1; }), 0);
    b->model().targetRemaining(0) = 0;
    EXPECT_NEAR(runUntil(h, [&] { return b->model().gameOver(); }), 1.2, 0.05);
    EXPECT_EQ(b->model().levelWon(), 1);
    EXPECT_EQ(picturesOn(b, "outofmove.png"), 0);
    EXPECT_EQ(picturesOn(b, "levelComplete.png"), 1);
}

TEST(FewMovesWarning, ShowsFromTheSixthLevelOncePerAppearance) {
    std::vector<Level> levels(6, winLevel(6));
    for (Level& level : levels)
        level.targets = "1,10";
    for (int index : {4, 5}) {
        SCOPED_TRACE(index);
        BoardHarness h(levels);
        h.open(index);
        PlayingGameScene* b = h.board();
        takeSounds();
        h.drawPath({0, 1, 2});
        h.lift();
        h.runner().advanceSeconds(2.2);
        EXPECT_EQ(b->model().movesLeft(), 5);
        const bool shown = index == 5;
        grove::Node* warning = b->getChildByTag(tag(BoardTag::Warning));
        EXPECT_EQ(warning != nullptr, shown);
        EXPECT_EQ(countOf(takeSounds(), "Music/MoveLeft.mp3"), shown ? 1 : 0);
        if (!shown) continue;
        EXPECT_EQ(picturesOn(b, "ThreeMoveLeft.png"), 1);
        const float w = warning->getContentSize().width;
        EXPECT_FLOAT_EQ(warning->getPositionY(), 520);
        EXPECT_NEAR(warning->getPositionX(), 480 - w / 2 + 10, 0.5);
        // Still on screen: a second check shows nothing more.
        BoardFixture::targets(*b).checkEnd(0);
        EXPECT_EQ(countOf(takeSounds(), "Music/MoveLeft.mp3"), 0);
        EXPECT_EQ(picturesOn(b, "ThreeMoveLeft.png"), 1);
        // Gone (0.3 + 2.5 + 0.3 s after it came): the next check shows it again.
        h.runner().advanceSeconds(3.2);
        EXPECT_EQ(b->getChildByTag(tag(BoardTag::Warning)), nullptr);
        BoardFixture::targets(*b).checkEnd(0);
        EXPECT_EQ(countOf(takeSounds(), "Music/MoveLeft.mp3"), 1);
    }
}

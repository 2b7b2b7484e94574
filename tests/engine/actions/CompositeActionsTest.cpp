/*
 * Builds sequences, spawns, repeats and eased groups out of simple actions and checks when each
 * part runs and what it leaves behind. Call-backs placed between timed parts record the moment a
 * part ends, and counters show that nothing runs twice or after a stop. The expected values rest
 * on time left over from one part passing into the next within the same frame.
 */
#include "ActionTestSupport.h"

#include <string>
#include <vector>

using namespace grove;
using grove::testing::ActionFixture;
using grove::testing::expectAt;

namespace {

using CompositeActions = ActionFixture;

TEST_F(CompositeActions, SequenceRunsPartsInTurnAndCallsBackOnTheirFrame) {
    std::vector<uint64_t> calls;
    auto record = [&](Node* n) {
        EXPECT_EQ(n, node.get());
        calls.push_back(director.getFrameCount() + 1); // the frame being stepped
    };
    node->runAction(Sequence::create(MoveBy::create(0.5f, {100, 0}), CallFunc::create(record),
                                     MoveBy::create(0.5f, {0, 100}), CallFunc::create(record)));
    // The first move ends at frame 30, so the second is 15 of its 30 frames in, at y = 50.
    frames(45);
    expectAt(*node, 100, 50);
    frames(15);
    expectAt(*node, 100, 100);
    EXPECT_EQ(calls, (std::vector<uint64_t>{30, 60}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActions, OneLongFrameFinishesEveryPartOnceInOrder) {
    std::string log;
    node->runAction(Sequence::create(CallFunc::create([&] { log += "a"; }), DelayTime::create(0.1f),
                                     CallFunc::create([&] { log += "b"; }), DelayTime::create(0.1f),
                                     CallFunc::create([&] { log += "c"; })));
    // One step of 1 s is longer than both delays together, so all five parts must finish inside
    // it, in order.
    director.mainLoopStep(1.0f);
    EXPECT_EQ(log, "abc");
    director.mainLoopStep(1.0f);
    EXPECT_EQ(log, "abc");
}

TEST_F(CompositeActions, SpawnLastsAsLongAsItsLongestPart) {
    bool done = false;
    node->runAction(Sequence::create(
        Spawn::create(MoveTo::create(1, {100, 0}), FadeTo::create(0.5f, 0), ScaleTo::create(0, 2)),
        CallFunc::create([&] { done = true; })));
    // The scale has no duration and is done after the first frame, while the call-back waits for
    // the one-second move.
    frames(1);
    EXPECT_FLOAT_EQ(node->getScale(), 2);
    frames(29);
    EXPECT_EQ(node->getOpacity(), 0);
    expectAt(*node, 50, 0);
    EXPECT_FALSE(done);
    frames(30);
    expectAt(*node, 100, 0, 0);
    EXPECT_TRUE(done);
}

TEST_F(CompositeActions, RepeatRunsItsPartTheGivenNumberOfTimes) {
    int calls = 0;
    node->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.25f, {10, 0}), CallFunc::create([&] { ++calls; })), 3));
    // Rounds end at frames 15, 30 and 45, so frame 44 has seen two. Each round moves on from where
    // the last one ended, giving 3 * 10 = 30.
    frames(44); // 0.733 s
    EXPECT_EQ(calls, 2);
    frames(1);
    EXPECT_EQ(calls, 3);
    expectAt(*node, 30, 0);
    frames(60);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

struct ForeverCase {
    int fps;
    float roundSec;
    int seconds;
    // The play time divided by the round length, whatever the frame rate: 3 / 0.03 = 100.
    int expectedRounds;
};

class RepeatForeverCadence : public ActionFixture,
                             public ::testing::WithParamInterface<ForeverCase> {};

TEST_P(RepeatForeverCadence, CarriesTimeIntoTheNextRound) {
    const ForeverCase c = GetParam();
    int rounds = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(c.roundSec), CallFunc::create([&] { ++rounds; }))));
    // At 144 fps a round is 14.4 frames; rounding each up to 15 would give 28 rounds in 432
    // frames, not 30. At 10 fps a frame spans more than three rounds, and one round a frame would
    // give only 30.
    frames(c.fps * c.seconds, c.fps);
    EXPECT_EQ(rounds, c.expectedRounds);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Rates, RepeatForeverCadence,
                         ::testing::Values(ForeverCase{60, 0.1f, 3, 30},
                                           ForeverCase{144, 0.1f, 3, 30},
                                           ForeverCase{10, 0.03f, 3, 100}));

TEST_F(CompositeActions, EasedSequenceStillEndsOnItsLastPart) {
    // The falling-fruit shape: eased overshoot-and-settle, then a call-back.
    node->setPosition(0, 100);
    bool landed = false;
    // The ease wraps both moves as one action of 0.22 s, so the call-back is due in frame 14, at
    // 0.233 s.
    node->runAction(
        Sequence::create(EaseSineInOut::create(Sequence::create(MoveTo::create(0.18f, {0, -6}),
                                                                MoveTo::create(0.04f, {0, 0}))),
                         CallFunc::create([&] { landed = true; })));
    frames(13); // 0.2167 s
    EXPECT_FALSE(landed);
    frames(1);
    EXPECT_TRUE(landed);
    expectAt(*node, 0, 0, 0);
}

TEST_F(CompositeActions, StoppingASequenceMidwaySkipsTheRest) {
    int calls = 0;
    auto seq = Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; }));
    seq->setTag(7);
    node->runAction(seq);
    // 20 frames are 0.33 s, still inside the delay; the 60 that follow would reach the call-back
    // if the sequence were alive.
    frames(20);
    node->stopActionByTag(7);
    frames(60);
    EXPECT_EQ(calls, 0);
}

} // namespace

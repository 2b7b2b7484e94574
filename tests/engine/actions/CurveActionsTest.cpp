/*
 * Runs moves along curves, rotations, scales, fades and eases, and compares the node with values
 * worked out by hand at chosen frames. Most tests stop once midway, to check the shape of the
 * path, and again on the last frame, to check the landing. At 60 fps a duration of 0.5 s is 30
 * frames and 0.3 s is 18. A tolerance of 0 at the end means that the node must land exactly,
 * however the curve rounds.
 */
#include "ActionTestSupport.h"

#include <functional>
#include <string>

using namespace grove;
using grove::testing::ActionFixture;
using grove::testing::expectAt;

namespace {

using CurveActions = ActionFixture;

TEST_F(CurveActions, BezierToEndsExactlyOnItsEndAndFollowsTheCurve) {
    node->setPosition(10, 10);
    // The points are absolute. Halfway the curve is at (P0 + 3 P1 + 3 P2 + P3) / 8, so x = (10 +
    // 30 + 330 + 110) / 8 = 60 and y = (10 + 330 + 330 + 10) / 8 = 85.
    node->runAction(BezierTo::create(1, {{10, 110}, {110, 110}, {110, 10}}));
    frames(30);
    // Symmetric control polygon: the midpoint is 3/4 of the way up.
    expectAt(*node, 60, 85, 1e-2f);
    frames(30);
    expectAt(*node, 110, 10, 0);
}

TEST_F(CurveActions, BezierByIsRelativeToTheStart) {
    node->setPosition(200, 300);
    // The points are offsets from (200, 300), so the last one, (50, 0), lands on (250, 300).
    node->runAction(BezierBy::create(0.5f, {{0, 50}, {50, 50}, {50, 0}}));
    frames(30);
    expectAt(*node, 250, 300);
}

TEST_F(CurveActions, CardinalSplinePassesThroughEveryPointAndEndsOnTheLast) {
    std::vector<Vec2> pts{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // Three segments of 0.3 s each at 60 fps: points at frames 0, 18, 36, 54.
    node->runAction(CardinalSplineTo::create(0.9f, pts, 0.3f));
    frames(18);
    expectAt(*node, 100, 0, 1e-2f);
    frames(18);
    expectAt(*node, 100, 100, 1e-2f);
    frames(9);
    // Mid-segment the curve bulges outward past the straight chord.
    EXPECT_LT(node->getPositionX(), 50.5f);
    // The tangent at (100, 100) runs from (100, 0) towards (0, 100), so the curve is still rising
    // as it leaves that point.
    EXPECT_GT(node->getPositionY(), 100);
    frames(9);
    expectAt(*node, 0, 100, 0);
}

TEST_F(CurveActions, SplineTensionOneIsStraightAndTensionZeroCurves) {
    Vec2 p0{0, 0}, p1{100, 0}, p2{200, 100}, p3{400, 100};
    // With tension 1 the tangents vanish and the middle is the mean of p1 and p2, (150, 50).
    Vec2 straight = CardinalSplineTo::splinePoint(p0, p1, p2, p3, 1, 0.5f);
    Vec2 curved = CardinalSplineTo::splinePoint(p0, p1, p2, p3, 0, 0.5f);
    EXPECT_NEAR(straight.x, 150, 1e-3);
    EXPECT_NEAR(straight.y, 50, 1e-3);
    // Catmull-Rom tangents (p2-p0)/2 and (p3-p1)/2 pull the middle back.
    EXPECT_NEAR(curved.x, 143.75, 1e-3);
    // The tangents are (100, 50) and (150, 50). An eighth of their difference, (-6.25, 0), is
    // added to the mean (150, 50), which moves x to 143.75 and leaves y alone.
    EXPECT_NEAR(curved.y, 50, 1e-3);
}

TEST_F(CurveActions, CardinalSplineByAndCatmullRomAreRelativeOrAbsoluteAsNamed) {
    node->setPosition(50, 50);
    // The last offset (30, 0) is added to the start (50, 50), which gives (80, 50).
    node->runAction(CardinalSplineBy::create(0.5f, {{0, 0}, {10, 20}, {30, 0}}, 0));
    frames(30);
    expectAt(*node, 80, 50);
    // These points are absolute, so the node ends on (5, 5) although it set out from (80, 50).
    node->runAction(CatmullRomTo::create(0.5f, {{0, 0}, {5, 5}}));
    frames(30);
    expectAt(*node, 5, 5);
}

TEST_F(CurveActions, JumpByHopsAndLandsOnTheDelta) {
    // Two hops share 60 frames, 30 each. The first peaks at frame 15, a quarter of the way along,
    // and is back on the line at frame 30.
    node->runAction(JumpBy::create(1, {100, 0}, 50, 2));
    frames(15); // top of the first hop
    expectAt(*node, 25, 50, 1e-2f);
    frames(15); // between hops, on the line
    expectAt(*node, 50, 0, 1e-2f);
    frames(30);
    expectAt(*node, 100, 0, 0);
}

TEST_F(CurveActions, ConcurrentMovesAddUp) {
    node->runAction(MoveBy::create(1, {100, 0}));
    node->runAction(JumpBy::create(1, {0, 0}, 40, 1));
    // Each action must add only its own change to the position. If this one wrote absolute
    // positions, it would wipe out the x gained by the first move.
    node->runAction(MoveTo::create(0.5f, {0, 20}));
    frames(60);
    expectAt(*node, 100, 20);
}

TEST_F(CurveActions, RotateToTakesTheShortWayAndRotateByDoesNot) {
    // From 350 to 10 the short way is 20 degrees forward, so halfway is 360. The angle ends at 370
    // and is not wrapped to 10, which is why the next check counts from 370.
    node->setRotation(350);
    node->runAction(RotateTo::create(0.5f, 10));
    frames(15);
    EXPECT_NEAR(node->getRotation(), 360, 1e-3);
    frames(15);
    node->runAction(RotateBy::create(0.5f, -720));
    frames(30);
    EXPECT_NEAR(node->getRotation(), 370 - 720, 1e-3);
}

TEST_F(CurveActions, ScaleAndFadeLandOnTheirEnds) {
    node->setScale(2);
    node->runAction(ScaleTo::create(0.3f, 0.5f, 3));
    node->runAction(FadeTo::create(0.3f, 160));
    frames(18);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3);
    EXPECT_EQ(node->getOpacity(), 160);
    // Multiplies the scale already reached: 0.5 * 2 = 1 and 3 * 2 = 6.
    node->runAction(ScaleBy::create(0.3f, 2));
    node->runAction(FadeIn::create(0.3f));
    frames(18);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1);
    EXPECT_FLOAT_EQ(node->getScaleY(), 6);
    EXPECT_EQ(node->getOpacity(), 255);
}

struct EaseCase {
    const char* name;
    std::function<RefPtr<EaseAction>(ActionInterval*)> make;
    // True for curves that leave the range 0 to 1 on the way; for these the check of the halfway
    // position is skipped.
    bool overshoots;
};

class EaseEndPoints : public ActionFixture, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseEndPoints, StartAtZeroEndExactlyOnOneAndMoveInBetween) {
    const EaseCase& c = GetParam();
    // The move is 100 long, so the node's x is 100 times the eased progress.
    auto ease = c.make(MoveTo::create(1, {100, 0}));
    ASSERT_TRUE(ease);
    EXPECT_FLOAT_EQ(ease->getDuration(), 1);
    EXPECT_NEAR(ease->ease(0), 0, 1e-3) << c.name;
    EXPECT_NEAR(ease->ease(1), 1, 1e-3) << c.name;
    node->runAction(ease);
    frames(30);
    if (!c.overshoots) {
        EXPECT_GT(node->getPositionX(), 0) << c.name;
        EXPECT_LT(node->getPositionX(), 100) << c.name;
    }
    frames(30);
    // The curve itself may miss 1 by 1e-3, which would be 0.1 units here; the zero tolerance
    // demands that the action still lands on its target.
    expectAt(*node, 100, 0, 0);
}

// The name of each case becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseEndPoints,
    ::testing::Values(
        EaseCase{"in", [](ActionInterval* a) { return RefPtr<EaseAction>(EaseIn::create(a, 2)); },
                 false},
        EaseCase{"out", [](ActionInterval* a) { return RefPtr<EaseAction>(EaseOut::create(a, 3)); },
                 false},
        EaseCase{"inout",
                 [](ActionInterval* a) { return RefPtr<EaseAction>(EaseInOut::create(a, 2)); },
                 false},
        EaseCase{"expIn",
                 [](ActionInterval* a) { return RefPtr<EaseAction>(EaseExponentialIn::create(a)); },
                 false},
        EaseCase{
            "expOut",
            [](ActionInterval* a) { return RefPtr<EaseAction>(EaseExponentialOut::create(a)); },
            false},
        EaseCase{
            "expInOut",
            [](ActionInterval* a) { return RefPtr<EaseAction>(EaseExponentialInOut::create(a)); },
            false},
        EaseCase{"sineIn",
                 [](ActionInterval* a) { return RefPtr<EaseAction>(EaseSineIn::create(a)); },
                 false},
        EaseCase{"sineOut",
                 [](ActionInterval* a) { return RefPtr<EaseAction>(EaseSineOut::create(a)); },
                 false},
        EaseCase{"sineInOut",
                 [](ActionInterval* a) { return RefPtr<EaseAction>(EaseSineInOut::create(a)); },
                 false},
        EaseCase{"backIn",
                 [](ActionInterval* a) { return RefPtr<EaseAction>(EaseBackIn::create(a)); }, true},
        EaseCase{"backOut",
                 [](ActionInterval* a) { return RefPtr<EaseAction>(EaseBackOut::create(a)); },
                 true},
        EaseCase{"bounceOut",
                 [](ActionInterval* a) { return RefPtr<EaseAction>(EaseBounceOut::create(a)); },
                 false}),
    [](const ::testing::TestParamInfo<EaseCase>& i) { return std::string(i.param.name); });

TEST_F(CurveActions, EaseOutRateShapesTheCurve) {
    // The delay is only something to wrap; ease() is called directly and nothing runs. Rate 2
    // takes the square root, so 0.25 becomes 0.5.
    auto e = EaseOut::create(DelayTime::create(1), 2);
    EXPECT_NEAR(e->ease(0.25f), 0.5f, 1e-5);
    auto s = EaseSineInOut::create(DelayTime::create(1));
    EXPECT_NEAR(s->ease(0.5f), 0.5f, 1e-5);
    auto x = EaseExponentialOut::create(DelayTime::create(1));
    // 1 - 2^(-10 * 0.1) = 1 - 1/2 = 0.5.
    EXPECT_NEAR(x->ease(0.1f), 0.5f, 1e-5);
}

TEST_F(CurveActions, InstantActionsAndTween) {
    float value = 0;
    // Hiding and placing take no time, so the tween starts in the first frame and is halfway, at
    // 15, after 15 frames.
    node->runAction(
        Sequence::create(Hide::create(), Place::create({7, 8}),
                         ActionTween::create(0.5f, 10, 20, [&](Node*, float v) { value = v; })));
    frames(15);
    EXPECT_FALSE(node->isVisible());
    expectAt(*node, 7, 8);
    EXPECT_NEAR(value, 15, 1e-3);
    // Runs beside the unfinished sequence, which carries on to 20.
    node->runAction(Show::create());
    frames(15);
    EXPECT_TRUE(node->isVisible());
    EXPECT_FLOAT_EQ(value, 20);
}

} // namespace

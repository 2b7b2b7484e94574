// Progress timers: the shown area for bar and radial types (midpoint, change
// rate, reverse), its drawing, and the progress-to actions.
#include "RenderTestSupport.h"

#include "engine/render/ProgressFromTo.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/ProgressTo.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace grove {
namespace {

using Poly = std::vector<Vec2>;

// An empty polygon leaves the seeds untouched and gives a box with a negative width and height, so
// it cannot pass for a real expected area.
Rect bounds(const Poly& p) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec2 v : p) {
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

::testing::AssertionResult samePolygon(const Poly& got, const Poly& want) {
    // The size check also guards the loop: when the counts differ `same` starts false and
    // `want[i]` is never read out of range. Points are compared in order, so the same outline
    // listed from another corner fails.
    bool same = got.size() == want.size();
    for (size_t i = 0; same && i < got.size(); ++i) {
        same = std::abs(got[i].x - want[i].x) < 1e-3f && std::abs(got[i].y - want[i].y) < 1e-3f;
    }
    if (same) return ::testing::AssertionSuccess();
    auto text = [](const Poly& p) {
        std::string s;
        for (Vec2 v : p)
            s += "(" + std::to_string(v.x) + "," + std::to_string(v.y) + ") ";
        return s;
    };
    return ::testing::AssertionFailure() << "got " << text(got) << "want " << text(want);
}

// White and opaque, so a covered pixel reads 255 against a black clear. The w x h given here is
// also the content box the expected shapes are measured in.
RefPtr<ProgressTimer> timerOver(int w, int h) {
    return ProgressTimer::create(
        Sprite::createWithTexture(testsupport::solidTexture(w, h, {255, 255, 255, 255})));
}

TEST(ProgressTimerShape, BarGrowsFromTheMidpointAlongItsChangeRate) {
    // The rate says how much each axis follows the percentage, and an axis with rate 0 stays full
    // size: at 25% "bottom up" is 20 * 0.25 = 5 high and still 100 wide. The midpoint is the fixed
    // spot: "from the centre" gives 50 x 10 around (50, 10), hence the origin (25, 5).
    struct Case {
        const char* name;
        Vec2 midpoint, rate;
        float percent;
        Rect expected; // in the 100 x 20 content
    } cases[] = {
        {"left to right", {0, 1}, {1, 0}, 50, {0, 0, 50, 20}},
        {"bottom up", {0, 0}, {0, 1}, 25, {0, 0, 100, 5}},
        {"right to left", {1, 0}, {1, 0}, 30, {70, 0, 30, 20}},
        {"from the centre", {0.5f, 0.5f}, {1, 1}, 50, {25, 5, 50, 10}},
        {"full", {0, 1}, {1, 0}, 100, {0, 0, 100, 20}},
    };
    for (const Case& c : cases) {
        RefPtr<ProgressTimer> timer = timerOver(100, 20);
        timer->setType(ProgressTimer::Type::Bar);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percent);
        const Rect got = bounds(timer->shownPolygon());
        EXPECT_EQ(got, c.expected) << c.name;
    }
    // No percentage is set on this one, so it pins the starting state: no area at all is an empty
    // polygon.
    RefPtr<ProgressTimer> timer = timerOver(100, 20);
    timer->setType(ProgressTimer::Type::Bar);
    EXPECT_TRUE(timer->shownPolygon().empty());
    timer->setPercentage(150);
    EXPECT_EQ(timer->getPercentage(), 100);
    timer->setPercentage(-5);
    EXPECT_EQ(timer->getPercentage(), 0);
}

TEST(ProgressTimerShape, RadialSweepsFromTwelveOClock) {
    RefPtr<ProgressTimer> timer = timerOver(100, 100);
    timer->setType(ProgressTimer::Type::Radial);
    timer->setPercentage(25);
    // A quarter is 90 degrees clockwise with y pointing up: the centre, the top middle, then the
    // corner passed on the way to the right middle.
    EXPECT_TRUE(samePolygon(timer->shownPolygon(), {{50, 50}, {50, 100}, {100, 100}, {100, 50}}));
    timer->setReverseDirection(true);
    EXPECT_TRUE(samePolygon(timer->shownPolygon(), {{50, 50}, {50, 100}, {0, 100}, {0, 50}}));
    timer->setReverseDirection(false);
    timer->setPercentage(100);
    EXPECT_EQ(bounds(timer->shownPolygon()), Rect(0, 0, 100, 100));
}

TEST(ProgressTimerShape, RadialQuarterDrawsOnlyTheTopRight) {
    auto renderer = testsupport::headlessRenderer(SdlRenderer::Mode::Software);
    ASSERT_TRUE(renderer);
    RefPtr<ProgressTimer> timer = timerOver(100, 100);
    // The type is left unset, so this also depends on a new timer being radial.
    timer->setPercentage(25);
    timer->setPosition(240, 400);
    renderer->beginFrame({0, 0, 0, 255});
    timer->visit(*renderer, Affine::identity(), 255);
    Image frame;
    ASSERT_TRUE(renderer->readPixels(frame));
    renderer->endFrame();
    // Each probe is 25 points from the centre (240, 400) on both axes, well inside its quarter.
    EXPECT_EQ(testsupport::atDesign(frame, 265, 425).r, 255); // top right
    EXPECT_EQ(testsupport::atDesign(frame, 215, 425).r, 0);   // top left
    EXPECT_EQ(testsupport::atDesign(frame, 265, 375).r, 0);   // bottom right
}

TEST(ProgressActions, MoveThePercentageOverTheDuration) {
    RefPtr<ProgressTimer> timer = timerOver(10, 10);
    timer->setPercentage(20);
    RefPtr<ProgressTo> to = ProgressTo::create(1.0f, 70);
    to->startWithTarget(timer);
    // The start value is the timer's own 20, so half the duration gives 20 + 50 * 0.5 = 45. The
    // first step counts in full.
    to->step(0.5f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 45);
    to->step(0.5f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 70);
    EXPECT_TRUE(to->isDone());

    RefPtr<ProgressFromTo> fromTo = ProgressFromTo::create(2.0f, 100, 0);
    fromTo->startWithTarget(timer);
    // The given 100 replaces the timer's current 70: a quarter of two seconds gives 100 - 25 = 75,
    // where starting from 70 would give 52.5.
    fromTo->step(0.5f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 75);
}

} // namespace
} // namespace grove

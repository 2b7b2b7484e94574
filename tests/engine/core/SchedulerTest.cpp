/*
 * Drives a real Director one fixed-length frame at a time and counts how often node timers fire. A
 * test schedules lambdas that bump local counters, calls run to advance game time, then compares
 * the counts. No wall clock is read, so results depend only on the frame length and the time
 * scale. The cadence suite varies interval and frame rate; the other tests change pausing,
 * cancelling, scaling or stage membership between runs.
 */
#include "engine/core/Scheduler.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

using namespace grove;

namespace {

struct SchedulerFixture : ::testing::Test {
    Director director;
    RefPtr<Scene> scene = Scene::create();
    SchedulerFixture() { director.runWithScene(scene); }
    void run(double seconds, int fps) {
        // Rounds to the nearest whole frame: 0.49 s at 60 fps is 29.4, so 29 frames, and a further
        // 0.02 s is 1 frame, which lands exactly on 0.5 s.
        long frames = static_cast<long>(seconds * fps + 0.5);
        for (long i = 0; i < frames; ++i)
            director.mainLoopStep(1.0f / fps);
    }
};

struct Cadence {
    float intervalSec;
    int fps;
    double seconds;
    int expectedFires;
};

class TimerCadence : public SchedulerFixture, public ::testing::WithParamInterface<Cadence> {};

// Leftover time must carry over: 0.02 s at 60 fps is 1.2 frames, and a timer that restarted from
// zero would fire every second frame, 30 times instead of 50. The callback gets the interval, not
// the frame time.
TEST_P(TimerCadence, FiresOncePerWholeIntervalWithCarry) {
    const Cadence c = GetParam();
    int fires = 0;
    float handed = 0;
    scene->schedule([&](float dt) { ++fires, handed = dt; }, c.intervalSec, "tick");
    run(c.seconds, c.fps);
    EXPECT_EQ(fires, c.expectedFires);
    EXPECT_FLOAT_EQ(handed, c.intervalSec);
}

INSTANTIATE_TEST_SUITE_P(Rates, TimerCadence,
                         ::testing::Values(Cadence{0.02f, 60, 1, 50}, Cadence{0.02f, 144, 1, 50},
                                           Cadence{0.02f, 60, 10, 500},
                                           Cadence{0.02f, 144, 10, 500}, Cadence{0.07f, 60, 7, 100},
                                           Cadence{3, 30, 9, 3},
                                           // Several fires in one long frame.
                                           Cadence{0.02f, 10, 1, 50}));

TEST_F(SchedulerFixture, EveryFrameTimerGetsTheFrameTime) {
    int fires = 0;
    float last = 0;
    scene->schedule([&](float dt) { ++fires, last = dt; }, 0, "frame");
    run(0.5, 60);
    EXPECT_EQ(fires, 30);
    EXPECT_FLOAT_EQ(last, 1.0f / 60);
}

TEST_F(SchedulerFixture, OnceTimerFiresOnceAfterItsDelay) {
    int fires = 0;
    scene->scheduleOnce([&](float) { ++fires; }, 0.5f, "once");
    run(0.49, 60);
    EXPECT_EQ(fires, 0);
    EXPECT_TRUE(scene->isScheduled("once"));
    run(0.02, 60);
    EXPECT_EQ(fires, 1);
    EXPECT_FALSE(scene->isScheduled("once"));
    run(2, 60);
    EXPECT_EQ(fires, 1);
}

TEST_F(SchedulerFixture, PausingOneNodeStopsOnlyItsTimers) {
    auto a = Node::create(), b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    int fa = 0, fb = 0;
    a->schedule([&](float) { ++fa; }, 0.1f, "t");
    b->schedule([&](float) { ++fb; }, 0.1f, "t");
    a->pause();
    run(1, 60);
    EXPECT_EQ(fa, 0);
    EXPECT_EQ(fb, 10);
    a->resume();
    run(1, 60);
    // Ten, not twenty: the paused second is not made up.
    EXPECT_EQ(fa, 10);
}

TEST_F(SchedulerFixture, CallbacksMayCancelAndRescheduleThemselves) {
    int first = 0, second = 0;
    scene->schedule(
        [&](float) {
            ++first;
            scene->unschedule("a");
            scene->schedule([&](float) { ++second; }, 0.5f, "a");
        },
        0.1f, "a");
    run(0.1, 60);
    EXPECT_EQ(first, 1);
    run(1, 60);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(SchedulerFixture, TimeScaleStretchesSchedulerTime) {
    int fires = 0;
    scene->schedule([&](float) { ++fires; }, 0.1f, "t");
    director.setTimeScale(0.5f);
    // Sixty frames at half scale give 0.5 s of scheduler time.
    run(1, 60);
    EXPECT_EQ(fires, 5);
}

TEST_F(SchedulerFixture, OffStageNodesKeepTheirTimersWaiting) {
    auto n = Node::create();
    int fires = 0;
    n->schedule([&](float) { ++fires; }, 0.1f, "t");
    run(1, 60);
    EXPECT_EQ(fires, 0);
    scene->addChild(n);
    run(1, 60);
    EXPECT_EQ(fires, 10);
}

} // namespace

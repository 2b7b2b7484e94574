// Redrawing only on change: with it on (as a window has it), a step draws
// when the picture differs by a whole output pixel (or colour, texture,
// order) from the last one drawn, or when asked; and the director tells a
// runner how long it may sleep before a step has anything to do.

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/null/NullRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace grove;

namespace {

constexpr float kFrameSec = 1.0f / 60;

// A scene of two overlapping boxes and a small picture, its first frame drawn.
struct Stage {
    Director director;
    NullRenderer renderer{480, 800}; // one pixel a design point
    RefPtr<Scene> scene = makeRef<Scene>();
    // Both boxes are 100 by 60 and lie 30 and 20 apart, so they share an area of 70 by 40.
    // Swapping their z-order is visible because of that overlap.
    RefPtr<LayerColor> box = LayerColor::create({200, 40, 40, 255}, 100, 60);
    RefPtr<LayerColor> other = LayerColor::create({40, 40, 200, 255}, 100, 60);
    RefPtr<Sprite> picture;

    Stage() {
        director.setRenderer(&renderer);
        director.setDrawOnlyOnChange(true);
        // Four by four pixels of four bytes each, all opaque white.
        std::vector<uint8_t> rgba(4 * 4 * 4, 255);
        auto texture = Texture::createFromPixels(4, 4, rgba.data());
        picture = Sprite::createWithTexture(texture.get());
        picture->setPosition(300, 300);
        box->setPosition(50, 50);
        other->setPosition(80, 70);
        scene->addChild(box.get(), 1);
        scene->addChild(other.get(), 2);
        scene->addChild(picture.get(), 3);
        director.runWithScene(scene.get());
        // Later steps are compared with this picture. Without it the first step of a test would
        // draw even when nothing had changed.
        step(); // the first picture
    }
    // Runs one whole loop step and tells whether it drew, which is what nearly all the tests here
    // ask.
    bool step(float dtSec = kFrameSec) {
        director.mainLoopStep(dtSec);
        return director.didDrawLastStep();
    }
};

// Lets a test use the stage's members directly. The table test below builds plain Stage objects
// instead, because it needs a new one for each case.
struct RedrawFixture : ::testing::Test, Stage {};

TEST(DirectorRedraw, AStepDrawsOnlyWhenThePictureChanged) {
    struct Case {
        const char* what;
        std::function<void(Stage&)> change;
        bool draws;
    };
    const std::vector<Case> cases = {
        {"nothing", [](Stage&) {}, false},
        {"the same position again", [](Stage& f) { f.box->setPosition(50, 50); }, false},
        {"a move of a third of a pixel", [](Stage& f) { f.box->setPosition(50.3f, 50); }, false},
        {"a move of two pixels", [](Stage& f) { f.box->setPosition(52, 50); }, true},
        {"a scale", [](Stage& f) { f.box->setScale(1.5f); }, true},
        {"a rotation", [](Stage& f) { f.box->setRotation(30); }, true},
        {"hidden", [](Stage& f) { f.box->setVisible(false); }, true},
        {"an opacity", [](Stage& f) { f.box->setOpacity(128); }, true},
        {"a colour",
         [](Stage& f) {
             f.box->setColor({0, 255, 0});
         },
         true},
        {"a z-order that swaps the boxes", [](Stage& f) { f.box->setLocalZOrder(5); }, true},
        {"a child added",
         [](Stage& f) {
             // The scene keeps the new layer alive; the pointer returned by create() is gone after
             // this statement.
             f.scene->addChild(LayerColor::create({0, 0, 0, 255}, 10, 10).get());
         },
         true},
        {"a child removed", [](Stage& f) { f.other->removeFromParent(); }, true},
        {"a sprite flipped", [](Stage& f) { f.picture->setFlippedX(true); }, true},
        {"a sprite's other part of its picture",
         [](Stage& f) {
             f.picture->setTextureRect({0, 0, 2, 2});
         },
         true},
        {"a sprite's blend", [](Stage& f) { f.picture->setBlendMode(BlendMode::Additive); }, true},
        {"asked for (an expose)", [](Stage& f) { f.director.requestRedraw(); }, true},
    };
    for (const Case& c : cases) {
        // A fresh stage for each case keeps one change from hiding or causing the next. The second
        // step shows that a change, and also a request to redraw, is used up by one drawing.
        Stage f;
        c.change(f);
        EXPECT_EQ(f.step(), c.draws) << c.what;
        EXPECT_FALSE(f.step()) << c.what << ": drawn once, not again";
    }
}

TEST_F(RedrawFixture, SubPixelMovesAreDrawnOnceTheyAddUpToAPixel) {
    int drawn = 0;
    for (int i = 1; i <= 10; ++i) {
        // Each position is worked out from 50 and not added to the last one. Every move is below a
        // pixel, so a comparison with the previous step instead of the last drawn picture would
        // miss them all.
        box->setPositionX(50 + 0.2f * static_cast<float>(i));
        drawn += step() ? 1 : 0;
    }
    // 50.0 -> 52.0 in fifths: the rounded corners move at 50.6 and 51.6.
    EXPECT_EQ(drawn, 2);
}

TEST_F(RedrawFixture, ARunningActionDrawsAndKeepsTheLoopAwakeUntilItEnds) {
    box->runAction(MoveBy::create(0.5f, {120, 0}).get());
    // Zero means the runner may not sleep, since a running action needs every frame.
    EXPECT_EQ(director.secondsUntilNextWork(), 0);
    int drawn = 0, steps = 0;
    // The limit of 100 steps ends the loop if the action never finishes, so the test fails instead
    // of hanging.
    while (box->getNumberOfRunningActions() > 0 && steps < 100) {
        drawn += step() ? 1 : 0;
        ++steps;
    }
    // Half a second at 60 steps a second is 30; one step either way allows for rounding in the
    // summed frame times.
    EXPECT_NEAR(steps, 30, 1);
    EXPECT_EQ(drawn, steps) << "four pixels a frame: every frame shows a move";
    // Infinity means no timer or action is waiting, so the runner may sleep until something else
    // wakes it.
    EXPECT_TRUE(std::isinf(director.secondsUntilNextWork()));
    EXPECT_FALSE(step());
}

TEST_F(RedrawFixture, ATimerThatChangesNothingWakesTheLoopButDrawsNothing) {
    int fired = 0;
    scene->schedule([&](float) { ++fired; }, 0.5f, "tick");
    EXPECT_NEAR(director.secondsUntilNextWork(), 0.5, 1e-4);
    // 0.2 of the 0.5 seconds have passed, which leaves 0.3.
    step(0.2f);
    EXPECT_NEAR(director.secondsUntilNextWork(), 0.3, 1e-4);
    director.setTimeScale(0.5f); // scheduler time runs at half speed
    // The answer is in real seconds: 0.3 seconds of scheduler time take 0.6 at half speed.
    EXPECT_NEAR(director.secondsUntilNextWork(), 0.6, 1e-4);
    director.setTimeScale(1);
    // This completes the 0.5 seconds, so the timer fires, yet it touches no node and the step
    // draws nothing.
    EXPECT_FALSE(step(0.3f));
    EXPECT_EQ(fired, 1);

    scene->pause(); // a paused node's timers are not due
    // The timer is still scheduled; it is the pause that takes it out of the reckoning.
    EXPECT_TRUE(std::isinf(director.secondsUntilNextWork()));
    scene->resume();
    scene->scheduleUpdate(); // every frame: no sleeping
    EXPECT_EQ(director.secondsUntilNextWork(), 0);
}

TEST_F(RedrawFixture, ATimerThatMovesANodeDraws) {
    scene->schedule([this](float) { box->setPositionY(box->getPositionY() + 10); }, 0.25f, "move");
    // The first step stops short of the 0.25 seconds. The second reaches 0.3, so the timer moves
    // the box and the same step draws it: timers run before the director decides whether to draw.
    EXPECT_FALSE(step(0.2f));
    EXPECT_TRUE(step(0.1f));
}

TEST_F(RedrawFixture, AFadeDrawsEveryStepUpToTheNewSceneAndThenStops) {
    auto next = makeRef<Scene>();
    next->addChild(LayerColor::create({0, 200, 0, 255}, 480, 800).get());
    // A fade of 0.1 seconds takes six steps of 1/60, counting the one that brings in the new
    // scene.
    director.replaceScene(next.get(), 0.1f);
    int drawn = 0;
    for (int i = 0; i < 6; ++i)
        drawn += step() ? 1 : 0;
    EXPECT_EQ(drawn, 6) << "the last one shows the new scene clear";
    EXPECT_FALSE(director.isInTransition());
    // The sixth step has already drawn the new scene without the fade, so a seventh has nothing to
    // add.
    EXPECT_FALSE(step());
}

TEST_F(RedrawFixture, AProgressBarsNewPercentageIsAChange) {
    auto bar = ProgressTimer::create(picture.get());
    bar->setType(ProgressTimer::Type::Bar);
    bar->setPercentage(10);
    bar->setPosition(200, 400);
    bar->setScale(20); // 80 pixels wide
    scene->addChild(bar.get());
    // Draws the new bar once, so the checks below see a change of percentage and not the arrival
    // of a node.
    step();
    bar->setPercentage(10);
    EXPECT_FALSE(step()) << "the same percentage";
    // The filled part grows from 8 to 48 of the 80 pixels while the bar's position and scale stay
    // the same, so the change has to be found in what is drawn.
    bar->setPercentage(60);
    EXPECT_TRUE(step());
}

// The scene is empty and never changes, so it is the default setting alone that makes each step
// draw.
TEST(DirectorRedraw, OffByDefaultEveryStepDraws) {
    Director director;
    NullRenderer renderer;
    director.setRenderer(&renderer);
    director.runWithScene(makeRef<Scene>().get());
    for (int i = 0; i < 3; ++i) {
        director.mainLoopStep(kFrameSec);
        EXPECT_TRUE(director.didDrawLastStep());
    }
    // The renderer's own count agrees: each of the three steps opened one frame.
    EXPECT_EQ(renderer.frameIndex(), 3u);
}

} // namespace

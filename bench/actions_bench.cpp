// Cost of one frame of timers and actions: 5,000 running actions of mixed
// kinds (movers, eased sequences, spawns, splines, repeats) on a scene, plus a
// board's worth of timers. No drawing. Aim: well under 0.5 ms a frame.

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

#include <benchmark/benchmark.h>

using namespace grove;

namespace {

RefPtr<ActionInterval> makeAction(int i) {
    switch (i % 5) {
    case 0:
        return MoveBy::create(1.0f, {10, 5});
    case 1:
        return EaseSineInOut::create(
            Sequence::create(MoveTo::create(0.18f, {0, -6}), MoveTo::create(0.04f, {0, 0})));
    case 2:
        return Spawn::create(ScaleTo::create(0.5f, 1.2f), FadeTo::create(0.5f, 100),
                             RotateBy::create(0.5f, 30));
    case 3:
        return CardinalSplineTo::create(1.0f, {{0, 0}, {50, 20}, {80, 80}, {20, 100}}, 0.3f);
    default:
        return Repeat::create(
            Sequence::create(JumpBy::create(0.3f, {5, 0}, 20, 1), DelayTime::create(0.1f)), 3);
    }
}

void runFrames(benchmark::State& state, int actions, int nodes) {
    Director director;
    auto scene = Scene::create();
    director.runWithScene(scene);
    std::vector<Node*> targets;
    for (int n = 0; n < nodes; ++n) {
        auto node = Node::create();
        scene->addChild(node);
        targets.push_back(node.get());
    }
    for (int i = 0; i < actions; ++i)
        targets[i % nodes]->runAction(RepeatForever::create(makeAction(i)));
    // The board's timers: sampler, gravity, score, bar, move check.
    int fired = 0;
    const float intervals[] = {0.02f, 0.07f, 0.08f, 0.1f, 3.0f};
    for (int k = 0; k < 5; ++k)
        scene->schedule([&](float) { ++fired; }, intervals[k], "t" + std::to_string(k));
    for (auto _ : state)
        director.mainLoopStep(1.0f / 60);
    state.counters["actions"] =
        static_cast<double>(director.getActionManager()->getNumberOfRunningActions());
    benchmark::DoNotOptimize(fired);
}

void BM_FiveThousandActionsOnFiveThousandNodes(benchmark::State& state) {
    runFrames(state, 5000, 5000);
}
void BM_FiveThousandActionsOnFiveHundredNodes(benchmark::State& state) {
    runFrames(state, 5000, 500);
}

} // namespace

BENCHMARK(BM_FiveThousandActionsOnFiveThousandNodes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FiveThousandActionsOnFiveHundredNodes)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

// Headless frames per second: how fast the harness steps an empty scene with
// drawing off (director, scheduler, actions and input delivery per frame).

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/harness/HeadlessRunner.h"

#include <benchmark/benchmark.h>

namespace {

void BM_HeadlessEmptySceneFrame(benchmark::State& state) {
    grove::setLogQuiet(true);
    grove::HeadlessRunner runner;
    runner.runScene(grove::Scene::create().get());
    runner.advanceFrames(1);
    for (auto _ : state)
        runner.advanceFrames(1);
    state.SetItemsProcessed(state.iterations());
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessEmptySceneFrame);

// The same with a finger down and moving every frame, so input delivery counts.
void BM_HeadlessEmptySceneFrameWithInput(benchmark::State& state) {
    grove::setLogQuiet(true);
    grove::HeadlessRunner runner;
    runner.runScene(grove::Scene::create().get());
    runner.advanceFrames(1);
    runner.touchDown(0, {240, 400});
    float x = 0;
    for (auto _ : state) {
        runner.touchMove(0, {x, 400});
        x = x > 479 ? 0 : x + 1;
        runner.advanceFrames(1);
    }
    runner.touchUp(0);
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessEmptySceneFrameWithInput);

} // namespace

BENCHMARK_MAIN();

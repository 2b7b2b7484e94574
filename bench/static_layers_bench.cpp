// One still frame of the busiest shipped level (level 135, index 134: all 72
// cells, 12 of them iced, 6 stone blocks; no level has more cells, floors and
// obstacles together) drawn by the game on the offscreen OpenGL renderer at
// 480 x 800, beside the very same scene drawn naively: every sprite, the
// background and floor cache turned off. Each frame waits for the device, so
// the figures are whole frames. The ratio game / naive is printed at the end.
#include "bench/BoardBenchSupport.h"
#include "bench/MedianReporter.h"
#include "engine/core/Director.h"
#include "engine/render/sdl/SdlRenderer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace grove;

constexpr int kBusiestLevel = 134;

struct World {
    std::unique_ptr<bench::BoardSession> session;
    std::unique_ptr<SdlRenderer> renderer;
    PlayingGameScene* board = nullptr;
};

World* world() {
    static World* w = [] {
        auto* made = new World;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SdlRenderer::Options options;
        options.mode = SdlRenderer::Mode::Offscreen;
        options.widthPx = 480;
        options.heightPx = 800;
        made->renderer = SdlRenderer::create(options);
        if (!made->renderer) {
            std::fprintf(stderr, "no offscreen renderer\n");
            return made;
        }
        made->session = std::make_unique<bench::BoardSession>("", 11);
        made->board = made->session->open(kBusiestLevel);
        // Past the target intro: the board as the player looks at it.
        made->session->runner.advanceSeconds(5);
        Director::getInstance()->setRenderer(made->renderer.get());
        std::fprintf(stderr, "renderer: %s, board: %s\n", made->renderer->name().c_str(),
                     made->board ? "open" : "missing");
        return made;
    }();
    return w;
}

void drawFrames(benchmark::State& state, bool cached) {
    World* w = world();
    if (!w->renderer || !w->board) {
        state.SkipWithError("no renderer or no board");
        return;
    }
    if (cached)
        w->board->cacheChildrenBelow(-2);
    else
        w->board->stopCachingChildren();
    Director* director = Director::getInstance();
    director->drawFrame(); // builds the cache when on
    w->renderer->finish();
    for (auto _ : state) {
        director->drawFrame();
        w->renderer->finish();
    }
}

void BM_GameFrame(benchmark::State& state) {
    drawFrames(state, true);
}
void BM_NaiveFrame(benchmark::State& state) {
    drawFrames(state, false);
}

// Repeated and interleaved so that a busy machine slows both alike; the ratio
// uses the medians.
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(8);
BENCHMARK(BM_NaiveFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(8);

} // namespace

int main(int argc, char** argv) {
    bench::MedianReporter reporter([](const bench::MedianReporter& r) {
        const double wg = r.wallMs("BM_GameFrame"), wn = r.wallMs("BM_NaiveFrame");
        const double cg = r.cpuMs("BM_GameFrame"), cn = r.cpuMs("BM_NaiveFrame");
        if (wg <= 0 || wn <= 0 || cn <= 0) return;
        std::printf("busiest level, game vs naive (medians): wall %.3f / %.3f ms = %.3f, cpu %.3f "
                    "/ %.3f ms = %.3f\n",
                    wg, wn, wg / wn, cg, cn, cg / cn);
    });
    return bench::runInterleaved(argc, argv, reporter);
}

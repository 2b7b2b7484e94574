// One frame of 600 sprites (rotated, scaled, translucent, a hundred of them
// nested under others) drawn through the engine at 480 x 800 on the offscreen
// OpenGL renderer, beside the very same quads handed straight to
// SDL_RenderGeometry in one call (and in one call per quad). Each frame waits
// for the device, so the figures are whole frames. The ratio engine / direct
// is printed at the end.
#include "bench/MedianReporter.h"
#include "engine/core/Node.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/SdlRenderer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace grove;

constexpr int kSprites = 600;
// The last 100 sprites become children of top-level ones. Keep this below kSprites: with no
// top-level sprite, the modulo that picks a parent in world() would divide by zero.
constexpr int kNested = 100;

// Records what the engine submits, to build the direct path's input.
class CapturingRenderer : public Renderer {
  public:
    std::string name() const override { return "capture"; }
    int pixelWidth() const override { return 480; }
    int pixelHeight() const override { return 800; }
    void beginFrame(Color4B) override { inFrame_ = true; }
    void endFrame() override { inFrame_ = false; }
    // Each call's indices count from its own first vertex, so they are shifted by the vertices
    // already stored to stay right in the joined list: with one quad stored, index 2 of the next
    // becomes 4 + 2 = 6.
    void drawTriangles(Texture*, const Vertex* v, int n, const int* idx, int ni,
                       BlendMode) override {
        const int base = static_cast<int>(vertices.size());
        for (int i = 0; i < n; ++i) {
            Vertex p = v[i];
            // y turns over because the direct path takes pixels counted from the top: design y 800
            // becomes 0 and y 100 becomes 700.
            p.position = {p.position.x, 800.f - p.position.y}; // design -> pixels, 1:1
            vertices.push_back(p);
        }
        for (int i = 0; i < ni; ++i)
            indices.push_back(base + idx[i]);
        quads.push_back(n);
    }
    bool pushTarget(Texture*) override { return false; }
    void popTarget() override {}
    void clear(Color4B) override {}
    bool readPixels(Image&) override { return false; }
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::vector<int> quads;

  protected:
    void forgetTexture(const Texture*) override {}
};

// What the three benchmarks share. The direct arrays hold the same scene already in pixels, four
// vertices to a sprite in drawing order, which BM_DirectPerQuad counts on to find a quad.
struct World {
    std::unique_ptr<SdlRenderer> renderer;
    RefPtr<Texture> picture;
    RefPtr<Node> root;
    std::vector<Vertex> directVertices;
    std::vector<int> directIndices;
};

World* world() {
    // Built by the first benchmark to ask and never freed, so later calls and repetitions get the
    // same scene. The benchmarks call it before their loops, which keeps the building out of the
    // timings.
    static World* w = [] {
        auto* wd = new World;
        // Set before the renderer is created, since SDL reads the driver name when its video
        // starts; the 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SdlRenderer::Options options;
        options.mode = SdlRenderer::Mode::Offscreen;
        wd->renderer = SdlRenderer::create(options);
        if (!wd->renderer) {
            std::fprintf(stderr, "no offscreen renderer\n");
            std::exit(1);
        }
        // A soft round 48 x 48 picture.
        const int size = 48;
        std::vector<uint8_t> px(size * size * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Distance of the pixel's centre from the picture's centre, in radii; the half
                // pixel makes both sides match (-23.5 to 23.5). Pixel 0, 0 gives about 1.38 and
                // alpha 0, while 24, 24 gives about 0.03 and alpha 254.
                const float d = std::hypot(x - size / 2 + 0.5f, y - size / 2 + 0.5f) / (size / 2);
                uint8_t* p = &px[(y * size + x) * 4];
                p[0] = static_cast<uint8_t>(120 + x * 2);
                p[1] = static_cast<uint8_t>(200 - y * 2);
                p[2] = 90;
                p[3] = d >= 1 ? 0 : static_cast<uint8_t>(255 * (1 - d * d));
            }
        wd->picture = Texture::createFromPixels(size, size, px.data());
        wd->root = Node::create();
        // A fixed seed gives repeated runs of one build the same scene to draw.
        std::srand(7);
        auto frand = [](float lo, float hi) {
            return lo + (hi - lo) * static_cast<float>(std::rand()) / RAND_MAX;
        };
        std::vector<Sprite*> tops;
        for (int i = 0; i < kSprites; ++i) {
            RefPtr<Sprite> s = Sprite::createWithTexture(wd->picture);
            s->setRotation(frand(0, 360));
            s->setScale(frand(0.5f, 1.6f), frand(0.5f, 1.6f));
            s->setOpacity(static_cast<uint8_t>(frand(60, 230)));
            s->setColor({static_cast<uint8_t>(frand(128, 255)), 255,
                         static_cast<uint8_t>(frand(128, 255))});
            if (i < kSprites - kNested) {
                s->setPosition(frand(0, 480), frand(0, 800));
                wd->root->addChild(s);
                tops.push_back(s.get());
            } else {
                s->setPosition(frand(-30, 30), frand(-30, 30));
                // i runs from 500 to 599 here and tops holds 500, so sprite 500 goes under tops[0]
                // and 599 under tops[99], one child each. Even ones get order -1 and odd ones 1.
                tops[static_cast<size_t>(i) % tops.size()]->addChild(s, i % 2 ? 1 : -1);
            }
        }
        CapturingRenderer capture;
        capture.beginFrame({});
        wd->root->visit(capture, Affine::identity(), 255);
        capture.endFrame();
        // quads has one entry per draw call, so this checks that each sprite arrived as a call of
        // its own; otherwise the direct paths would not match the scene they are compared with.
        if (capture.quads.size() != kSprites) {
            std::fprintf(stderr, "scene drew %zu quads\n", capture.quads.size());
            std::exit(1);
        }
        wd->directVertices = capture.vertices;
        wd->directIndices = capture.indices;
        std::fprintf(stderr, "renderer: %s\n", wd->renderer->name().c_str());
        return wd;
    }();
    return w;
}

void BM_EngineFrame(benchmark::State& state) {
    World* w = world();
    // The tree is walked again on every frame, so this figure includes the engine's own work on
    // each sprite; the direct paths start from finished vertices.
    for (auto _ : state) {
        w->renderer->beginFrame({20, 30, 40, 255});
        w->root->visit(*w->renderer, Affine::identity(), 255);
        w->renderer->endFrame();
        w->renderer->finish();
    }
}

void BM_DirectOneCall(benchmark::State& state) {
    World* w = world();
    for (auto _ : state) {
        w->renderer->beginFrame({20, 30, 40, 255});
        w->renderer->submitRawGeometry(
            w->picture.get(), w->directVertices.data(), static_cast<int>(w->directVertices.size()),
            w->directIndices.data(), static_cast<int>(w->directIndices.size()));
        w->renderer->endFrame();
        w->renderer->finish();
    }
}

void BM_DirectPerQuad(benchmark::State& state) {
    World* w = world();
    // Indices restart at 0 because each call is handed a pointer to its quad's first vertex, so
    // quad 2 begins at vertex 8.
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    for (auto _ : state) {
        w->renderer->beginFrame({20, 30, 40, 255});
        for (int q = 0; q < kSprites; ++q) {
            w->renderer->submitRawGeometry(w->picture.get(), &w->directVertices[q * 4], 4, kQuad,
                                           6);
        }
        w->renderer->endFrame();
        w->renderer->finish();
    }
}

// Repeated and interleaved so that a busy machine slows all three alike;
// the ratio uses the medians.
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(8);
BENCHMARK(BM_DirectOneCall)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(8);
BENCHMARK(BM_DirectPerQuad)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(8);

} // namespace

int main(int argc, char** argv) {
    // The engine / direct ratios of the medians.
    bench::MedianReporter reporter([](const bench::MedianReporter& r) {
        // The medians are looked up by the benchmark functions' names, so renaming one means
        // changing it here too.
        for (const char* direct : {"BM_DirectOneCall", "BM_DirectPerQuad"}) {
            const double we = r.wallMs("BM_EngineFrame"), wd = r.wallMs(direct);
            const double ce = r.cpuMs("BM_EngineFrame"), cd = r.cpuMs(direct);
            if (we <= 0 || wd <= 0 || cd <= 0) continue;
            std::printf("engine vs %s (medians): wall %.3f / %.3f ms = %.3f, cpu %.3f / %.3f ms = "
                        "%.3f\n",
                        direct, we, wd, we / wd, ce, cd, ce / cd);
        }
    });
    return bench::runInterleaved(argc, argv, reporter);
}

// A node's lowest children cached as one picture: every frame must look
// exactly as if they were drawn directly, the picture is redrawn after any
// change under the cut (and only then), and children that change every frame
// are drawn directly instead of redrawing the picture each time.

#include "engine/render/ChildCache.h"
#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace grove {
namespace {

// Top rows opaque, the rest see-through: a panel with a soft lower edge.
RefPtr<Texture> panelTexture(int w, int h, int opaqueRows) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(90 + y);
            p[1] = static_cast<uint8_t>(40 + x % 50);
            p[2] = 160;
            p[3] = y < opaqueRows ? 255 : 100;
        }
    return Texture::createFromPixels(w, h, px.data());
}

// A board-like scene: an opaque background and floor pieces under the cut
// (one with a translucent child), a piece above it, and above the cut a
// top panel and a tool bar (mirrored) that hide rows of the floor.
struct CachedScene {
    RefPtr<Scene> scene = makeRef<Scene>();
    RefPtr<Node> board = Node::create();
    RefPtr<Sprite> tile;
    RefPtr<Sprite> inner;
    RefPtr<Sprite> ice;
    RefPtr<Sprite> fruit;
    RefPtr<Sprite> panel;
    RefPtr<Sprite> bar;
    RefPtr<Texture> other = testsupport::solidTexture(30, 20, {250, 250, 250, 255});

    CachedScene() {
        scene->addChild(board.get());
        board->setPosition(10, -20);
        // An opaque picture past every edge makes the cached picture opaque.
        auto ground =
            Sprite::createWithTexture(testsupport::solidTexture(700, 1000, {60, 40, 30, 255}));
        ground->setPosition(240, 400);
        board->addChild(ground.get(), -6);
        board->addChild(LayerColor::create({30, 90, 60, 255}, 480, 800).get(), -5);
        tile = Sprite::createWithTexture(testsupport::solidTexture(58, 58, {200, 150, 90, 255}));
        tile->setPosition(140.5f, 300);
        board->addChild(tile.get(), -5);
        inner = Sprite::createWithTexture(testsupport::solidTexture(20, 30, {20, 20, 200, 160}));
        inner->setPosition(29, 29);
        tile->addChild(inner.get(), 1);
        ice = Sprite::createWithTexture(testsupport::solidTexture(58, 58, {220, 240, 255, 120}));
        ice->setPosition(160, 320);
        ice->setRotation(20);
        board->addChild(ice.get(), -3);
        fruit = Sprite::createWithTexture(testsupport::solidTexture(40, 40, {230, 30, 30, 255}));
        fruit->setPosition(200, 360);
        board->addChild(fruit.get(), -1);
        // Wider than the design, so they cross the whole output although the
        // board sits off the origin.
        panel = Sprite::createWithTexture(panelTexture(520, 120, 80));
        panel->setPosition(240, 760);
        board->addChild(panel.get(), -2);
        bar = Sprite::createWithTexture(panelTexture(520, 100, 70));
        bar->setFlippedY(true);
        bar->setPosition(240, 70);
        board->addChild(bar.get(), 0);
        board->cacheChildrenBelow(-2);
    }
    uint64_t redraws() const {
        return board->getChildCache() ? board->getChildCache()->redrawCount() : 0;
    }
};

Image frame(Director& director, Renderer& renderer) {
    director.drawFrame();
    Image image;
    EXPECT_TRUE(renderer.readPixels(image));
    return image;
}

size_t differingBytes(const Image& a, const Image& b) {
    if (a.rgba.size() != b.rgba.size()) return a.rgba.size() + b.rgba.size();
    size_t n = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i)
        n += a.rgba[i] != b.rgba[i] ? 1 : 0;
    return n;
}

struct Change {
    const char* name;
    std::function<void(CachedScene&)> apply;
    bool redraws; // whether the cached picture must be drawn again
};

const Change kChanges[] = {
    {"move a cached piece", [](CachedScene& s) { s.tile->setPosition(250, 410.5f); }, true},
    {"fade a cached grandchild", [](CachedScene& s) { s.inner->setOpacity(40); }, true},
    {"swap a cached picture", [](CachedScene& s) { s.tile->setTexture(s.other.get()); }, true},
    {"hide a cached piece", [](CachedScene& s) { s.ice->setVisible(false); }, true},
    {"remove a cached piece", [](CachedScene& s) { s.ice->removeFromParent(); }, true},
    {"remove a cached grandchild", [](CachedScene& s) { s.inner->removeFromParent(); }, true},
    {"add a cached piece",
     [](CachedScene& s) {
         auto extra = Sprite::createWithTexture(s.other.get());
         extra->setPosition(300, 500);
         s.board->addChild(extra.get(), -4);
     },
     true},
    {"raise a cached piece above the cut", [](CachedScene& s) { s.ice->setLocalZOrder(2); }, true},
    {"lower a piece into the cut", [](CachedScene& s) { s.fruit->setLocalZOrder(-3); }, true},
    {"move the caching node", [](CachedScene& s) { s.board->setPosition(-15, 5); }, true},
    {"move the piece above the cut", [](CachedScene& s) { s.fruit->setPosition(100, 100); }, false},
    {"add a piece above the cut",
     [](CachedScene& s) { s.board->addChild(Sprite::createWithTexture(s.other.get()).get(), 3); },
     false},
    {"erase a hole in the floor",
     [](CachedScene& s) {
         auto hole = Sprite::createWithTexture(s.other.get());
         hole->setBlendMode(BlendMode::Erase);
         hole->setPosition(240, 300);
         s.board->addChild(hole.get(), -4);
     },
     true},
    {"move the top panel", [](CachedScene& s) { s.panel->setPositionY(700.5f); }, false},
    {"fade the top panel", [](CachedScene& s) { s.panel->setOpacity(200); }, false},
    {"narrow the tool bar", [](CachedScene& s) { s.bar->setScaleX(0.5f); }, false},
};

class ChildCacheTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        // 480 x 800 is the design itself; 300 x 420 adds margins and a fit scale.
        const int width = GetParam();
        renderer_ = testsupport::headlessRenderer(SdlRenderer::Mode::Offscreen, width,
                                                  width == 480 ? 800 : 420);
        if (!renderer_) GTEST_SKIP() << "no offscreen OpenGL here";
    }
    std::unique_ptr<SdlRenderer> renderer_;
};

TEST_P(ChildCacheTest, EveryChangeShowsAsIfDrawnDirectly) {
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        CachedScene s;
        Director director;
        director.setRenderer(renderer_.get());
        director.runWithScene(s.scene.get());
        frame(director, *renderer_);
        ASSERT_EQ(s.redraws(), 1u);
        frame(director, *renderer_);
        EXPECT_EQ(s.redraws(), 1u) << "a still frame redrew the picture";
        // The panel's and the bar's opaque rows hide the floor under them;
        // with margins they do not cross the whole output.
        if (GetParam() == 480) {
            EXPECT_GT(s.board->getChildCache()->hiddenRowCount(), 100);
        }

        change.apply(s);
        const Image cached = frame(director, *renderer_);
        EXPECT_EQ(s.redraws(), change.redraws ? 2u : 1u);
        s.board->stopCachingChildren();
        const Image direct = frame(director, *renderer_);
        EXPECT_EQ(differingBytes(cached, direct), 0u);
    }
}

TEST_P(ChildCacheTest, PiecesChangingEveryFrameAreDrawnDirectlyUntilStill) {
    CachedScene s;
    Director director;
    director.setRenderer(renderer_.get());
    director.runWithScene(s.scene.get());
    frame(director, *renderer_);
    frame(director, *renderer_);
    for (int i = 0; i < 6; ++i) {
        s.tile->setPositionX(100.0f + 7 * i);
        frame(director, *renderer_);
    }
    // The first changed frame redraws; the rest are drawn directly.
    EXPECT_EQ(s.redraws(), 2u);
    frame(director, *renderer_);
    const Image cached = frame(director, *renderer_);
    EXPECT_EQ(s.redraws(), 3u);
    s.board->stopCachingChildren();
    EXPECT_EQ(differingBytes(cached, frame(director, *renderer_)), 0u);
}

INSTANTIATE_TEST_SUITE_P(Outputs, ChildCacheTest, ::testing::Values(480, 300));

// The software renderer fills a target's edges by other rules than its
// output's: there the cached children are drawn directly, every frame.
TEST(ChildCacheSoftware, DrawsTheCachedChildrenDirectly) {
    auto renderer = testsupport::headlessRenderer(SdlRenderer::Mode::Software);
    ASSERT_TRUE(renderer);
    CachedScene s;
    Director director;
    director.setRenderer(renderer.get());
    director.runWithScene(s.scene.get());
    frame(director, *renderer);
    s.tile->setPosition(250, 410.5f);
    const Image cached = frame(director, *renderer);
    EXPECT_EQ(s.redraws(), 0u);
    s.board->stopCachingChildren();
    EXPECT_EQ(differingBytes(cached, frame(director, *renderer)), 0u);
}

// A window that draws only on change and redraws only the changed rectangle:
// a change under the cut must still reach the screen, and the kept frame must
// equal a whole redraw.
TEST(ChildCacheWindow, ChangesUnderTheCutReachAPartiallyRedrawnFrame) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlRenderer::Options options;
    options.mode = SdlRenderer::Mode::Offscreen;
    options.widthPx = 300;
    options.heightPx = 420;
    options.keepFrame = true;
    auto renderer = SdlRenderer::create(options);
    if (!renderer) GTEST_SKIP() << "no offscreen OpenGL here";
    CachedScene s;
    Director director;
    director.setRenderer(renderer.get());
    director.setDrawOnlyOnChange(true);
    director.runWithScene(s.scene.get());
    director.mainLoopStep(1.0f / 60);
    director.mainLoopStep(1.0f / 60);

    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        if (i == 0) s.inner->setOpacity(30);
        if (i == 1) s.ice->removeFromParent();
        if (i == 2) s.tile->setPosition(300, 200);
        if (i == 3) s.fruit->setPosition(60, 80);
        director.mainLoopStep(1.0f / 60);
        ASSERT_TRUE(director.didDrawLastStep());
        Image kept;
        ASSERT_TRUE(renderer->readPixels(kept));
        director.drawFrame();
        Image whole;
        ASSERT_TRUE(renderer->readPixels(whole));
        EXPECT_EQ(differingBytes(kept, whole), 0u);
        director.requestRedraw();
        director.mainLoopStep(0);
    }
    EXPECT_EQ(s.redraws(), 4u) << "built once, redrawn for each of three changes under the cut";
}

} // namespace
} // namespace grove

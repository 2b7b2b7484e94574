#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/render/null/NullRenderer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace grove;

namespace {

// Reports through counters held by the test, so a scene's end can be seen after the object is
// gone. The second counter is optional and goes up when the transition into the scene is over.
struct CountedScene : Scene {
    int* deaths;
    int* settled;
    explicit CountedScene(int* d, int* s = nullptr) : deaths(d), settled(s) {}
    ~CountedScene() override { ++*deaths; }
    void onEnterTransitionDidFinish() override {
        if (settled) ++*settled;
        Scene::onEnterTransitionDidFinish();
    }
};

// Keeps the colour of every untextured draw of the last frame.
struct RecordingRenderer : NullRenderer {
    std::vector<Color4B> fills;
    void beginFrame(Color4B clear) override {
        // Emptied at the start of each frame, so after many frames the list still holds just the
        // last one.
        fills.clear();
        NullRenderer::beginFrame(clear);
    }
    void drawTriangles(Texture* tex, const Vertex* v, int n, const int* idx, int ni,
                       BlendMode mode) override {
        // The first vertex stands for the whole draw, which is enough for fills of one colour.
        // Draws with a texture are left out.
        if (!tex && n > 0) fills.push_back(v[0].color);
        NullRenderer::drawTriangles(tex, v, n, idx, ni, mode);
    }
};

struct DirectorFixture : ::testing::Test {
    Director director;
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            director.mainLoopStep(1.0f / 60);
    }
};

TEST_F(DirectorFixture, ReplaceWithAFadeDestroysTheOldSceneWhenTheFadeEnds) {
    int deaths = 0, settled = 0;
    director.runWithScene(makeRef<CountedScene>(&deaths));
    auto next = makeRef<CountedScene>(&deaths, &settled);
    director.replaceScene(next, 0.3f);
    EXPECT_NE(director.getRunningScene(), next.get()); // applied between frames
    frames(1);
    EXPECT_EQ(director.getRunningScene(), next.get());
    EXPECT_TRUE(director.isInTransition());
    // The new scene already runs during the fade, but it is told that the transition has finished
    // only at the end.
    EXPECT_TRUE(next->isRunning());
    frames(16); // 17 frames: 0.283 s
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(settled, 0);
    // The eighteenth frame: the one that applied the change counts towards the fade. The old scene
    // is kept until now because the fade still needs it.
    frames(1); // 0.3 s
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(settled, 1);
    EXPECT_FALSE(director.isInTransition());
}

TEST_F(DirectorFixture, ReplaceWithoutAFadeSwapsAtTheNextFrame) {
    int deaths = 0;
    director.runWithScene(makeRef<CountedScene>(&deaths));
    director.replaceScene(makeRef<CountedScene>(&deaths), 0);
    // The call by itself destroys nothing; the old scene lives until the next step.
    EXPECT_EQ(deaths, 0);
    frames(1);
    EXPECT_EQ(deaths, 1);
}

// The renderer hears of each replaced screen once, after the old one is gone (its pictures are
// then only in the texture cache), with a fade or without.
TEST(DirectorScreenChange, TheRendererHearsOfAReplacedScreenOnceTheOldOneIsGone) {
    struct Renderer : NullRenderer {
        int* deaths = nullptr;
        std::vector<int> deathsWhenTold;
        std::vector<bool> sameKinds;
        void screenReplaced(bool sameKind) override {
            deathsWhenTold.push_back(*deaths);
            sameKinds.push_back(sameKind);
        }
    };
    for (const float fadeSec : {0.0f, 0.3f}) {
        int deaths = 0;
        Renderer renderer;
        renderer.deaths = &deaths;
        Director local;
        local.setRenderer(&renderer);
        local.runWithScene(makeRef<CountedScene>(&deaths));
        local.replaceScene(makeRef<CountedScene>(&deaths), fadeSec);
        for (int i = 0; i < 30; ++i)
            local.mainLoopStep(1.0f / 60);
        EXPECT_EQ(renderer.deathsWhenTold, std::vector<int>{1}) << "fade " << fadeSec;
        local.setRenderer(nullptr);
    }
}

// A screen's kind is its screen layer's name: the renderer hears whether the new screen is
// another of the same kind (the level played again) or another kind (the map after the menu).
TEST(DirectorScreenChange, TheRendererHearsWhetherTheNewScreenIsOfTheSameKind) {
    struct Renderer : NullRenderer {
        std::vector<bool> sameKinds;
        void screenReplaced(bool sameKind) override { sameKinds.push_back(sameKind); }
    };
    auto screen = [](const char* name) {
        auto scene = Scene::create();
        auto layer = Layer::create();
        layer->setName(name);
        scene->addChild(layer);
        return scene;
    };
    Renderer renderer;
    Director local;
    local.setRenderer(&renderer);
    local.runWithScene(screen("Menu"));
    for (const char* next : {"Map", "Level", "Level", "Map"}) {
        local.replaceScene(screen(next), 0.1f);
        for (int i = 0; i < 10; ++i)
            local.mainLoopStep(1.0f / 60);
    }
    EXPECT_EQ(renderer.sameKinds, (std::vector<bool>{false, false, true, false}));
    local.setRenderer(nullptr);
}

// The backdrop is drawn in every frame of every screen: the director holds its picture, so a
// renderer dropping the pictures no node holds at a change of screen keeps it.
TEST(DirectorBackdrop, ItsPictureIsHeldWhileItIsTheBackdrop) {
    const uint8_t grey[4] = {90, 90, 90, 255};
    RefPtr<Texture> picture = Texture::createFromPixels(1, 1, grey);
    TextureCache::getInstance()->addTexture("backdrop-test.png", picture.get());
    NullRenderer renderer;
    Director local;
    local.setRenderer(&renderer);
    local.runWithScene(Scene::create());
    const int unheld = picture->getReferenceCount();
    local.setBackdrop("backdrop-test.png");
    local.drawFrame();
    EXPECT_EQ(picture->getReferenceCount(), unheld + 1);
    local.setBackdrop("");
    EXPECT_EQ(picture->getReferenceCount(), unheld);
    local.setRenderer(nullptr);
    TextureCache::getInstance()->removeTextureForKey("backdrop-test.png");
}

TEST_F(DirectorFixture, AReplaceDuringAFadeEndsThatFadeFirst) {
    int deaths = 0;
    director.runWithScene(makeRef<CountedScene>(&deaths));
    director.replaceScene(makeRef<CountedScene>(&deaths), 1);
    frames(2);
    auto last = makeRef<CountedScene>(&deaths);
    director.replaceScene(last, 1);
    frames(1);
    EXPECT_EQ(deaths, 1); // the first scene went when the second fade started
    // With the frame above this makes 61, just over the one second of the second fade, so the
    // middle scene goes too.
    frames(60);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(director.getRunningScene(), last.get());
}

TEST_F(DirectorFixture, TheFadeDrawsOldThenNewSceneUnderBlack) {
    RecordingRenderer renderer;
    director.setRenderer(&renderer);
    auto a = Scene::create(), b = Scene::create();
    a->addChild(LayerColor::create({255, 0, 0, 255}));
    b->addChild(LayerColor::create({0, 0, 255, 255}));
    director.runWithScene(a);
    director.replaceScene(b, 1);
    frames(15); // a quarter: red under half black
    ASSERT_EQ(renderer.fills.size(), 2u);
    EXPECT_EQ(renderer.fills[0], (Color4B{255, 0, 0, 255}));
    // The black cover is drawn after the scene. It reaches full strength halfway through the fade,
    // so at a quarter it is half opaque: 0.5 * 255 is about 128.
    EXPECT_NEAR(renderer.fills[1].a, 128, 1);
    frames(30); // three quarters: blue under half black
    ASSERT_EQ(renderer.fills.size(), 2u);
    EXPECT_EQ(renderer.fills[0], (Color4B{0, 0, 255, 255}));
    EXPECT_NEAR(renderer.fills[1].a, 128, 1);
    frames(15);
    // Sixty frames make the full second: the cover is gone and just the new scene's fill is left.
    ASSERT_EQ(renderer.fills.size(), 1u);
    // The renderer is a local and ends before the fixture's director, which must not keep a
    // pointer to it.
    director.setRenderer(nullptr);
}

TEST_F(DirectorFixture, InputDuringAFadeIsDropped) {
    struct Board : Layer {
        int began = 0;
        Board() { setTouchEnabled(true); }
        void onTouchesBegan(const std::vector<Touch>&) override { ++began; }
    };
    auto scene = Scene::create();
    auto board = makeRef<Board>();
    scene->addChild(board);
    director.runWithScene(Scene::create());
    director.replaceScene(scene, 0.5f);
    frames(1);
    director.getTouchDispatcher()->touchesBegan({Touch::at(1, {10, 10})});
    frames(1);
    EXPECT_EQ(board->began, 0);
    frames(30);
    director.getTouchDispatcher()->touchesBegan({Touch::at(1, {10, 10})});
    frames(1);
    // One and not two: the touch made during the fade was thrown away, not held back until the
    // fade was over.
    EXPECT_EQ(board->began, 1);
}

TEST_F(DirectorFixture, StoppedAnimationAdvancesNothing) {
    auto scene = Scene::create();
    director.runWithScene(scene);
    int ticks = 0;
    // An interval of 0 fires on every frame, so ticks can be compared directly with frames.
    scene->schedule([&](float) { ++ticks; }, 0, "t");
    director.stopAnimation();
    frames(10);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(director.getFrameCount(), 0u);
    director.startAnimation();
    frames(10);
    // Ten and not twenty: the time spent stopped is not made up afterwards.
    EXPECT_EQ(ticks, 10);
}

TEST_F(DirectorFixture, DesignResolutionIsTheVisibleSize) {
    EXPECT_EQ(director.getVisibleSize(), (Size{480, 800}));
    director.setDesignResolution(320, 480);
    EXPECT_EQ(director.getVisibleSize(), (Size{320, 480}));
    // A new layer takes its size from the director's current design resolution.
    EXPECT_EQ(Layer::create()->getContentSize(), (Size{320, 480}));
    director.setDesignResolution(0, 10); // refused, logged
    // A zero width refuses the whole call, so the height of 10 is not taken over either.
    EXPECT_EQ(director.getVisibleSize(), (Size{320, 480}));
    EXPECT_EQ(director.getVisibleOrigin(), (Vec2{0, 0}));
}

} // namespace

// Particle systems from description files: finishing and removing
// themselves, endless emitters staying within their particle budget, what
// is drawn, repeatable randomness, and bad descriptions.
#include "engine/render/ParticleSystem.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/Content.h"
#include "engine/platform/Plist.h"
#include "engine/render/null/NullRenderer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace grove {
namespace {

constexpr float kFrameSec = 1 / 60.f;

std::string fixtures() {
    return std::string(ORCHARD_TEST_FIXTURES) + "/widgets";
}

// Keeps what the last frame was asked to draw.
class RecordingRenderer : public NullRenderer {
  public:
    // Each call replaces the record: after several calls in a frame the last one stands, and a
    // frame without a call leaves the earlier record in place. Indices are passed on to the base
    // class but not recorded.
    void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount, BlendMode mode) override {
        NullRenderer::drawTriangles(texture, vertices, vertexCount, indices, indexCount, mode);
        lastTexture = texture;
        lastMode = mode;
        quads.clear();
        // Vertices are read in fours, one quad each; a shorter group at the end is left out. For
        // corners (0,0), (6,0), (6,6), (0,6) the quarter sums give the centre (3,3) and the first
        // two corners the side 6, which holds only while vertices 0 and 1 share an edge.
        for (int i = 0; i + 3 < vertexCount; i += 4) {
            Vec2 c;
            for (int k = 0; k < 4; ++k)
                c = c + vertices[i + k].position * 0.25f;
            quads.push_back(
                {c, vertices[i].position.distance(vertices[i + 1].position), vertices[i].color});
        }
    }
    struct Quad {
        Vec2 centre;
        float side;
        Color4B colour;
    };
    Texture* lastTexture = nullptr;
    BlendMode lastMode = BlendMode::None;
    std::vector<Quad> quads;
};

struct Stage {
    Director director;
    RefPtr<Scene> scene = Scene::create();
    RecordingRenderer renderer;
    Stage() {
        Content::setRoot(fixtures());
        director.setRenderer(&renderer);
        director.runWithScene(scene);
        director.mainLoopStep(kFrameSec);
    }
    // Members are destroyed in reverse order of declaration, so the renderer goes before the
    // director. Clearing the pointer here keeps the director from holding a dead renderer while it
    // is torn down.
    ~Stage() { director.setRenderer(nullptr); }
    void run(float sec) {
        // Rounds up to whole frames: 0.1 s is 6 steps, 0.15 s is 9. The 1e-6 absorbs rounding in
        // the summed t, which could otherwise add a step.
        for (float t = 0; t < sec - 1e-6f; t += kFrameSec)
            director.mainLoopStep(kFrameSec);
    }
};

TEST(ParticleSystem, AFiniteBurstFinishesAndRemovesItself) {
    Stage s;
    RefPtr<ParticleSystem> burst = ParticleSystem::create("burst.plist");
    ASSERT_TRUE(burst->isActive());
    EXPECT_FLOAT_EQ(burst->getEmissionRate(), 20.f); // 10 particles / 0.5 s
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(240, 400);
    s.scene->addChild(burst);

    s.run(0.1f);
    EXPECT_GT(burst->getParticleCount(), 0u);
    EXPECT_EQ(burst->getParent(), s.scene.get());
    s.run(0.15f); // past the 0.2 s duration: emission has stopped
    EXPECT_FALSE(burst->isActive());
    const size_t afterEmission = burst->getParticleCount();
    EXPECT_GT(afterEmission, 0u);
    EXPECT_LE(afterEmission, 6u);                 // about 0.2 s x 20 per second
    EXPECT_EQ(burst->getParent(), s.scene.get()); // its particles live on
    // The clock reaches 0.85 s, while a particle born at the end of emission, near 0.2 s, is dead
    // by about 0.8 s. The test's own RefPtr keeps the node readable after its removal.
    s.run(0.6f);                                  // the longest life is 0.6 s
    EXPECT_TRUE(burst->isFinished());
    EXPECT_EQ(burst->getParent(), nullptr);
    EXPECT_EQ(s.scene->getChildrenCount(), 0u);
}

// Effects make the same description again and again (every burst of a
// chain): it is read once, so later systems need neither file.
TEST(ParticleSystem, ADescriptionIsReadOncePerRun) {
    Stage s;
    testsupport::TempFolder dir;
    namespace fs = std::filesystem;
    for (const char* file : {"burst.plist", "dot.png"})
        fs::copy_file(fixtures() + "/" + file, dir.path / file);
    Content::setRoot(dir.path.string());
    RefPtr<ParticleSystem> first = ParticleSystem::create("burst.plist");
    ASSERT_TRUE(first->isActive());
    ASSERT_NE(first->getTexture(), nullptr);
    // Both files go only after the first system has loaded, so the second can succeed only from
    // what was kept in memory. The texture is compared by pointer: it must be shared, not an equal
    // copy.
    fs::remove(dir.path / "burst.plist");
    fs::remove(dir.path / "dot.png");
    RefPtr<ParticleSystem> again = ParticleSystem::create("burst.plist");
    EXPECT_TRUE(again->isActive());
    EXPECT_FLOAT_EQ(again->getEmissionRate(), first->getEmissionRate());
    EXPECT_EQ(again->getTexture(), first->getTexture());
    // The root is static state that outlasts this test, so it is turned back before dir goes out
    // of scope.
    Content::setRoot(fixtures());
}

TEST(ParticleSystem, WithoutAutoRemoveAFinishedSystemStaysAndCanRestart) {
    Stage s;
    RefPtr<ParticleSystem> burst = ParticleSystem::create("burst.plist");
    s.scene->addChild(burst);
    s.run(1.0f);
    EXPECT_TRUE(burst->isFinished());
    EXPECT_EQ(burst->getParent(), s.scene.get());
    burst->resetSystem();
    s.run(0.05f);
    EXPECT_GT(burst->getParticleCount(), 0u);
}

TEST(ParticleSystem, AnEndlessEmitterKeepsToItsBudget) {
    Stage s;
    RefPtr<ParticleSystem> ring = ParticleSystem::create("endless_radial.plist");
    // Set although the emitter is endless: it must have no effect while the system runs, and must
    // remove the node once stopSystem() has let the last particles die.
    ring->setAutoRemoveOnFinish(true);
    ring->setPosition(100, 100);
    s.scene->addChild(ring);
    size_t most = 0;
    for (int i = 0; i < 300; ++i) { // 5 s
        s.run(kFrameSec);
        most = std::max(most, ring->getParticleCount());
    }
    EXPECT_TRUE(ring->isActive());
    EXPECT_EQ(ring->getParent(), s.scene.get());
    // The upper bound is the particle budget; the lower one shows that the emitter really fills
    // it.
    EXPECT_LE(most, 20u);
    EXPECT_GE(most, 18u);
    // Radial: each particle sits within maxRadius of the emitter, drawn with
    // its texture at its start size (finish size -1 keeps it).
    ASSERT_FALSE(s.renderer.quads.empty());
    EXPECT_NE(s.renderer.lastTexture, nullptr);
    EXPECT_EQ(s.renderer.lastMode, BlendMode::Alpha);
    for (const auto& q : s.renderer.quads) {
        EXPECT_LE(q.centre.distance({100, 100}), 100.5f);
        EXPECT_NEAR(q.side, 6.f, 0.01f);
    }
    ring->stopSystem();
    s.run(1.1f);
    EXPECT_EQ(ring->getParent(), nullptr);
}

// A lower limit thins an endless emitter out: fewer particles, the same rate
// per particle life.
TEST(ParticleSystem, ALowerLimitKeepsFewerParticles) {
    Stage s;
    RefPtr<ParticleSystem> ring = ParticleSystem::create("endless_radial.plist");
    const float fullRate = ring->getEmissionRate();
    ring->setMaxParticles(5);
    EXPECT_EQ(ring->getMaxParticles(), 5);
    EXPECT_FLOAT_EQ(ring->getEmissionRate(), fullRate / 4); // the description has 20
    s.scene->addChild(ring);
    size_t most = 0;
    for (int i = 0; i < 180; ++i) {
        s.run(kFrameSec);
        most = std::max(most, ring->getParticleCount());
    }
    EXPECT_LE(most, 5u);
    EXPECT_GE(most, 4u);
    ring->setMaxParticles(-3);
    EXPECT_EQ(ring->getMaxParticles(), 0);
    EXPECT_FALSE(ring->isActive());
}

TEST(ParticleSystem, GravityPullsAndColoursFadeAsDescribed) {
    Stage s;
    RefPtr<ParticleSystem> burst = ParticleSystem::create("burst.plist");
    burst->setPosition(240, 400);
    s.scene->addChild(burst);
    s.run(0.3f);
    EXPECT_EQ(s.renderer.lastMode, BlendMode::Additive); // 770 / 1
    ASSERT_FALSE(s.renderer.quads.empty());
    // At 0.3 s emission has been over for 0.1 s, so no particle is newly born and each has had
    // time to fall, shrink and fade. That is what lets these comparisons be strict.
    for (const auto& q : s.renderer.quads) {
        EXPECT_LT(q.centre.y, 400.f); // speed 0, gravity down
        EXPECT_NEAR(q.centre.x, 240.f, 0.01f);
        EXPECT_LT(q.side, 8.f); // shrinking toward 2
        EXPECT_EQ(q.colour.r, 255);
        EXPECT_LT(q.colour.a, 255);
    }
    // The oldest particle has fallen furthest: y = 400 - 200 t^2 roughly.
    float lowest = 400;
    for (const auto& q : s.renderer.quads)
        lowest = std::min(lowest, q.centre.y);
    // 200 x 0.09 is a fall of 18, so 382 is expected. The margin of 4 accepts falls from 14 to 22,
    // so the oldest particle must be at least about 0.26 s old, that is, born in the first few
    // frames.
    EXPECT_NEAR(lowest, 400 - 200 * 0.3f * 0.3f, 4.f);
}

TEST(ParticleSystem, FreeParticlesStayBehindAMovingEmitterGroupedOnesFollow) {
    for (auto type : {ParticleSystem::PositionType::Free, ParticleSystem::PositionType::Grouped}) {
        Stage s;
        RefPtr<Node> holder = Node::create();
        // The scale must reach both kinds of particle: the start size of 6 is drawn as 12 and the
        // radius of 100 as 200. The extra 0.5 in the limits is slack.
        holder->setScale(2);
        s.scene->addChild(holder);
        RefPtr<ParticleSystem> ring = ParticleSystem::create("endless_radial.plist");
        ring->setPositionType(type);
        holder->addChild(ring);
        s.run(0.2f);
        ring->stopSystem(); // only particles born before the move
        holder->setPosition(300, 0);
        s.run(kFrameSec);
        ASSERT_FALSE(s.renderer.quads.empty());
        for (const auto& q : s.renderer.quads) {
            // Radius up to 100 local points, twice that on screen.
            if (type == ParticleSystem::PositionType::Grouped) {
                EXPECT_LE(q.centre.distance({300, 0}), 200.5f);
            } else {
                EXPECT_LE(q.centre.x, 200.5f);
            }
            EXPECT_NEAR(q.side, 12.f, 0.01f);
        }
    }
}

TEST(ParticleSystem, TheSameSeedDrawsTheSameParticles) {
    auto runOnce = [] {
        Stage s;
        // The seed is set through a static call, not on one system, so each run sets it again
        // before its system exists and can draw any random numbers.
        ParticleSystem::seedRandom(1234);
        RefPtr<ParticleSystem> ring = ParticleSystem::create("endless_radial.plist");
        s.scene->addChild(ring);
        s.run(0.5f);
        return s.renderer.quads;
    };
    const auto a = runOnce();
    const auto b = runOnce();
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i].centre, b[i].centre) << i;
}

TEST(ParticleSystem, BadDescriptionsShowNothingAndAreLoggedOnce) {
    Stage s;
    // The third path leads back to the burst.plist that other tests load, as fixtures() ends in
    // /widgets. It is the "../" that must be refused, not the file.
    for (const char* name : {"broken.plist", "no_such_particles.plist", "../widgets/burst.plist"}) {
        testing::internal::CaptureStderr();
        RefPtr<ParticleSystem> a = ParticleSystem::create(name);
        RefPtr<ParticleSystem> b = ParticleSystem::create(name);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(a->isActive()) << name;
        EXPECT_TRUE(a->isFinished()) << name;
        size_t lines = 0;
        // After a hit the search resumes at the next newline, so a line that repeats the name
        // counts once. With no newline left it resumes at log.size(), where nothing can match, and
        // the loop ends.
        for (size_t p = log.find(name); p != std::string::npos;
             p = log.find(name,
                          log.find('\n', p) == std::string::npos ? log.size() : log.find('\n', p)))
            ++lines;
        EXPECT_EQ(lines, 1u) << log;
        // Asked to remove itself, it goes at once rather than lingering.
        a->setAutoRemoveOnFinish(true);
        s.scene->addChild(a);
        s.run(kFrameSec);
        EXPECT_EQ(a->getParent(), nullptr) << name;
    }

    ParticleConfig config;
    std::string error;
    PlistValue notDict = PlistValue::array();
    EXPECT_FALSE(ParticleConfig::fromPlist(notDict, config, &error));
    PlistValue negative = PlistValue::dict();
    // The root is a dictionary this time, so the refusal must come from the value, and the message
    // has to name its key.
    negative.set("maxParticles", PlistValue::integer(-3));
    EXPECT_FALSE(ParticleConfig::fromPlist(negative, config, &error));
    EXPECT_NE(error.find("maxParticles"), std::string::npos);
}

} // namespace
} // namespace grove

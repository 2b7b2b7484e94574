// Calm mode on the board: a chain of 12 through a line fruit (a line blast, a
// red circle and its cutter, fairies, the praise) recorded frame by frame at
// the game's frame rate shows no flash over the safe threshold and no shake,
// and the player still sees what burst and where the line ran. The red circle
// and its cutter come from the third level on; their small lights are measured
// over a hundredth of the screen too, where a fast-turning cutter strobes.

#include "common/BoardEffects.h"
#include "common/BoardTags.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "record/GlobalData.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/BoardTestSupport.h"
#include "tools/flash-check/FlashDetector.h"

#include <map>

using namespace boardtest;
using orchard_flash::FlashDetector;

namespace {

// Kinds 1 and 3 in a checker pattern, with a snake of twelve kind-2 fruits
// through rows 3 and 4.
const std::vector<int> kSnake = {24, 25, 26, 27, 28, 29, 37, 36, 35, 34, 33, 32};

Level snakeLevel() {
    Level level;
    for (int r = 0; r < 9; ++r) {
        std::string row;
        for (int c = 0; c < 8; ++c) {
            const int cell = r * 8 + c;
            const bool snake = std::find(kSnake.begin(), kSnake.end(), cell) != kSnake.end();
            row += (c ? " " : "") + std::string(snake ? "2" : (r + c) % 2 ? "3" : "1");
        }
        level.rows.push_back(row);
    }
    return level;
}

struct Recording {
    FlashDetector::Report flashes;
    float mostOffsetPoints = 0; // the board's furthest step from where it rests
    bool sawLineWave = false;   // the blast's wave ran along its line
    bool sawParticles = false;  // the bursts threw their juice
    bool rendered = true;
    bool sawCutter = false; // the red circle's cutter turned over the board
};

struct ChainRun {
    bool calm = true;
    int level = 0; // index; the red circle needs the third level or later
    double areaFraction = FlashDetector::kAreaFraction; // the share of the screen measured
};

// Draws the chain (a vertical line fruit at its start) and records every frame
// from the first touch until the board has settled again.
Recording playTheChain(const ChainRun& run) {
    BoardHarness h({snakeLevel(), snakeLevel(), snakeLevel()}, 7, {{"CalmMode", run.calm ? 1 : 0}});
    Recording out;
    h.open(run.level);
    PlayingGameScene* b = h.board();
    auto marker = grove::Node::create();
    b->addChild(marker, 0, markerTag(LineDirection::Vertical, kSnake.front()));
    BoardFixture::specials(*b).markerArrived(marker.get());
    h.runner().advanceFrames(1);

    const grove::Vec2 rest = b->getPosition();
    FlashDetector detector(60, run.areaFraction);
    grove::Image frame;
    auto record = [&] {
        if (!h.runner().renderFrame(frame)) {
            out.rendered = false;
            return;
        }
        EXPECT_EQ(detector.addFrame(frame.width, frame.height, frame.rgba), "");
        for (const auto& child : b->getChildren()) {
            if (BoardEffects::armatureNameOf(child.get()) == "BurstWaveAnimation")
                out.sawLineWave = true;
            if (auto* p = dynamic_cast<grove::ParticleSystem*>(child.get()))
                out.sawParticles = out.sawParticles || p->getParticleCount() > 0;
        }
        if (BoardFixture::specials(*b).cutter()) out.sawCutter = true;
        const grove::Vec2 at = b->getPosition();
        out.mostOffsetPoints =
            std::max({out.mostOffsetPoints, std::abs(at.x - rest.x), std::abs(at.y - rest.y)});
    };
    EXPECT_EQ(h.runner().touchDown(0, h.centre(kSnake[0])), "");
    for (size_t i = 0; i < kSnake.size() && out.rendered; ++i) {
        if (i > 0) {
            EXPECT_EQ(h.runner().touchMove(0, h.centre(kSnake[i])), "");
        }
        for (int f = 0; f < 4; ++f) { // 0.06 s a cell, as the harness draws
            h.runner().advanceFrames(1);
            record();
        }
    }
    EXPECT_EQ(h.runner().touchUp(0), "");
    for (int f = 0; f < 6 * 60 && out.rendered; ++f) {
        h.runner().advanceFrames(1);
        if (f == 0) {
            EXPECT_EQ(b->model().lineBlastCount(), 1);
        }
        record();
    }
    out.flashes = detector.report();
    return out;
}

} // namespace

TEST(CalmMode, AChainOfTwelveWithALineBlastShowsNoFlashAndNoShake) {
    const Recording calm = playTheChain({});
    if (!calm.rendered) GTEST_SKIP() << "no renderer that keeps pixels";
    EXPECT_TRUE(calm.flashes.passes()) << calm.flashes.describe(60);
    EXPECT_EQ(calm.mostOffsetPoints, 0.0f);
    EXPECT_TRUE(calm.sawLineWave);
    EXPECT_TRUE(calm.sawParticles);
}

// The same chain without calm mode: the board shakes, and the detector sees
// the shaking edges of every fruit as flashing over most of the screen.
TEST(CalmMode, WithoutItTheSameChainShakesAndTheDetectorSeesFlashing) {
    const Recording lively = playTheChain({.calm = false});
    if (!lively.rendered) GTEST_SKIP() << "no renderer that keeps pixels";
    EXPECT_FALSE(lively.flashes.passes()) << lively.flashes.describe(60);
    EXPECT_GT(lively.mostOffsetPoints, 5.0f);
}

// Over a hundredth of the screen the red circle's fast cutter and the lights
// on each joining fruit strobe; in calm mode the cutter turns slowly and the
// lights fade, so even that small area stays at three flashes a second or
// fewer, while the cutter still shows where it cuts.
TEST(CalmMode, TheRedCirclesCutterDoesNotStrobeOverASmallArea) {
    const Recording calm = playTheChain({.calm = true, .level = 2, .areaFraction = 0.01});
    if (!calm.rendered) GTEST_SKIP() << "no renderer that keeps pixels";
    EXPECT_TRUE(calm.sawCutter);
    EXPECT_TRUE(calm.flashes.passes()) << calm.flashes.describe(60);
    EXPECT_EQ(calm.mostOffsetPoints, 0.0f);
}

TEST(CalmMode, WithoutItTheSmallAreaFlashesToo) {
    const Recording lively = playTheChain({.calm = false, .level = 2, .areaFraction = 0.01});
    if (!lively.rendered) GTEST_SKIP() << "no renderer that keeps pixels";
    EXPECT_TRUE(lively.sawCutter);
    EXPECT_FALSE(lively.flashes.passes()) << lively.flashes.describe(60);
}

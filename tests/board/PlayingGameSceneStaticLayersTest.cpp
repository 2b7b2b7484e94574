// The board's background and floor (tiles, borders, shadows, ground, ice) are
// drawn once and reused: a level must look the same as when every sprite is
// drawn, and breaking ice must show in the reused picture.

#include "common/BoardTags.h"
#include "engine/render/ChildCache.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>

namespace {

using boardtest::BoardHarness;
using boardtest::Level;

// Ice, double ice and ground on the top row, a stone block and holes (so
// there are inner borders and shadows) lower down.
Level floorLevel() {
    Level level;
    level.rows = {
        "2/1 2/1 2/1 1/3 3/5 1/6 3 1",
        "3 1 3 1 3 1 3 1",
        "1 3 x x 1 3 1 3",
        "3 1 x x 3 1 3 1",
        "1 3 1 3 -5 3 1 3",
        "3 1 3 1 3 1 3 1",
        "1 3 1 3 1 3 1 3",
        "3 1 3 1 3 1 3 1",
        "1 3 1 3 1 3 1 x",
    };
    return level;
}

class StaticLayers : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer_ = grove::testsupport::headlessRenderer(grove::SdlRenderer::Mode::Offscreen);
        if (!renderer_) GTEST_SKIP() << "no offscreen OpenGL here";
        director_ = grove::Director::getInstance();
        shown_ = director_->getRenderer();
        director_->setRenderer(renderer_.get());
    }
    void TearDown() override {
        if (director_) director_->setRenderer(shown_);
    }
    grove::Image frame() {
        director_->drawFrame();
        grove::Image image;
        EXPECT_TRUE(renderer_->readPixels(image));
        return image;
    }
    static size_t differingBytes(const grove::Image& a, const grove::Image& b) {
        if (a.rgba.size() != b.rgba.size()) return a.rgba.size() + b.rgba.size();
        size_t n = 0;
        for (size_t i = 0; i < a.rgba.size(); ++i)
            n += a.rgba[i] != b.rgba[i] ? 1 : 0;
        return n;
    }

    BoardHarness h_{{floorLevel()}};
    std::unique_ptr<grove::SdlRenderer> renderer_;
    grove::Director* director_ = nullptr;
    grove::Renderer* shown_ = nullptr;
};

TEST_F(StaticLayers, BrokenIceShowsInTheReusedPictureAsInADirectDraw) {
    // The harness draws with its own renderer until SetUp swapped it: open
    // the level after that, as a player would see it.
    h_.open();
    PlayingGameScene* board = h_.board();
    ASSERT_TRUE(board->isCachingChildren());
    const grove::Image before = frame();
    frame();
    const uint64_t redraws = board->getChildCache()->redrawCount();
    EXPECT_EQ(redraws, 1u) << "a still board must reuse its picture";

    h_.drawPath({0, 1, 2});
    h_.lift();
    h_.runner().advanceSeconds(3);
    ASSERT_EQ(board->getChildByTag(boardTag(BoardTag::IceBase, 0)), nullptr) << "ice not broken";

    const grove::Image cached = frame();
    EXPECT_GT(board->getChildCache()->redrawCount(), redraws);
    EXPECT_GT(differingBytes(before, cached), 0u);
    board->stopCachingChildren();
    EXPECT_EQ(differingBytes(cached, frame()), 0u);
}

} // namespace

// SoftwareQuad: cutting upright quads to the output, and splitting quads whose
// picture is turned a quarter, on vertices already in target pixels (y down).
#include "engine/render/sdl/SoftwareQuad.h"

#include <gtest/gtest.h>

#include <array>

namespace grove {
namespace {

// An upright quad from (x0, y0) to (x1, y1), its picture whole and unturned:
// corners top-left, top-right, bottom-left, bottom-right.
std::array<Vertex, 4> upright(float x0, float y0, float x1, float y1) {
    return {{{{x0, y0}, {}, {0, 0}},
             {{x1, y0}, {}, {1, 0}},
             {{x0, y1}, {}, {0, 1}},
             {{x1, y1}, {}, {1, 1}}}};
}

const PixelBounds kWhole{0, 0, 100, 100};

TEST(SoftwareQuad, AQuadInsideTheOutputIsLeftAsItIs) {
    auto q = upright(10, 20, 50, 60);
    const auto before = q;
    bool isUpright = false;
    EXPECT_TRUE(SoftwareQuad::clipToOutput(q.data(), 100, 100, kWhole, isUpright));
    EXPECT_TRUE(isUpright);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(q[i].position.x, before[i].position.x);
        EXPECT_EQ(q[i].uv.y, before[i].uv.y);
    }
}

TEST(SoftwareQuad, AQuadPastTheEdgeIsCutWithItsPicture) {
    // Half of it lies left of the output, a quarter below it.
    auto q = upright(-50, 25, 50, 125);
    bool isUpright = false;
    ASSERT_TRUE(SoftwareQuad::clipToOutput(q.data(), 100, 100, kWhole, isUpright));
    const QuadBox box = SoftwareQuad::boxOf(q.data());
    EXPECT_FLOAT_EQ(box.x0, 0);
    EXPECT_FLOAT_EQ(box.x1, 50);
    EXPECT_FLOAT_EQ(box.y0, 25);
    EXPECT_FLOAT_EQ(box.y1, 100);
    // Top-left corner now shows the picture's middle column; bottom-right the
    // picture's right edge three quarters down.
    EXPECT_FLOAT_EQ(q[0].uv.x, 0.5f);
    EXPECT_FLOAT_EQ(q[0].uv.y, 0);
    EXPECT_FLOAT_EQ(q[3].uv.x, 1);
    EXPECT_FLOAT_EQ(q[3].uv.y, 0.75f);
}

TEST(SoftwareQuad, AQuadOutsideTheClipOrTheOutputShowsNothing) {
    struct Case {
        const char* what;
        std::array<Vertex, 4> quad;
        PixelBounds clip;
    };
    const Case cases[] = {
        {"right of the output", upright(120, 10, 150, 40), kWhole},
        {"above the output", upright(10, -40, 40, -1), kWhole},
        {"outside the clip", upright(10, 10, 40, 40), {50, 50, 100, 100}},
        {"touching the clip's edge only", upright(10, 10, 50, 40), {50, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        auto q = c.quad;
        bool isUpright = false;
        EXPECT_FALSE(SoftwareQuad::clipToOutput(q.data(), 100, 100, c.clip, isUpright)) << c.what;
    }
}

TEST(SoftwareQuad, ATurnedOrSlantedQuadIsNotCut) {
    // The picture runs sideways: u follows y.
    std::array<Vertex, 4> turned{{{{-50, 0}, {}, {0, 0}},
                                  {{50, 0}, {}, {0, 1}},
                                  {{-50, 50}, {}, {1, 0}},
                                  {{50, 50}, {}, {1, 1}}}};
    std::array<Vertex, 4> slanted{{{{0, 0}, {}, {0, 0}},
                                   {{60, 10}, {}, {1, 0}},
                                   {{-10, 50}, {}, {0, 1}},
                                   {{50, 60}, {}, {1, 1}}}};
    for (auto* q : {&turned, &slanted}) {
        const auto before = *q;
        bool isUpright = true;
        EXPECT_TRUE(SoftwareQuad::clipToOutput(q->data(), 100, 100, kWhole, isUpright));
        EXPECT_FALSE(isUpright);
        EXPECT_EQ((*q)[0].position.x, before[0].position.x);
    }
}

TEST(SoftwareQuad, OnlyATurnedPairGetsACentre) {
    const int pair[] = {0, 1, 2, 1, 3, 2};
    std::array<Vertex, 4> plain = upright(0, 0, 40, 20);
    // The picture turned a quarter: along the top edge u stays while v runs.
    std::array<Vertex, 4> turned{{{{0, 0}, {255, 0, 0, 255}, {0, 0}},
                                  {{40, 0}, {255, 0, 0, 255}, {0, 1}},
                                  {{0, 20}, {255, 0, 0, 255}, {1, 0}},
                                  {{40, 20}, {255, 0, 0, 255}, {1, 1}}}};

    std::vector<int> indices(pair, pair + 6);
    std::vector<Vertex> centres;
    SoftwareQuad::splitTurnedRectangles(plain.data(), 4, indices, 0, centres);
    EXPECT_TRUE(centres.empty());
    EXPECT_EQ(indices, std::vector<int>(pair, pair + 6));

    // Indices before firstIndex stay as they are.
    indices = {7, 8, 9};
    indices.insert(indices.end(), pair, pair + 6);
    SoftwareQuad::splitTurnedRectangles(turned.data(), 4, indices, 3, centres);
    ASSERT_EQ(centres.size(), 1u);
    EXPECT_FLOAT_EQ(centres[0].position.x, 20);
    EXPECT_FLOAT_EQ(centres[0].position.y, 10);
    EXPECT_FLOAT_EQ(centres[0].uv.x, 0.5f);
    EXPECT_EQ(centres[0].color, (Color4B{255, 0, 0, 255}));
    // Four triangles around the centre (vertex 4), the diagonal 1-2 gone.
    ASSERT_EQ(indices.size(), 3u + 12u);
    EXPECT_EQ(std::vector<int>(indices.begin(), indices.begin() + 3), (std::vector<int>{7, 8, 9}));
    for (size_t t = 3; t < indices.size(); t += 3) {
        EXPECT_EQ(indices[t + 2], 4);
        const bool diagonal =
            (indices[t] == 1 && indices[t + 1] == 2) || (indices[t] == 2 && indices[t + 1] == 1);
        EXPECT_FALSE(diagonal);
    }
}

} // namespace
} // namespace grove

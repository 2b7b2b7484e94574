// The chain line lies under the fruits, so the board's pictures must leave it room: cell items
// stay clear of the edges where a straight segment passes, the straight segments are thick and
// solid (a light core in a dark outline), and the chained-fruit glow keeps off the midpoint
// between two neighbours.

#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kContent = ORCHARD_BUILD_DIR "/content";
constexpr int kCellPitch = 58;

grove::RefPtr<grove::Texture> load(const std::string& name) {
    grove::RefPtr<grove::Texture> t = grove::Texture::loadFile(kContent + "/" + name);
    EXPECT_TRUE(t) << name;
    return t;
}

int alphaAt(const grove::Texture& t, int x, int y) {
    return t.getPixels()[(static_cast<size_t>(y) * t.getPixelsWide() + x) * 4 + 3];
}

std::vector<std::string> numbered(const std::string& prefix, const std::string& suffix) {
    std::vector<std::string> names;
    for (int k = 1; k <= 6; ++k)
        names.push_back(prefix + std::to_string(k) + suffix);
    return names;
}

TEST(ChainLineArtTest, CellItemsLeaveTheEdgeMidpointsClear) {
    std::vector<std::string> names = numbered("Fruit", ".png");
    for (const char* prefix : {"Bomb", "Bee_"})
        for (const std::string& n : numbered(prefix, ".png"))
            names.push_back(n);
    for (const std::string& name : names) {
        grove::RefPtr<grove::Texture> t = load(name);
        if (!t) continue;
        const int w = t->getPixelsWide(), h = t->getPixelsHigh();
        // A band across each edge midpoint, 5 points deep: a neighbour's gap is twice that.
        for (int d = 0; d < 5; ++d) {
            for (int off = -5; off <= 5; ++off) {
                EXPECT_LT(alphaAt(*t, d, h / 2 + off), 60) << name << " left, depth " << d;
                EXPECT_LT(alphaAt(*t, w - 1 - d, h / 2 + off), 60) << name << " right";
                EXPECT_LT(alphaAt(*t, w / 2 + off, d), 60) << name << " top, depth " << d;
                EXPECT_LT(alphaAt(*t, w / 2 + off, h - 1 - d), 60) << name << " bottom";
            }
        }
    }
}

TEST(ChainLineArtTest, StraightSegmentsAreThickAndSolid) {
    struct Case {
        const char* name;
        bool vertical;
    };
    for (const Case& c : {Case{"OG_Line_1.png", true}, Case{"OG_Line_2.png", false},
                          Case{"OG_Red_Line_1.png", true}, Case{"OG_Red_Line_2.png", false}}) {
        grove::RefPtr<grove::Texture> t = load(c.name);
        if (!t) continue;
        const int w = t->getPixelsWide(), h = t->getPixelsHigh();
        // Across the middle of the segment (where it shows between two fruits).
        const int across = c.vertical ? w : h;
        int solid = 0;
        for (int i = 0; i < across; ++i)
            if (alphaAt(*t, c.vertical ? i : w / 2, c.vertical ? h / 2 : i) >= 230) ++solid;
        EXPECT_GE(solid, 10) << c.name;
        // It reaches from one cell centre to the next.
        EXPECT_GE(c.vertical ? h : w, kCellPitch) << c.name;
    }
}

// Across the middle of a straight segment: a light core in a dark outline, so the line reads
// on light and dark floors and fruits alike (and without colour).
TEST(ChainLineArtTest, StraightSegmentsHaveALightCoreInADarkOutline) {
    for (const char* name :
         {"OG_Line_1.png", "OG_Line_2.png", "OG_Red_Line_1.png", "OG_Red_Line_2.png"}) {
        grove::RefPtr<grove::Texture> t = load(name);
        if (!t) continue;
        const int w = t->getPixelsWide(), h = t->getPixelsHigh();
        const bool vertical = h > w;
        const int across = vertical ? w : h;
        std::vector<double> luma;
        std::vector<int> solid;
        for (int i = 0; i < across; ++i) {
            const int x = vertical ? i : w / 2, y = vertical ? h / 2 : i;
            const uint8_t* p = &t->getPixels()[(static_cast<size_t>(y) * w + x) * 4];
            luma.push_back(0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]);
            if (p[3] >= 230) solid.push_back(i);
        }
        ASSERT_FALSE(solid.empty()) << name;
        EXPECT_GE(solid.back() - solid.front() + 1, 17) << name << ": solid width";
        EXPECT_GE(luma[across / 2], 170) << name << ": core";
        EXPECT_LE(luma[solid.front()], 60) << name << ": outline";
        EXPECT_LE(luma[solid.back()], 60) << name << ": outline";
    }
}

TEST(ChainLineArtTest, ChainGlowKeepsOffTheMidpointBetweenNeighbours) {
    std::vector<std::string> names = numbered("Light", ".png");
    for (const std::string& n : numbered("Red_HLight", ".png"))
        names.push_back(n);
    for (const char* n :
         {"HLight_Bomb.png", "Red_HLight_Bomb.png", "Bee_Light_Small.png", "Bee_Light_Red.png"})
        names.push_back(n);
    for (const std::string& name : names) {
        grove::RefPtr<grove::Texture> t = load(name);
        if (!t) continue;
        const int c = t->getPixelsWide() / 2, reach = kCellPitch / 2;
        for (int off = -2; off <= 2; ++off) {
            EXPECT_LT(alphaAt(*t, c + reach, c + off), 40) << name;
            EXPECT_LT(alphaAt(*t, c - reach, c + off), 40) << name;
            EXPECT_LT(alphaAt(*t, c + off, c + reach), 40) << name;
            EXPECT_LT(alphaAt(*t, c + off, c - reach), 40) << name;
        }
    }
}

} // namespace

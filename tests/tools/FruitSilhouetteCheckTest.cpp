// The fruit silhouette check: the overlap measure on crafted masks, and a
// folder whose two fruits share an outline is caught, pair by pair.
#include "tools/content-check/FruitSilhouetteCheck.h"

#include "tools/gen/Draw.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using orchard_content::Image;

// w*h RGBA pixels, alpha from inside(x, y).
std::vector<uint8_t> mask(int w, int h, const std::function<uint8_t(int, int)>& alpha) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[(static_cast<size_t>(y) * w + x) * 4 + 3] = alpha(x, y);
    return px;
}

TEST(FruitSilhouetteCheck, OverlapIsIntersectionOverUnionOfTheOpaqueParts) {
    auto square = [](int x0, uint8_t inside) {
        return mask(30, 10, [=](int x, int) { return x >= x0 && x < x0 + 10 ? inside : 0; });
    };
    const struct {
        const char* what;
        std::vector<uint8_t> a, b;
        double expected;
    } cases[] = {
        {"the same square", square(0, 255), square(0, 255), 1.0},
        {"squares apart", square(0, 255), square(20, 255), 0.0},
        {"half shifted", square(0, 255), square(5, 255), 50.0 / 150.0},
        {"faint halo does not count", square(0, 128), square(0, 255), 0.0},
        {"both empty", square(0, 0), square(0, 0), 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(FruitSilhouetteCheck::overlap(c.a, c.b), c.expected, 1e-9) << c.what;
}

class FruitFolder : public testing::Test {
  protected:
    // A folder of its own: ctest runs these cases side by side.
    void SetUp() override { dir_ = folder_.path; }
    // Writes FruitK.png: a 58-unit picture with `shape` filled in black.
    void fruit(int kind, const std::function<void(cairo_t*)>& shape, int size = 58) {
        Image img(size, size);
        shape(img.cr());
        cairo_set_source_rgb(img.cr(), 0, 0, 0);
        cairo_fill(img.cr());
        const std::string path = (dir_ / ("Fruit" + std::to_string(kind) + ".png")).string();
        ASSERT_TRUE(img.savePng(path, nullptr)) << path;
    }
    // Six outlines that differ: each kind a small square in a place of its own.
    void distinctFruits() {
        for (int kind = 1; kind <= 6; ++kind)
            fruit(kind, [kind](cairo_t* cr) {
                cairo_rectangle(cr, 4 + (kind - 1) % 3 * 18, kind <= 3 ? 6 : 32, 14, 14);
            });
    }
    testsupport::TempFolder folder_;
    std::filesystem::path dir_;
};

TEST_F(FruitFolder, DistinctOutlinesPass) {
    distinctFruits();
    FruitSilhouetteCheck check(dir_.string());
    check.check();
    EXPECT_TRUE(check.problems().empty());
    EXPECT_EQ(check.worstOverlap(), 0.0);
}

TEST_F(FruitFolder, TwoRoundFruitsOfNearlyOneSizeAreCaught) {
    distinctFruits();
    // The fault the check exists for: an apple and an orange that are both a round ball.
    fruit(1, [](cairo_t* cr) { cairo_arc(cr, 29, 29, 22, 0, 6.3); });
    fruit(2, [](cairo_t* cr) { cairo_arc(cr, 29, 30, 20, 0, 6.3); });
    FruitSilhouetteCheck check(dir_.string());
    check.check();
    ASSERT_EQ(check.problems().size(), 1u);
    EXPECT_EQ(check.problems()[0].file, "Fruit1.png + Fruit2.png");
    EXPECT_NE(check.problems()[0].what.find("overlap 0.8"), std::string::npos)
        << check.problems()[0].what;
    EXPECT_GT(check.worstOverlap(), FruitSilhouetteCheck::kMaxOverlap);
}

TEST_F(FruitFolder, PicturesOfAnotherSizeAreReportedAndMissingOnesLeftToTheContentCheck) {
    distinctFruits();
    fruit(
        3, [](cairo_t* cr) { cairo_rectangle(cr, 2, 2, 10, 10); }, 40);
    std::filesystem::remove(dir_ / "Fruit6.png");
    FruitSilhouetteCheck check(dir_.string());
    check.check();
    // Fruit3 against each of 1, 2, 4 and 5; nothing about the missing Fruit6.
    ASSERT_EQ(check.problems().size(), 4u);
    for (const auto& p : check.problems()) {
        EXPECT_NE(p.file.find("Fruit3.png"), std::string::npos) << p.file;
        EXPECT_NE(p.what.find("differ in size"), std::string::npos) << p.what;
    }
}

} // namespace

// A window takes the 2x pictures when it grows past 1.5 pixels a design point
// and the normal ones when it shrinks back: the pictures already loaded switch
// in place, so sprites made before draw the other set's pixels at the same
// size in points; pictures without a fitting twin stay as they are.
#include "engine/harness/WindowPictureSet.h"
#include "engine/platform/Content.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace grove {
namespace {

using testsupport::headlessRenderer;

void writeSolidPng(const std::string& path, int w, int h, Color4B colour) {
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.clear();
    for (int i = 0; i < w * h; ++i)
        image.rgba.insert(image.rgba.end(), {colour.r, colour.g, colour.b, colour.a});
    std::string error;
    ASSERT_TRUE(PngWriter::write(path, image, error)) << error;
}

TEST(WindowPictureSet, TheSetFollowsThePixelsPerPointWithThe2xSetAboveOneAndAHalf) {
    struct Case {
        float pixelsPerPoint;
        int set;
    };
    for (const Case c : {Case{0.86f, 1}, Case{1.0f, 1}, Case{1.5f, 1}, Case{1.51f, 2},
                         Case{2.475f, 2}, Case{4.0f, 2}})
        EXPECT_EQ(WindowPictureSet::setFor(c.pixelsPerPoint), c.set) << c.pixelsPerPoint;
}

TEST(WindowPictureSet, LoadedPicturesSwitchInPlaceBothWaysAndSpritesDrawTheOtherSet) {
    ::testsupport::TempFolder dir;
    std::filesystem::create_directories(dir.path / "@2x");
    const Color4B red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    writeSolidPng(dir.file("pic.png"), 10, 6, red);
    writeSolidPng(dir.file("@2x/pic.png"), 20, 12, blue);
    writeSolidPng(dir.file("alone.png"), 10, 6, red);
    writeSolidPng(dir.file("misfit.png"), 10, 6, red);
    writeSolidPng(dir.file("@2x/misfit.png"), 30, 12, blue); // not twice the size
    const std::string savedRoot = Content::getRoot();
    Content::setRoot(dir.path.string());
    Content::setPictureScale(1);
    TextureCache* cache = TextureCache::getInstance();
    cache->removeAllTextures();
    Texture* pic = cache->addImage("pic.png");
    Texture* alone = cache->addImage("alone.png");
    Texture* misfit = cache->addImage("misfit.png");
    ASSERT_TRUE(pic && alone && misfit);
    RefPtr<Sprite> sprite = Sprite::create("pic.png");
    auto renderer = headlessRenderer(SdlRenderer::Mode::Software, 20, 12);
    ASSERT_TRUE(renderer);
    renderer->setDesignSize({10, 6});
    sprite->setPosition(5, 3);
    auto drawnColour = [&] {
        renderer->beginFrame({0, 0, 0, 255});
        sprite->visit(*renderer, Affine::identity(), 255);
        Image frame;
        EXPECT_TRUE(renderer->readPixels(frame));
        renderer->endFrame();
        return frame.pixel(10, 6);
    };
    EXPECT_EQ(drawnColour(), red);

    EXPECT_FALSE(WindowPictureSet::apply(1.2f)) << "still the normal set";
    EXPECT_TRUE(WindowPictureSet::apply(2.4f));
    EXPECT_EQ(Content::getPictureScale(), 2);
    EXPECT_EQ(pic->getPixelsWide(), 20);
    EXPECT_EQ(pic->getContentScale(), 2);
    EXPECT_EQ(pic->getContentSize(), (Size{10, 6})) << "the same size in points";
    EXPECT_EQ(drawnColour(), blue) << "the sprite made before draws the 2x picture";
    EXPECT_EQ(alone->getPixelsWide(), 10) << "no twin: unchanged";
    EXPECT_EQ(misfit->getPixelsWide(), 10) << "a twin of another size in points is refused";
    EXPECT_EQ(cache->addImage("pic.png"), pic) << "the name still gives the same picture";

    EXPECT_FALSE(WindowPictureSet::apply(3.0f));
    EXPECT_TRUE(WindowPictureSet::apply(1.0f));
    EXPECT_EQ(pic->getPixelsWide(), 10);
    EXPECT_EQ(pic->getContentScale(), 1);
    EXPECT_EQ(drawnColour(), red) << "and back";

    sprite.reset();
    cache->removeAllTextures();
    Content::setPictureScale(1);
    Content::setRoot(savedRoot);
}

} // namespace
} // namespace grove

// Pictures in the player's language: with a language prefix set, a picture
// and a sheet frame are answered with the prefixed file beside them when the
// content has one, and with the English picture otherwise.

#include "engine/platform/Content.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace grove {
namespace {

class LanguagePictures : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(folder_.path / "Export");
        picture("Next.png", 4, 2);
        picture("L1_Next.png", 4, 2);
        picture("Plain.png", 3, 3);
        picture("Export/Set0.png", 6, 2);
        picture("Export/L1_Set0.png", 6, 2);
        Content::setRoot(folder_.path.string());
        TextureCache::getInstance()->removeAllTextures();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
    }
    void TearDown() override {
        Content::setLanguagePrefix("");
        Content::setRoot(Content::defaultRoot());
        TextureCache::getInstance()->removeAllTextures();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
    }
    void picture(const std::string& name, int w, int h) {
        Image image{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 255)};
        std::string error;
        ASSERT_TRUE(PngWriter::write(folder_.file(name), image, error)) << error;
    }
    testsupport::TempFolder folder_;
};

TEST_F(LanguagePictures, NamesTakeThePrefixedFileWhenThereIsOne) {
    EXPECT_EQ(Content::localName("Next.png"), "Next.png") << "no prefix: English";
    Content::setLanguagePrefix("L1_");
    EXPECT_EQ(Content::localName("Next.png"), "L1_Next.png");
    EXPECT_EQ(Content::localName("Plain.png"), "Plain.png");
    EXPECT_EQ(Content::localName("Export/Set0.png"), "Export/L1_Set0.png") << "on the file name";
    Content::setLanguagePrefix("L6_");
    EXPECT_EQ(Content::localName("Next.png"), "Next.png") << "a language without that picture";
}

TEST_F(LanguagePictures, TexturesAndFramesComeInThePlayersLanguage) {
    TextureCache* textures = TextureCache::getInstance();
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    Texture* english = textures->addImage("Next.png");
    ASSERT_TRUE(english);
    frames->addSpriteFrame(SpriteFrame::create(english, Rect(0, 0, 4, 2)).get(), "Next.png");

    Content::setLanguagePrefix("L1_");
    Texture* german = textures->addImage("Next.png");
    ASSERT_TRUE(german);
    EXPECT_NE(german, english);
    EXPECT_EQ(german, textures->addImage("L1_Next.png"));
    SpriteFrame* frame = frames->getSpriteFrameByName("Next.png");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getTexture(), german);
    EXPECT_EQ(frame->getRect(), Rect(0, 0, 4, 2));
    EXPECT_EQ(frames->getSpriteFrameByName("Unknown.png"), nullptr) << "unknown names stay unknown";
    EXPECT_EQ(Sprite::createWithSpriteFrameName("Next.png")->getTexture(), german);
    EXPECT_EQ(Sprite::create("Export/Set0.png")->getTexture(),
              textures->addImage("Export/L1_Set0.png"));

    Content::setLanguagePrefix("");
    EXPECT_EQ(textures->addImage("Next.png"), english) << "English again";
    EXPECT_EQ(frames->getSpriteFrameByName("Next.png")->getTexture(), english);
}

} // namespace
} // namespace grove

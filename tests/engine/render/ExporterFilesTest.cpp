// Content files in the shapes the common 2D exporters write them: a font
// with the double-quote glyph and two pages, particle descriptions with an
// embedded picture, a burst lifespan, a flipped y axis and a multiply blend,
// a format-3 sheet with a turned frame and an alias (and one whose declared
// format disagrees with its keys), and an editor-exported skeleton with two
// drawn bones under a bare root bone and tweened, eased and held frames. Each
// is checked by what is drawn.
#include "RenderTestSupport.h"

#include "engine/core/Log.h"
#include "engine/render/Armature.h"
#include "engine/render/ArmatureDataManager.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <cmath>

namespace grove {
namespace {

using testsupport::atDesign;
using testsupport::near;

const Color4B kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255},
    kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255};

// Fixture folder as the content root, empty caches; put back afterwards.
class ExporterContent {
  protected:
    void useFixtures() {
        savedRoot_ = Content::getRoot();
        Content::setRoot(std::string(ORCHARD_TEST_FIXTURES) + "/content");
        forget();
        ParticleSystem::seedRandom(7);
    }
    void restore() {
        forget();
        Content::setRoot(savedRoot_);
    }
    static void forget() {
        BitmapFont::clearCache();
        ArmatureDataManager::getInstance()->removeAll();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
    }
    std::string savedRoot_;
};

// What is read, with no drawing.
class ExporterParse : public ::testing::Test, protected ExporterContent {
  protected:
    void SetUp() override { useFixtures(); }
    void TearDown() override { restore(); }
};

// What is drawn, on each headless back end.
class ExporterFiles : public ::testing::TestWithParam<SdlRenderer::Mode>,
                      protected ExporterContent {
  protected:
    void SetUp() override {
        useFixtures();
        renderer_ = testsupport::headlessRenderer(GetParam());
        if (!renderer_) GTEST_SKIP() << "no " << testsupport::modeName(GetParam()) << " renderer";
    }
    void TearDown() override { restore(); }
    // One offscreen frame of node over a clear background.
    Image draw(Node* node, Color4B clear = kBlack) {
        Image frame;
        renderer_->beginFrame(clear);
        node->visit(*renderer_, Affine::identity(), 255);
        EXPECT_TRUE(renderer_->readPixels(frame));
        renderer_->endFrame();
        return frame;
    }
    std::unique_ptr<SdlRenderer> renderer_;
};

// --- bitmap fonts ------------------------------------------------------------------

TEST_P(ExporterFiles, FontWithTheQuoteGlyphAndTwoPagesDrawsEachGlyphFromItsPage) {
    testing::internal::CaptureStderr();
    // '"' and 'B' sit on page 0 (red), 'A' at the same place on page 1 (green);
    // 'C' has a malformed x and is left out; 'B' carries an unknown field.
    RefPtr<Label> label = Label::createWithBMFont("quote.fnt", "\"AB C");
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(label->getFont()) << log;
    EXPECT_EQ(label->getFont()->getPageCount(), 2);
    ASSERT_TRUE(label->getFont()->findGlyph('"'));
    EXPECT_EQ(label->getFont()->findGlyph('C'), nullptr);
    EXPECT_EQ(label->getGlyphCount(), 3u);
    EXPECT_NE(log.find("quote.fnt:8: unknown field \"glow\""), std::string::npos) << log;
    EXPECT_NE(log.find("quote.fnt:9: \"x=zero\" is not an integer"), std::string::npos) << log;
    EXPECT_EQ(log.find("quote.fnt:6"), std::string::npos) << log; // letter="""

    label->setAnchorPoint({0, 0});
    label->setPosition(100, 100);
    label->setScale(10);
    const Image frame = draw(label.get());
    // Glyphs are 4 wide with an advance of 5, rows 1..9 of the 10-point line.
    EXPECT_TRUE(near(atDesign(frame, 100 + 20, 150), kRed, 8));    // '"'
    EXPECT_TRUE(near(atDesign(frame, 100 + 70, 150), kGreen, 8));  // 'A', page 1
    EXPECT_TRUE(near(atDesign(frame, 100 + 120, 150), kRed, 8));   // 'B'
    EXPECT_TRUE(near(atDesign(frame, 100 + 220, 150), kBlack, 8)); // 'C' skipped
}

TEST_F(ExporterParse, FontLinesThatLackWhatTheyNeedCostOnlyThemselves) {
    struct Case {
        const char* text;
        bool loads;
        const char* logged;
    } cases[] = {
        {"common lineHeight=10\npage id=0 file=\"quote.png\nchar id=65 x=0 y=0 width=4 height=8 "
         "xadvance=5\n",
         false, "no usable \"page\""},
        {"common lineHeight=10\npage id=0 file=\"quote.png\"\nchar id=65 x=0 y=0 width=4 "
         "xadvance=5\nstray\n",
         true, "t.fnt:3: \"char\" needs"},
        {"common lineHeight=10\npage id=0 file=\"quote.png\"\nchar id=65 x=0 y=0 width=4 "
         "height=8 xadvance=5 letter=\"A\" oops\n",
         true, "t.fnt:3: \"oops\" is not key=value"},
        {"info face=\"x\"\npage id=0 file=\"quote.png\"\n", false, "no usable \"common\""},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        std::string error;
        RefPtr<BitmapFont> font = BitmapFont::parse(c.text, "t.fnt", error);
        const std::string log = testing::internal::GetCapturedStderr() + error;
        EXPECT_EQ(font != nullptr, c.loads) << c.text;
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.text << "\n" << log;
    }
}

// --- particle descriptions ---------------------------------------------------------

TEST_P(ExporterFiles, EmbeddedGzipPictureIsTheParticleTexture) {
    struct Case {
        const char* file;
        Color4B drawn;                            // particle colour times the embedded picture's
    } cases[] = {{"embedded.plist", kYellow},     // white PNG, yellow particles
                 {"embedded_tiff.plist", kBlue}}; // blue TIFF, white particles
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        RefPtr<ParticleSystem> ps = ParticleSystem::create(c.file);
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(ps->isActive()) << c.file;
        ASSERT_TRUE(ps->getTexture()) << c.file << "\n" << log; // textureFileName is not shipped
        EXPECT_EQ(ps->getTexture()->getPixelsWide(), 4) << c.file;
        ps->setPosition(240, 400);
        ps->update(0.1f);
        ASSERT_GT(ps->getParticleCount(), 0u) << c.file;
        const Image frame = draw(ps.get());
        EXPECT_TRUE(near(atDesign(frame, 240, 400), c.drawn, 8))
            << c.file << " " << atDesign(frame, 240, 400);
        EXPECT_TRUE(near(atDesign(frame, 240, 420), kBlack, 8)) << c.file;
    }
}

TEST_F(ExporterParse, BrokenEmbeddedPictureFallsBackToTheFileNamingTheDescription) {
    testing::internal::CaptureStderr();
    RefPtr<ParticleSystem> ps = ParticleSystem::create("embedded_cut.plist");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("embedded_cut.plist: textureImageData"), std::string::npos) << log;
    ASSERT_TRUE(ps->getTexture());
    EXPECT_EQ(ps->getTexture(), TextureCache::getInstance()->getTextureForKey("dot.png"));
}

TEST_P(ExporterFiles, LifespanZeroWithVarianceIsABurst) {
    RefPtr<ParticleSystem> ps = ParticleSystem::create("lifespan0.plist");
    ASSERT_TRUE(ps->isActive());
    EXPECT_TRUE(std::isinf(ps->getEmissionRate()));
    ps->setPosition(240, 400);
    ps->update(1 / 60.f);
    // All 20 are born at once; those whose life rolled under a frame are gone.
    EXPECT_GT(ps->getParticleCount(), 5u);
    EXPECT_LE(ps->getParticleCount(), 20u);
    const Image frame = draw(ps.get());
    EXPECT_TRUE(near(atDesign(frame, 240, 400), kYellow, 8));
    for (int i = 0; i < 80; ++i)
        ps->update(1 / 60.f);
    EXPECT_TRUE(ps->isFinished()); // 0.05 s of emission, lives of at most 1 s
}

TEST_P(ExporterFiles, YCoordFlippedMirrorsTheEffectAndTheBlendIsTheFilesMultiply) {
    const Color4B grey{200, 200, 200, 255}, multiplied{200, 200, 0, 255};
    struct Case {
        const char* file;
        float litY, clearY;
    } cases[] = {{"radial_up.plist", 440, 360}, {"radial_flipped.plist", 360, 440}};
    for (const Case& c : cases) {
        RefPtr<ParticleSystem> ps = ParticleSystem::create(c.file);
        EXPECT_EQ(ps->getConfig().blend, BlendMode::Multiply) << c.file;
        ps->setPosition(240, 400);
        ps->update(1 / 60.f);
        ASSERT_GT(ps->getParticleCount(), 0u) << c.file;
        const Image frame = draw(ps.get(), grey);
        EXPECT_TRUE(near(atDesign(frame, 240, c.litY), multiplied, 8))
            << c.file << " " << atDesign(frame, 240, c.litY);
        EXPECT_TRUE(near(atDesign(frame, 240, c.clearY), grey, 8)) << c.file;
    }
}

TEST_F(ExporterParse, BlendFactorPairsMapToTheirStraightAlphaTwins) {
    struct Case {
        int src, dst;
        BlendMode mode;
        bool known;
    } cases[] = {
        {770, 771, BlendMode::Alpha, true},    {1, 771, BlendMode::Alpha, true},
        {770, 1, BlendMode::Additive, true},   {1, 1, BlendMode::Additive, true},
        {774, 771, BlendMode::Multiply, true}, {774, 0, BlendMode::Multiply, true},
        {0, 768, BlendMode::Multiply, true},   {1, 0, BlendMode::None, true},
        {775, 772, BlendMode::Alpha, false},
    };
    for (const Case& c : cases) {
        bool known = !c.known;
        EXPECT_EQ(ParticleConfig::blendFor(c.src, c.dst, &known), c.mode) << c.src << "," << c.dst;
        EXPECT_EQ(known, c.known) << c.src << "," << c.dst;
    }
}

// --- sprite sheets -----------------------------------------------------------------

TEST_P(ExporterFiles, Format3TurnedFrameTakesItsSpriteSizeAndItsAliasDrawsTheSame) {
    auto* cache = SpriteFrameCache::getInstance();
    ASSERT_EQ(cache->addSpriteFramesWithFile("sheet3.plist"), 2);
    SpriteFrame* flag = cache->getSpriteFrameByName("flag.png");
    ASSERT_TRUE(flag);
    EXPECT_TRUE(flag->isRotated());
    EXPECT_EQ(flag->getRect(), Rect(0, 0, 8, 4)); // upright size, atlas origin
    EXPECT_EQ(cache->getSpriteFrameByName("flag_again.png"), flag);
    for (const char* name : {"flag.png", "flag_again.png"}) {
        RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName(name);
        EXPECT_EQ(sprite->getContentSize(), Size(8, 4)) << name;
        sprite->setPosition(240, 400);
        sprite->setScale(10); // 80 x 40 points
        const Image frame = draw(sprite.get());
        EXPECT_TRUE(near(atDesign(frame, 215, 400), kRed, 8)) << name;
        EXPECT_TRUE(near(atDesign(frame, 265, 400), kGreen, 8)) << name;
        EXPECT_TRUE(near(atDesign(frame, 240, 430), kBlack, 8)) << name; // not 80 high
    }
}

TEST_P(ExporterFiles, SheetWhoseDeclaredFormatDisagreesIsReadByItsKeys) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("mislabelled.plist"), 1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("mislabelled.plist: declares format 3"), std::string::npos) << log;
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("blue_mislabelled.png");
    sprite->setPosition(240, 400);
    sprite->setScale(10);
    EXPECT_TRUE(near(atDesign(draw(sprite.get()), 240, 400), kBlue, 8));
}

// --- editor-exported skeletons -----------------------------------------------------

class ExportedRig : public ExporterFiles {
  protected:
    void SetUp() override {
        ExporterFiles::SetUp();
        if (IsSkipped()) return;
        testing::internal::CaptureStderr();
        ASSERT_EQ(ArmatureDataManager::getInstance()->addArmatureFileInfo("Rig"), 1);
        rig_ = Armature::create("Rig");
        loadLog_ = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(rig_->hasData());
        rig_->setPosition(200, 400);
    }
    // Plays index and advances it by sec in frames of 1/60 s.
    Image playFor(int index, float sec) {
        rig_->getAnimation()->playWithIndex(index);
        const int frames = static_cast<int>(std::lround(sec * 60));
        for (int i = 0; i < frames; ++i)
            rig_->getAnimation()->update(1 / 60.f);
        return draw(rig_.get());
    }
    RefPtr<Armature> rig_;
    std::string loadLog_;
};

TEST_P(ExportedRig, MovementsBecomeIndicesAndTheChildBoneFollowsItsParent) {
    // The root bone has no picture: that is no fault.
    EXPECT_EQ(loadLog_.find("warning"), std::string::npos) << loadLog_;
    EXPECT_EQ(rig_->getAnimation()->getMovementCount(), 3);
    const ArmatureData* data = rig_->getArmatureData();
    EXPECT_EQ(data->animations.at(0).name, "walk");
    EXPECT_FLOAT_EQ(data->animations.at(0).durationSec, 1.f);
    EXPECT_TRUE(data->animations.at(1).loop);
    EXPECT_FLOAT_EQ(data->animations.at(2).durationSec, 1.f); // 30 frames at speed 0.5

    // walk: the body tweens 0 -> 40 over 1 s; the arm rides 20 to its right,
    // green, then from frame 30 its second (blue) display, then none.
    Image frame = playFor(0, 0.25f);
    EXPECT_TRUE(near(atDesign(frame, 210, 400), kRed, 8));
    EXPECT_TRUE(near(atDesign(frame, 230, 400), kGreen, 8));
    frame = playFor(0, 0.75f);
    EXPECT_TRUE(near(atDesign(frame, 230, 400), kRed, 8));
    EXPECT_TRUE(near(atDesign(frame, 250, 400), kBlue, 8));
    frame = playFor(0, 1.05f); // a little past the end: float frames may fall short of 1 s
    EXPECT_TRUE(rig_->getAnimation()->isComplete());
    EXPECT_TRUE(near(atDesign(frame, 240, 400), kRed, 8));
    EXPECT_TRUE(near(atDesign(frame, 260, 400), kBlack, 8)); // display -1
}

TEST_P(ExportedRig, EasedFramesFollowTheirCurveAndHeldFramesHold) {
    // eased: quad ease-out, so half way in time is three quarters of the way.
    Image frame = playFor(1, 0.5f);
    EXPECT_TRUE(near(atDesign(frame, 230, 400), kRed, 8));
    EXPECT_TRUE(near(atDesign(frame, 250, 400), kGreen, 8));
    EXPECT_TRUE(near(atDesign(frame, 220, 400), kBlack, 8)); // where linear would be

    // turned: the body is held a quarter turn clockwise, so the arm, 20 to the
    // body's right, hangs 20 below it.
    frame = playFor(2, 0.5f);
    EXPECT_TRUE(near(atDesign(frame, 200, 400), kRed, 8));
    EXPECT_TRUE(near(atDesign(frame, 200, 380), kGreen, 8));
    EXPECT_TRUE(near(atDesign(frame, 220, 400), kBlack, 8));
}

TEST_F(ExporterParse, ExportWithBadPartsKeepsTheRest) {
    const char* json = R"({"armature_data": [
        {"name": "Half", "bone_data": [
            {"name": "ok", "x": 0, "z": 1e30,
             "display_data": [{"name": "rig_body.png", "displayType": 0}]},
            {"name": "orphan", "parent": "nobody", "x": "far"},
            {"display_data": []}]},
        {"bone_data": []}],
      "animation_data": [{"name": "Half", "mov_data": [
        {"name": "m", "dr": 10, "mov_bone_data": [
            {"name": "ok", "frame_data": [{"fi": 5, "x": 1, "twE": 99}, {"fi": 2, "x": 2}]},
            {"name": "ghost", "frame_data": [{"fi": 0}]}]}]}]})";
    testing::internal::CaptureStderr();
    EXPECT_EQ(ArmatureDataManager::getInstance()->addArmatureDataFromJson(json, "half.ExportJson"),
              1);
    const std::string log = testing::internal::GetCapturedStderr();
    for (const char* expected :
         {"half.ExportJson: armature Half: bone orphan: parent \"nobody\" unknown",
          "bone orphan: \"x\" is not a number", "armature Half: bone 2: no name",
          "armature 1: no name", "\"twE\" 99 is not a known curve", "frame 1: goes back in time",
          "bone \"ghost\" is not in the armature",
          "bone ok: \"z\" is out of range, default used"}) {
        EXPECT_NE(log.find(expected), std::string::npos) << expected << "\n" << log;
    }
    const ArmatureData* half = ArmatureDataManager::getInstance()->getArmatureData("Half");
    ASSERT_TRUE(half);
    ASSERT_EQ(half->animations.at(0).bones.size(), 2u);
    EXPECT_EQ(half->animations.at(0).bones[0].keys.size(), 1u);
}

const auto kBackendName = [](const auto& info) {
    return std::string(testsupport::modeName(info.param));
};
INSTANTIATE_TEST_SUITE_P(Backends, ExporterFiles,
                         ::testing::Values(SdlRenderer::Mode::Offscreen,
                                           SdlRenderer::Mode::Software),
                         kBackendName);
INSTANTIATE_TEST_SUITE_P(Backends, ExportedRig,
                         ::testing::Values(SdlRenderer::Mode::Offscreen,
                                           SdlRenderer::Mode::Software),
                         kBackendName);

} // namespace
} // namespace grove

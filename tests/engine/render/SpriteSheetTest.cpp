// Sheet descriptions: frames read from the common format (plain, turned,
// trimmed), bad frames and bad files skipped with their names logged, and
// the frames drawn the right way round.
#include "RenderTestSupport.h"

#include "engine/platform/Plist.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace grove {
namespace {

using testsupport::near;

// Both caches are shared by the whole process, so they are emptied before each test; frames left
// by an earlier one would upset the counts of added frames. The content root is set first, so that
// bare names such as "sheet.plist" are found among the fixtures. Nothing is put back afterwards.
class SpriteSheet : public ::testing::Test {
  protected:
    void SetUp() override {
        Content::setRoot(testsupport::fixtureDir());
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
    }
};

TEST_F(SpriteSheet, ReadsGoodFramesAndSkipsBadOnesNamingFileAndFrame) {
    // Capturing has to begin before the load, and the log is fetched before the first check so
    // that a failure message is not swallowed by the capture.
    testing::internal::CaptureStderr();
    const int added = SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist");
    const std::string log = testing::internal::GetCapturedStderr();
    // Only the good frames are counted. A bad entry costs that entry alone, and the rest of the
    // sheet still loads.
    EXPECT_EQ(added, 3);
    EXPECT_NE(log.find("sheet.plist"), std::string::npos) << log;
    EXPECT_NE(log.find("Broken.png"), std::string::npos) << log;
    EXPECT_NE(log.find("Outside.png"), std::string::npos) << log;

    auto* cache = SpriteFrameCache::getInstance();
    SpriteFrame* turned = cache->getSpriteFrameByName("Turned.png");
    ASSERT_TRUE(turned);
    EXPECT_TRUE(turned->isRotated());
    // The rect holds the upright size, 8 wide by 4 high, even though the frame is marked as
    // turned.
    EXPECT_EQ(turned->getRect(), Rect(16, 0, 8, 4));
    SpriteFrame* trimmed = cache->getSpriteFrameByName("Trimmed.png");
    ASSERT_TRUE(trimmed);
    // The offset runs from the middle of the untrimmed picture to the middle of what was kept, so
    // here the kept part sits 2 to the right within the original 8 x 4.
    EXPECT_EQ(trimmed->getOffset(), Vec2(2, 0));
    EXPECT_EQ(trimmed->getOriginalSize(), Size(8, 4));
    EXPECT_EQ(cache->getSpriteFrameByName("Broken.png"), nullptr);

    // Loading the same description again adds nothing.
    EXPECT_EQ(cache->addSpriteFramesWithFile("sheet.plist"), 0);

    // A sprite takes the untrimmed size, so trimming a picture does not change its layout. Frames
    // of one sheet share a single texture.
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("Trimmed.png");
    EXPECT_EQ(sprite->getContentSize(), Size(8, 4));
    EXPECT_EQ(sprite->getTexture(), turned->getTexture());
}

TEST_F(SpriteSheet, OlderAndNewerFormatKeysGiveTheSameFrame) {
    auto frameDict = [](std::initializer_list<std::pair<const char*, PlistValue>> entries) {
        PlistValue d = PlistValue::dict();
        for (const auto& [k, v] : entries)
            d.set(k, v);
        return d;
    };
    // The three entries spell out one frame, a 4 x 4 piece at (24, 0) moved 2 right in an 8 x 4
    // original: as separate numbers, as strings, and as strings under other keys. Only the last
    // has a rotation flag, so the first two also pin that a missing flag means not turned.
    struct Case {
        const char* name;
        int format;
        PlistValue entry;
    } cases[] = {
        {"format 0", 0,
         frameDict({{"x", PlistValue::integer(24)},
                    {"y", PlistValue::integer(0)},
                    {"width", PlistValue::integer(4)},
                    {"height", PlistValue::integer(4)},
                    {"offsetX", PlistValue::real(2)},
                    {"offsetY", PlistValue::real(0)},
                    {"originalWidth", PlistValue::integer(8)},
                    {"originalHeight", PlistValue::integer(4)}})},
        {"format 1", 1,
         frameDict({{"frame", PlistValue::string("{{24,0},{4,4}}")},
                    {"offset", PlistValue::string("{2,0}")},
                    {"sourceSize", PlistValue::string("{8,4}")}})},
        {"format 3", 3,
         frameDict({{"textureRect", PlistValue::string("{{24,0},{4,4}}")},
                    {"spriteOffset", PlistValue::string("{2,0}")},
                    {"spriteSourceSize", PlistValue::string("{8,4}")},
                    {"textureRotated", PlistValue::boolean(false)}})},
    };
    for (const Case& c : cases) {
        PlistValue root = PlistValue::dict();
        PlistValue frames = PlistValue::dict();
        frames.set("F.png", c.entry);
        root.set("frames", frames);
        PlistValue meta = PlistValue::dict();
        meta.set("format", PlistValue::integer(c.format));
        root.set("metadata", meta);
        auto* cache = SpriteFrameCache::getInstance();
        // Every case reuses the name F.png, so the previous frame has to go first; otherwise the
        // lookup below could find the old one and prove nothing about this format.
        cache->removeSpriteFrames();
        // The null argument does not stop the frame from being added, and the checks that follow
        // look only at its geometry.
        ASSERT_EQ(cache->addSpriteFramesFromPlist(root, nullptr, "inline.plist"), 1) << c.name;
        SpriteFrame* f = cache->getSpriteFrameByName("F.png");
        ASSERT_TRUE(f) << c.name;
        EXPECT_EQ(f->getRect(), Rect(24, 0, 4, 4)) << c.name;
        EXPECT_EQ(f->getOffset(), Vec2(2, 0)) << c.name;
        EXPECT_EQ(f->getOriginalSize(), Size(8, 4)) << c.name;
        EXPECT_FALSE(f->isRotated()) << c.name;
    }
}

TEST_F(SpriteSheet, MalformedDescriptionIsSkippedWithItsName) {
    testing::internal::CaptureStderr();
    // A file that cannot be read as a description reports 0 frames and a log line, so callers see
    // a count and not a crash.
    EXPECT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("broken.plist"), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("broken.plist"), std::string::npos) << log;
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("Lost.png"), nullptr);
}

TEST_F(SpriteSheet, PlainTurnedAndTrimmedFramesDrawUpright) {
    auto renderer = testsupport::headlessRenderer(SdlRenderer::Mode::Software);
    ASSERT_TRUE(renderer);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist");
    const Color4B red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
        black{0, 0, 0, 255};

    // Plain and turned frames share their expectations, so the turned one has to be rotated back
    // when drawn. Flipping the trimmed frame must mirror its offset as well as its pixels: the
    // blue part moves from the right half to the left, and the empty half stays see-through over
    // the black clear.
    struct FrameCase {
        const char* name;
        bool flipX;
        Color4B left, right;
    } cases[] = {
        {"Plain.png", false, red, green},    {"Turned.png", false, red, green},
        {"Plain.png", true, green, red},     {"Turned.png", true, green, red},
        {"Trimmed.png", false, black, blue}, {"Trimmed.png", true, blue, black},
    };
    for (const FrameCase& c : cases) {
        RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName(c.name);
        sprite->setFlippedX(c.flipX);
        sprite->setPosition(240, 400);
        // Centred on (240, 400), the sprite covers x 160 to 320 and y 360 to 440, so the probes at
        // x 200 and 280 fall in the middle of each half.
        sprite->setScale(20); // 160 x 80 points
        renderer->beginFrame(black);
        sprite->visit(*renderer, Affine::identity(), 255);
        Image frame;
        ASSERT_TRUE(renderer->readPixels(frame));
        renderer->endFrame();
        const Color4B left = testsupport::atDesign(frame, 200, 400);
        const Color4B right = testsupport::atDesign(frame, 280, 400);
        EXPECT_TRUE(near(left, c.left, 8))
            << c.name << (c.flipX ? " flipped" : "") << " left " << left;
        EXPECT_TRUE(near(right, c.right, 8))
            << c.name << (c.flipX ? " flipped" : "") << " right " << right;
        // Both halves of a frame keep their height.
        EXPECT_TRUE(near(testsupport::atDesign(frame, 280, 435), c.right, 8)) << c.name;
        // The top edge is at y 440: the probe at 435 is just inside and this one just outside,
        // which catches a frame drawn too tall.
        EXPECT_TRUE(near(testsupport::atDesign(frame, 280, 445), black, 8)) << c.name;
    }
}

TEST_F(SpriteSheet, AnimateStepsThroughFramesAndCanRestoreTheFirst) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist");
    auto* cache = SpriteFrameCache::getInstance();
    RefPtr<Animation> animation =
        Animation::createWithFrameNames({"Plain.png", "Turned.png", "Trimmed.png"}, 0.1f);
    ASSERT_EQ(animation->getFrames().size(), 3u);
    // The delay is per frame: 3 * 0.1 = 0.3 seconds.
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.3f);

    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("Trimmed.png");
    RefPtr<Animate> animate = Animate::create(animation);
    animate->startWithTarget(sprite);
    // `update` takes the fraction of the run, not seconds, so three frames change at 1/3 and 2/3:
    // 0.34 * 3 = 1.02 picks index 1 and 0.67 * 3 = 2.01 picks index 2. The step back to 0.5 checks
    // that time may also run backwards, and 1 * 3 = 3 is past the last index, so the last frame
    // must hold.
    const struct {
        float t;
        const char* frame;
    } steps[] = {{0.f, "Plain.png"},
                 {0.34f, "Turned.png"},
                 {0.67f, "Trimmed.png"},
                 {0.5f, "Turned.png"},
                 {1.f, "Trimmed.png"}};
    for (const auto& s : steps) {
        animate->update(s.t);
        EXPECT_TRUE(sprite->isFrameDisplayed(cache->getSpriteFrameByName(s.frame))) << s.t;
    }
    animate->stop();
    EXPECT_TRUE(sprite->isFrameDisplayed(cache->getSpriteFrameByName("Trimmed.png")));

    // The flag sits on the animation, which both actions use, so it is set only after the first
    // action has stopped.
    animation->setRestoreOriginalFrame(true);
    RefPtr<Sprite> other = Sprite::createWithSpriteFrameName("Turned.png");
    RefPtr<Animate> again = Animate::create(animation);
    again->startWithTarget(other);
    // This shows Plain.png in place of the sprite's own Turned.png, so the check after `stop`
    // passes only if the original frame was remembered before being replaced.
    again->update(0.f);
    EXPECT_TRUE(other->isFrameDisplayed(cache->getSpriteFrameByName("Plain.png")));
    again->stop();
    EXPECT_TRUE(other->isFrameDisplayed(cache->getSpriteFrameByName("Turned.png")));
}

} // namespace
} // namespace grove

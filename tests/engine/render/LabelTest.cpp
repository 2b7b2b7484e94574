// Bitmap-font labels: layout from the .fnt metrics (advance, offsets,
// kerning, lines, alignment), glyphs drawn where laid out, bad fonts skipped
// with the file and line named.
#include "RenderTestSupport.h"

#include "engine/render/BitmapFont.h"
#include "engine/render/Label.h"

namespace grove {
namespace {

using testsupport::near;

class LabelFont : public ::testing::Test {
  protected:
    void SetUp() override {
        Content::setRoot(testsupport::fixtureDir());
        BitmapFont::clearCache();
    }
};

TEST_F(LabelFont, LaysOutLinesWithAdvanceKerningAndAlignment) {
    BitmapFont* font = BitmapFont::get("font.fnt");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getLineHeight(), 10);
    ASSERT_TRUE(font->findGlyph('A'));
    EXPECT_EQ(font->findGlyph('B')->rectPx, Rect(5, 0, 5, 8));
    EXPECT_EQ(font->getKerning('A', 'B'), -1);

    // "AB": A advances 6, kerning -1 puts B at 5, B advances 6 -> 11 wide.
    RefPtr<Label> label = Label::createWithBMFont("font.fnt", "AB\nA?", TextHAlignment::Left);
    EXPECT_EQ(label->getContentSize(), Size(11, 20));
    EXPECT_EQ(label->getGlyphCount(), 3u); // '?' is not in the font
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    label->setString("A");
    EXPECT_EQ(label->getContentSize(), Size(6, 10));
}

TEST_F(LabelFont, DrawsGlyphsWhereTheyAreLaidOut) {
    auto renderer = testsupport::headlessRenderer(SdlRenderer::Mode::Software);
    ASSERT_TRUE(renderer);
    const Color4B black{0, 0, 0, 255}, red{255, 0, 0, 255}, green{0, 255, 0, 255};
    struct Case {
        TextHAlignment align;
        float secondLineAX; // centre of line two's A, in label space
    } cases[] = {{TextHAlignment::Left, 2.5f},
                 {TextHAlignment::Center, 5.0f},
                 {TextHAlignment::Right, 7.5f}};
    for (const Case& c : cases) {
        RefPtr<Label> label = Label::createWithBMFont("font.fnt", "AB\nA", c.align);
        label->setAnchorPoint({0, 0});
        label->setPosition(100, 100);
        label->setScale(10);
        renderer->beginFrame(black);
        label->visit(*renderer, Affine::identity(), 255);
        Image frame;
        ASSERT_TRUE(renderer->readPixels(frame));
        renderer->endFrame();
        // Line one, glyph tops 1 below the line top (y 20 -> 19, bottom 11).
        EXPECT_TRUE(near(testsupport::atDesign(frame, 100 + 25, 100 + 150), red, 8));
        EXPECT_TRUE(near(testsupport::atDesign(frame, 100 + 90, 100 + 150), green, 8));
        EXPECT_TRUE(near(testsupport::atDesign(frame, 100 + 25, 100 + 195), black, 8));
        // Line two.
        EXPECT_TRUE(near(testsupport::atDesign(frame, 100 + c.secondLineAX * 10, 100 + 50), red, 8))
            << static_cast<int>(c.align);
    }
}

TEST_F(LabelFont, MalformedGlyphIsSkippedWithFileAndLineTheFontKept) {
    testing::internal::CaptureStderr();
    RefPtr<Label> label = Label::createWithBMFont("broken.fnt", "A");
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(label->getFont());
    EXPECT_EQ(label->getFont()->findGlyph('A'), nullptr);
    EXPECT_EQ(label->getGlyphCount(), 0u);
    EXPECT_NE(log.find("broken.fnt:4"), std::string::npos) << log;

    std::string error;
    EXPECT_FALSE(BitmapFont::parse("info face=x\n", "nocommon.fnt", error));
    EXPECT_NE(error.find("nocommon.fnt"), std::string::npos);
}

TEST_F(LabelFont, AGlyphOnAPageBeyond255IsSkipped) {
    // strtol saturates the number; narrowed to int it used to index page -1.
    testing::internal::CaptureStderr();
    std::string error;
    RefPtr<BitmapFont> font = BitmapFont::parse(
        "common lineHeight=10 base=8\npage id=0 file=\"font.png\"\n"
        "char id=65 x=0 y=0 width=4 height=4 xadvance=5 page=1\n"
        "char id=66 x=0 y=0 width=4 height=4 xadvance=5 page=99999999999999999999\n",
        "bigpage.fnt", error);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(font) << error;
    EXPECT_NE(font->findGlyph('A'), nullptr) << "a missing page only leaves the glyph undrawn";
    EXPECT_EQ(font->findGlyph('B'), nullptr);
    EXPECT_NE(log.find("bigpage.fnt:4: \"char\" is on page"), std::string::npos) << log;
}

} // namespace
} // namespace grove

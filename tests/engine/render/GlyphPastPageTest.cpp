// A glyph whose rectangle reaches past its page: cut to the page with one
// warning naming the font, the glyph and the page, and the rest of the label
// drawn. Under it, the renderers leave out only a triangle with a picture
// coordinate outside 0..1 (which SDL would refuse with its whole batch).
#include "RenderTestSupport.h"

#include "engine/render/BitmapFont.h"
#include "engine/render/Label.h"
#include "engine/render/TextureCache.h"

namespace grove {
namespace {

using testsupport::atDesign;
using testsupport::near;

const Color4B kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255};

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class GlyphPastPage : public ::testing::TestWithParam<SdlRenderer::Mode> {
  protected:
    void SetUp() override {
        savedRoot_ = Content::getRoot();
        Content::setRoot(std::string(ORCHARD_TEST_FIXTURES) + "/content");
        forget();
        renderer_ = testsupport::headlessRenderer(GetParam());
        if (!renderer_) GTEST_SKIP() << "no " << testsupport::modeName(GetParam()) << " renderer";
    }
    void TearDown() override {
        forget();
        Content::setRoot(savedRoot_);
    }
    static void forget() {
        BitmapFont::clearCache();
        TextureCache::getInstance()->removeAllTextures();
    }
    Image frameOf(const std::function<void()>& drawing) {
        Image frame;
        renderer_->beginFrame(kBlack);
        drawing();
        EXPECT_TRUE(renderer_->readPixels(frame));
        renderer_->endFrame();
        return frame;
    }
    std::string savedRoot_;
    std::unique_ptr<SdlRenderer> renderer_;
};

TEST_P(GlyphPastPage, TheGlyphIsCutToItsPageAndTheRestOfTheLabelDraws) {
    // Page quote.png is 8 x 8, red in its left half; '9' is x 2..10, two past the edge.
    testing::internal::CaptureStderr();
    RefPtr<Label> label = Label::createWithBMFont("pastpage.fnt", "01239");
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(label->getFont());
    EXPECT_EQ(label->getFont()->findGlyph('9')->rectPx, Rect(2, 0, 6, 8));
    EXPECT_EQ(count(log, "reaches past"), 1u) << log;
    EXPECT_NE(log.find("font pastpage.fnt: glyph '9' (57) reaches past page 0 (quote.png, 8 x 8)"),
              std::string::npos)
        << log;

    label->setAnchorPoint({0, 0});
    label->setPosition(100, 100);
    label->setScale(10);
    const Image frame = frameOf([&] { label->visit(*renderer_, Affine::identity(), 255); });
    // Glyph rows 1..9 of the 10-point line; advances of 5.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(near(atDesign(frame, 100 + 50 * i + 20, 150), kRed, 8)) << "glyph " << i;
    EXPECT_TRUE(near(atDesign(frame, 100 + 210, 150), kRed, 8)) << "9's columns on the page";
    EXPECT_TRUE(near(atDesign(frame, 100 + 245, 150), kBlack, 8)) << "9's blank columns";

    // Drawn again, nothing more is logged.
    testing::internal::CaptureStderr();
    RefPtr<Label> again = Label::createWithBMFont("pastpage.fnt", "9");
    EXPECT_EQ(count(testing::internal::GetCapturedStderr(), "reaches past"), 0u);
}

TEST_P(GlyphPastPage, ABadTriangleIsLeftOutAloneNotItsCallOrBatch) {
    RefPtr<Texture> red = testsupport::solidTexture(4, 4, kRed);
    auto quad = [](float x, float maxUv, Vertex* out) {
        const Color4B white{255, 255, 255, 255};
        out[0] = {{x, 100}, white, {0, maxUv}};
        out[1] = {{x + 50, 100}, white, {maxUv, maxUv}};
        out[2] = {{x + 50, 150}, white, {maxUv, 0}};
        out[3] = {{x, 150}, white, {0, 0}};
    };
    Vertex v[12];
    quad(100, 1, v);        // good
    quad(200, 1.5f, v + 4); // past the picture
    quad(300, 1, v + 8);    // good
    const int indices[18] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11};
    struct Case {
        const char* name;
        std::function<void()> drawing;
    } cases[] = {
        {"one call",
         [&] { renderer_->drawTriangles(red.get(), v, 12, indices, 18, BlendMode::Alpha); }},
        {"one batch",
         [&] {
             for (int q = 0; q < 3; ++q)
                 renderer_->drawQuad(red.get(), v + 4 * q, BlendMode::Alpha);
         }},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        const Image frame = frameOf(c.drawing);
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(near(atDesign(frame, 125, 125), kRed, 8)) << c.name;
        EXPECT_TRUE(near(atDesign(frame, 225, 125), kBlack, 8)) << c.name;
        EXPECT_TRUE(near(atDesign(frame, 325, 125), kRed, 8)) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, GlyphPastPage,
                         ::testing::Values(SdlRenderer::Mode::Software,
                                           SdlRenderer::Mode::Offscreen),
                         [](const auto& info) { return testsupport::modeName(info.param); });

TEST(GlyphsPastPage, ManyAreNamedInOneWarningPerPage) {
    // A large font over a small page: every glyph but '0' reaches past it.
    const std::string savedRoot = Content::getRoot();
    Content::setRoot(std::string(ORCHARD_TEST_FIXTURES) + "/content");
    std::string text = "common lineHeight=40 base=30\npage id=0 file=\"quote.png\"\n"
                       "char id=48 x=0 y=0 width=4 height=8 xadvance=5\n";
    for (int id = 'A'; id < 'A' + 10; ++id)
        text += "char id=" + std::to_string(id) + " x=4 y=" + std::to_string(id - 'A') +
                " width=30 height=30 xadvance=32\n";
    testing::internal::CaptureStderr();
    std::string error;
    RefPtr<BitmapFont> font = BitmapFont::parse(text, "large.fnt", error);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(count(log, "reach past"), 1u) << log;
    EXPECT_NE(log.find("glyphs 'A' (65), 'B' (66)"), std::string::npos) << log;
    EXPECT_NE(log.find("'H' (72) and 2 more reach past page 0"), std::string::npos) << log;
    EXPECT_EQ(font->findGlyph('0')->rectPx, Rect(0, 0, 4, 8));
    EXPECT_EQ(font->findGlyph('C')->rectPx, Rect(4, 2, 4, 6));
    TextureCache::getInstance()->removeAllTextures();
    Content::setRoot(savedRoot);
}

} // namespace
} // namespace grove

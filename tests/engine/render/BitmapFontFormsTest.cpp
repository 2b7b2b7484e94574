// BMFont's three forms (text, XML, binary version 3) read as one font: the
// same glyphs, kerning and pages, and the same label drawn pixel for pixel,
// for a game font and for a small font with the exporters' quirks. The XML
// and binary forms' own faults are refused or skipped with the place named.
#include "BmfontForms.h"
#include "RenderTestSupport.h"
#include "tests/support/TempFolder.h"

#include "engine/render/BitmapFont.h"
#include "engine/render/BmfontTextReader.h"
#include "engine/render/Label.h"
#include "engine/render/TextureCache.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace grove {
namespace {

namespace fs = std::filesystem;

const std::string kFixtures = std::string(ORCHARD_TEST_FIXTURES) + "/content";

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A font folder holding one font as "text.fnt", "xml.fnt" and "binary.fnt"
// (the files given, or written from the text form) beside its pages.
struct ThreeForms {
    ::testsupport::TempFolder folder;
    ThreeForms(const std::string& fromDir, const std::string& textName,
               const std::string& xmlName = "", const std::string& binaryName = "") {
        const std::string text = readAll(fromDir + "/" + textName);
        BitmapFontDescription d;
        BmfontTextReader::read(text, textName, d);
        for (const auto& page : d.pages)
            fs::copy_file(fromDir + "/" + page.file, folder.file(page.file));
        folder.write("text.fnt", text);
        folder.write("xml.fnt", xmlName.empty() ? testsupport::bmfontXml(d, "From Text")
                                                : readAll(fromDir + "/" + xmlName));
        folder.write("binary.fnt", binaryName.empty() ? testsupport::bmfontBinary(d, "From Text")
                                                      : readAll(fromDir + "/" + binaryName));
    }
};

class FontForms {
  protected:
    void use(const std::string& dir) {
        savedRoot_ = Content::getRoot();
        Content::setRoot(dir);
        forget();
    }
    void restore() {
        forget();
        if (!savedRoot_.empty()) Content::setRoot(savedRoot_);
    }
    static void forget() {
        BitmapFont::clearCache();
        TextureCache::getInstance()->removeAllTextures();
    }
    std::string savedRoot_;
};

class FontFormsParse : public ::testing::Test, protected FontForms {
  protected:
    void TearDown() override { restore(); }
};

class FontFormsDraw : public ::testing::TestWithParam<SdlRenderer::Mode>, protected FontForms {
  protected:
    void SetUp() override {
        renderer_ = testsupport::headlessRenderer(GetParam());
        if (!renderer_) GTEST_SKIP() << "no " << testsupport::modeName(GetParam()) << " renderer";
    }
    void TearDown() override { restore(); }
    Image drawLabel(const std::string& font, const std::string& text, float scale) {
        RefPtr<Label> label = Label::createWithBMFont(font, text);
        EXPECT_TRUE(label->getFont()) << font;
        EXPECT_GT(label->getGlyphCount(), 0u) << font;
        label->setAnchorPoint({0, 0});
        label->setPosition(20, 300);
        label->setScale(scale);
        Image frame;
        renderer_->beginFrame({0, 0, 0, 255});
        label->visit(*renderer_, Affine::identity(), 255);
        EXPECT_TRUE(renderer_->readPixels(frame));
        renderer_->endFrame();
        return frame;
    }
    std::unique_ptr<SdlRenderer> renderer_;
};

bool differsFromBlack(const Image& image) {
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        if (image.rgba[i] || image.rgba[i + 1] || image.rgba[i + 2]) return true;
    return false;
}

TEST_P(FontFormsDraw, EachFormDrawsTheSameLabelPixelForPixel) {
    struct Case {
        std::string dir, textName, xmlName, binaryName, text;
        float scale;
    } cases[] = {
        // One of the game's own fonts, with the XML and binary forms written from it.
        {std::string(ORCHARD_BUILD_DIR) + "/content", "Select_Font_LevelBtnNum.fnt", "", "",
         "Level 12\n\"x\" 0123456789", 1},
        // Quirks: unquoted face, letter="""/&quot;, -0 offsets, two pages, kerning
        // (the binary fixture was written from the text one by BmfontForms.h).
        {kFixtures, "quirks.fnt", "quirks_xml.fnt", "quirks_binary.fnt", "\"AB A\"B", 10},
    };
    for (const Case& c : cases) {
        if (!fs::exists(c.dir + "/" + c.textName)) {
            ADD_FAILURE() << "no " << c.dir << "/" << c.textName;
            continue;
        }
        ThreeForms forms(c.dir, c.textName, c.xmlName, c.binaryName);
        use(forms.folder.path.string());
        const Image text = drawLabel("text.fnt", c.text, c.scale);
        EXPECT_TRUE(differsFromBlack(text)) << c.textName;
        for (const char* other : {"xml.fnt", "binary.fnt"}) {
            const Image drawn = drawLabel(other, c.text, c.scale);
            ASSERT_EQ(drawn.width, text.width);
            EXPECT_TRUE(drawn.rgba == text.rgba) << c.textName << " as " << other;
        }
        restore();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, FontFormsDraw,
                         ::testing::Values(SdlRenderer::Mode::Software,
                                           SdlRenderer::Mode::Offscreen),
                         [](const auto& info) { return testsupport::modeName(info.param); });

TEST_F(FontFormsParse, QuirksReadAlikeInEveryFormWithoutAWarning) {
    ThreeForms forms(kFixtures, "quirks.fnt", "quirks_xml.fnt", "quirks_binary.fnt");
    use(forms.folder.path.string());
    for (const char* name : {"text.fnt", "xml.fnt", "binary.fnt"}) {
        testing::internal::CaptureStderr();
        BitmapFont* font = BitmapFont::get(name);
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(font) << name << "\n" << log;
        EXPECT_EQ(log.find("warning"), std::string::npos) << name << "\n" << log;
        EXPECT_EQ(font->getLineHeight(), 10) << name;
        EXPECT_EQ(font->getPageCount(), 2) << name;
        ASSERT_TRUE(font->findGlyph('"')) << name;
        ASSERT_TRUE(font->findGlyph('A')) << name;
        ASSERT_TRUE(font->findGlyph('B')) << name;
        EXPECT_EQ(font->findGlyph('A')->page, 1) << name;
        EXPECT_EQ(font->findGlyph('A')->xOffset, 0) << name;
        EXPECT_EQ(font->findGlyph('B')->rectPx, Rect(0, 0, 4, 8)) << name;
        EXPECT_EQ(font->findGlyph('B')->xAdvance, 6) << name;
        EXPECT_EQ(font->findGlyph(' ')->xAdvance, 5) << name;
        EXPECT_EQ(font->getKerning('"', 'A'), -1) << name;
        EXPECT_EQ(font->getKerning('A', 'B'), 2) << name;
    }
}

TEST_F(FontFormsParse, FaultsOfTheXmlAndBinaryFormsNameTheFileAndPlace) {
    use(kFixtures);
    BitmapFontDescription quirks;
    BmfontTextReader::read(readAll(kFixtures + "/quirks.fnt"), "quirks.fnt", quirks);
    const std::string binary = testsupport::bmfontBinary(quirks, "Q");
    const std::string xml = testsupport::bmfontXml(quirks, "Q");
    struct Case {
        std::string bytes;
        bool loads;
        const char* logged;
    } cases[] = {
        {"<font>\n<info face=\"x\"/>\n<common lineHeight=\"10\"", false, "f.fnt:3: malformed XML"},
        {"<?xml version=\"1.0\"?>\n<plist/>\n", false, "f.fnt:2: the root element is <plist>"},
        // An unknown element and attribute are skipped, the glyphs kept.
        {xml.substr(0, xml.find("  <pages>")) + "  <glow/>\n" + xml.substr(xml.find("  <pages>")),
         true, "unknown element <glow>"},
        {std::string(xml).replace(xml.find("chnl=\"15\""), 9, "tint=\"2\""), true,
         "unknown field \"tint\" on \"char\""},
        {std::string(xml).replace(xml.find("x=\"0\""), 5, "x=\"zero\""), true,
         "\"x=zero\" is not an integer"},
        {std::string(binary).replace(3, 1, "\x02"), false,
         "binary BMFont version 2; only version 3 is read"},
        // Cut short in its last block: the whole kerning pairs before the cut are kept.
        {binary.substr(0, binary.size() - 4), true, "declares 20 bytes but 16 are left"},
        {binary + std::string("\x09\x01\x00\x00\x00\x00", 6), true, "unknown block type 9"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        std::string error;
        RefPtr<BitmapFont> font = BitmapFont::parse(c.bytes, "f.fnt", error);
        const std::string log = testing::internal::GetCapturedStderr() + error;
        EXPECT_EQ(font != nullptr, c.loads) << c.logged << "\n" << log;
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.logged << "\n" << log;
        if (font) {
            EXPECT_TRUE(font->findGlyph('B')) << c.logged;
        }
    }
}

} // namespace
} // namespace grove

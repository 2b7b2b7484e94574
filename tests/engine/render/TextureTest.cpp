// Pictures from files: measured when loaded, decoded when first needed, and
// released and decoded again without changing a pixel; a file whose data is
// broken behind a good header draws transparent instead of failing later;
// a picture drawn larger blends its pixels unless asked for the nearest one.
#include "engine/render/Texture.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <zlib.h>

namespace grove {
namespace {

using testsupport::headlessRenderer;
using testsupport::solidTexture;

// A w x h PNG (default 40 x 30) whose left half is red and right half half-transparent blue.
std::string writeTwoColourPng(const ::testsupport::TempFolder& dir,
                              const std::string& name = "two.png", int w = 40, int h = 30) {
    auto renderer = headlessRenderer(SdlRenderer::Mode::Software, w, h);
    EXPECT_TRUE(renderer);
    if (!renderer) return "";
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    renderer->setDesignSize({fw, fh});
    renderer->beginFrame({0, 0, 0, 0});
    renderer->fillRect(Affine::identity(), {0, 0, fw / 2, fh}, {255, 0, 0, 255}, BlendMode::None);
    renderer->fillRect(Affine::identity(), {fw / 2, 0, fw / 2, fh}, {0, 0, 255, 128},
                       BlendMode::None);
    const std::string path = dir.file(name);
    EXPECT_TRUE(renderer->savePng(path));
    renderer->endFrame();
    return path;
}

TEST(TextureFromFile, MeasuredAtLoadDecodedOnFirstUseAndAgainAfterRelease) {
    ::testsupport::TempFolder dir;
    const std::string path = writeTwoColourPng(dir);
    RefPtr<Texture> texture = Texture::loadFile(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 40);
    EXPECT_EQ(texture->getPixelsHigh(), 30);
    EXPECT_TRUE(texture->pixelsInFile());

    const std::vector<uint8_t> pixels = texture->getPixels();
    EXPECT_FALSE(texture->pixelsInFile());
    ASSERT_EQ(pixels.size(), 40u * 30 * 4);
    auto at = [&](const std::vector<uint8_t>& px, int x, int y) {
        const uint8_t* p = &px[(static_cast<size_t>(y) * 40 + x) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(pixels, 5, 10), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(at(pixels, 35, 10), (Color4B{0, 0, 255, 128}));

    // Released, the rows handed to an upload and a later decode are the same.
    texture->releasePixels();
    EXPECT_TRUE(texture->pixelsInFile());
    std::vector<uint8_t> uploaded;
    EXPECT_TRUE(texture->withPixels([&](const uint8_t* rgba, int pitch) {
        for (int y = 0; y < 30; ++y)
            uploaded.insert(uploaded.end(), rgba + y * pitch, rgba + y * pitch + 40 * 4);
    }));
    EXPECT_TRUE(texture->pixelsInFile()) << "an upload keeps no decoded copy";
    EXPECT_EQ(uploaded, pixels);
    EXPECT_EQ(texture->getPixels(), pixels);

    // Made pictures have no file to come back from, so they keep their pixels.
    RefPtr<Texture> made = solidTexture(4, 4, {1, 2, 3, 4});
    made->releasePixels();
    EXPECT_FALSE(made->pixelsInFile());
    EXPECT_EQ(made->getPixels().size(), 4u * 4 * 4);
}

// In a window a PNG's file is read once: the bytes read when it was measured are decoded at its
// first use (the file may be gone by then); a later decode, after a release, reads it again.
// Elsewhere only its beginning is read at load, and the decode reads the file.
TEST(TextureFromFile, KeptFileBytesServeTheFirstDecodeOnly) {
    ::testsupport::TempFolder dir;
    for (const bool keep : {true, false}) {
        const std::string path = writeTwoColourPng(dir);
        Texture::setKeepFileBytes(keep);
        RefPtr<Texture> texture = Texture::loadFile(path);
        Texture::setKeepFileBytes(false);
        ASSERT_NE(texture, nullptr);
        const std::string bytes = [&] {
            std::ifstream in(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        std::filesystem::remove(path);
        testing::internal::CaptureStderr();
        const std::vector<uint8_t> pixels = texture->getPixels();
        testing::internal::GetCapturedStderr();
        const uint8_t* p = &pixels[(10u * 40 + 5) * 4];
        EXPECT_EQ((Color4B{p[0], p[1], p[2], p[3]}),
                  (keep ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 0, 0}))
            << "keep " << keep;
        if (!keep) continue;
        // Released, it comes back from the file, which must be there again.
        texture->releasePixels();
        std::ofstream(path, std::ios::binary) << bytes;
        std::vector<uint8_t> again;
        EXPECT_TRUE(texture->withPixels([&](const uint8_t* rgba, int pitch) {
            for (int y = 0; y < 30; ++y)
                again.insert(again.end(), rgba + y * pitch, rgba + y * pitch + 40 * 4);
        }));
        EXPECT_EQ(again, pixels);
    }
}

TEST(TextureFromFile, BrokenDataBehindAGoodHeaderDrawsTransparentLoggedOnce) {
    ::testsupport::TempFolder dir;
    const std::string good = writeTwoColourPng(dir);
    std::ifstream in(good, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 40u);
    const std::string path = dir.write("cut.png", bytes.substr(0, 40) + "not picture data");

    RefPtr<Texture> texture = Texture::loadFile(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 40);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(texture->withPixels([](const uint8_t*, int) { FAIL() << "nothing to upload"; }));
    const std::vector<uint8_t>& pixels = texture->getPixels();
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(pixels.size(), 40u * 30 * 4);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), static_cast<long>(pixels.size()));
    EXPECT_NE(log.find("cut.png"), std::string::npos) << log;
    EXPECT_EQ(log.find("cut.png"), log.rfind("cut.png")) << "logged once: " << log;

    // Not a PNG at all is refused when loaded, as before.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Texture::loadFile(dir.write("text.png", "plain text")), nullptr);
    testing::internal::GetCapturedStderr();
}

// A window keeps no CPU copy of a picture it has uploaded. The device copy stays, however long
// it goes undrawn, while the screen that drew it or the next one runs (a dialog opened again, the
// level played again); once no node holds it and two screens went by without drawing it, it
// goes, and is decoded from its file again when drawn again.
TEST(TextureInAWindow, UploadedWithoutACopyKeptForItsScreenAndTheNextThenDropped) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlRenderer::Options options;
    options.mode = SdlRenderer::Mode::Window;
    options.widthPx = 40;
    options.heightPx = 30;
    options.vsync = false;
    auto window = SdlRenderer::create(options);
    if (!window) GTEST_SKIP() << "no window can be opened here";
    window->setDesignSize({40, 30});
    ::testsupport::TempFolder dir;
    writeTwoColourPng(dir, "two.png");
    const std::string savedRoot = Content::getRoot();
    Content::setRoot(dir.path.string());
    TextureCache::getInstance()->removeTextureForKey("two.png");
    auto drawnLeftColour = [&](bool withSprite) {
        window->beginFrame({0, 0, 0, 255});
        Color4B left{};
        if (withSprite) {
            RefPtr<Sprite> sprite = Sprite::create("two.png");
            sprite->setPosition(20, 15);
            sprite->visit(*window, Affine::identity(), 255);
            Image frame;
            if (window->readPixels(frame)) left = frame.pixel(5, 15);
        }
        window->endFrame();
        return left;
    };
    EXPECT_EQ(drawnLeftColour(true), (Color4B{255, 0, 0, 255}));
    Texture* texture = TextureCache::getInstance()->getTextureForKey("two.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->pixelsInFile()) << "the window keeps no CPU copy";
    EXPECT_EQ(window->uploadedTextureCount(), 1u);
    for (int i = 0; i < 300; ++i)
        drawnLeftColour(false);
    EXPECT_EQ(window->uploadedTextureCount(), 1u) << "its screen still runs";
    window->screenReplaced(true);
    drawnLeftColour(false);
    EXPECT_EQ(window->uploadedTextureCount(), 1u) << "the next screen may draw it again";
    {
        RefPtr<Texture> held = texture;
        window->screenReplaced(true);
        EXPECT_EQ(window->uploadedTextureCount(), 1u) << "a node still holds it";
    }
    window->screenReplaced(true);
    EXPECT_EQ(window->uploadedTextureCount(), 0u) << "two screens without it: the copy goes";
    EXPECT_EQ(drawnLeftColour(true), (Color4B{255, 0, 0, 255})) << "drawn again from its file";
    EXPECT_EQ(window->uploadedTextureCount(), 1u);
    {
        RefPtr<Texture> held = texture;
        window->screenReplaced(false);
        EXPECT_EQ(window->uploadedTextureCount(), 1u) << "another kind of screen holds it";
    }
    window->screenReplaced(false);
    EXPECT_EQ(window->uploadedTextureCount(), 0u) << "another kind of screen: unheld, it goes";
    window.reset();
    TextureCache::getInstance()->removeTextureForKey("two.png");
    Content::setRoot(savedRoot);
}

// With the 2x set in use a picture comes from "@2x/" when it is there, at content scale 2: its
// size in points, and so a sprite's, stay the normal picture's. Without it, never.
TEST(TextureCache2xSet, TakesTheTwinWhenAskedAndKeepsTheSizeInPoints) {
    ::testsupport::TempFolder dir;
    std::filesystem::create_directories(dir.path / "@2x");
    writeTwoColourPng(dir, "both.png", 10, 6);
    writeTwoColourPng(dir, "@2x/both.png", 20, 12);
    writeTwoColourPng(dir, "normal-only.png", 10, 6);
    const std::string savedRoot = Content::getRoot();
    Content::setRoot(dir.path.string());
    TextureCache* cache = TextureCache::getInstance();
    struct Case {
        int pictureScale;
        const char* name;
        float contentScale;
    };
    const Case cases[] = {{2, "both.png", 2}, {2, "normal-only.png", 1}, {1, "both.png", 1}};
    for (const Case& c : cases) {
        cache->removeAllTextures();
        Content::setPictureScale(c.pictureScale);
        Texture* texture = cache->addImage(c.name);
        ASSERT_NE(texture, nullptr) << c.name;
        EXPECT_EQ(texture->getContentScale(), c.contentScale) << c.name << " at " << c.pictureScale;
        EXPECT_EQ(texture->getContentSize(), (Size{10, 6})) << c.name;
        RefPtr<Sprite> sprite = Sprite::create(c.name);
        EXPECT_EQ(sprite->getContentSize(), (Size{10, 6})) << c.name;
        const Sprite::Quad quad = sprite->getLocalQuad();
        EXPECT_EQ(quad.uv[1], (Vec2{1, 1})) << c.name << ": the whole picture is mapped";
        EXPECT_EQ(quad.uv[3], (Vec2{0, 0})) << c.name;
    }
    Content::setPictureScale(1);
    cache->removeAllTextures();
    Content::setRoot(savedRoot);
}

// A 4 x 3 PNG of the given colour type (2: RGB, 6: RGBA with the first row
// see-through), optionally with a transparent colour (tRNS) before the data.
std::string writeSmallPng(const ::testsupport::TempFolder& dir, const std::string& name,
                          int colourType, bool transparentColour) {
    const int w = 4, h = 3, bpp = colourType == 6 ? 4 : 3;
    std::string raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back('\0'); // no filter
        for (int x = 0; x < w; ++x) {
            raw += std::string{char(200), char(100), char(50)};
            if (bpp == 4) raw.push_back(static_cast<char>(y == 0 ? 128 : 255));
        }
    }
    std::string packed(compressBound(static_cast<uLong>(raw.size())), '\0');
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
             reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    auto chunk = [&](const std::string& type, const std::string& body) {
        const std::string typed = type + body;
        const uLong crc =
            crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
        return be32(static_cast<uint32_t>(body.size())) + typed + be32(static_cast<uint32_t>(crc));
    };
    std::string png = "\x89PNG\r\n\x1a\n";
    png += chunk("IHDR", be32(w) + be32(h) + std::string{char(8), char(colourType), 0, 0, 0});
    if (transparentColour) png += chunk("tRNS", std::string{0, char(200), 0, char(100), 0, 50});
    png += chunk("IDAT", packed) + chunk("IEND", "");
    const std::string path = dir.file(name);
    std::ofstream(path, std::ios::binary) << png;
    return path;
}

// Whether a picture is known opaque (a cached floor covered by one is shown
// without blending) and how many of its edge rows are (what may hide the
// floor under it): from the file's header before decoding, from the pixels
// once decoded.
TEST(TextureOpacity, KnownFromTheFileAndThePixels) {
    ::testsupport::TempFolder dir;
    struct Case {
        const char* name;
        int colourType;
        bool transparentColour;
        bool opaque;
        int topRows, bottomRows; // once decoded
    };
    for (const Case& c :
         {Case{"rgb.png", 2, false, true, 3, 3}, Case{"rgb-keyed.png", 2, true, false, 0, 0},
          Case{"rgba.png", 6, false, false, 0, 2}}) {
        SCOPED_TRACE(c.name);
        auto texture =
            Texture::loadFile(writeSmallPng(dir, c.name, c.colourType, c.transparentColour));
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->isOpaque(), c.opaque);
        texture->getPixels();
        EXPECT_EQ(texture->opaqueRowsAtTop(), c.topRows);
        EXPECT_EQ(texture->opaqueRowsAtBottom(), c.bottomRows);
    }
    // A file that no longer decodes draws transparent: not opaque any more,
    // whether it is decoded to be kept or for an upload.
    for (bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "kept" : "uploaded");
        const std::string broken = writeSmallPng(dir, "broken.png", 2, false);
        auto texture = Texture::loadFile(broken);
        ASSERT_TRUE(texture);
        texture->getPixels();
        texture->releasePixels();
        ASSERT_TRUE(texture->isOpaque());
        ASSERT_EQ(texture->opaqueRowsAtTop(), 3);
        std::string bytes;
        {
            std::ifstream in(broken, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        bytes.resize(40); // the header stays, the data goes
        std::ofstream(broken, std::ios::binary | std::ios::trunc) << bytes;
        if (kept)
            texture->getPixels();
        else
            EXPECT_FALSE(texture->withPixels([](const uint8_t*, int) {}));
        EXPECT_FALSE(texture->isOpaque());
        EXPECT_EQ(texture->opaqueRowsAtTop(), 0);
        EXPECT_EQ(texture->opaqueRowsAtBottom(), 0);
    }
    // Made pixels are looked at.
    EXPECT_TRUE(solidTexture(3, 3, {1, 2, 3, 255})->isOpaque());
    EXPECT_FALSE(solidTexture(3, 3, {1, 2, 3, 254})->isOpaque());
}

// A black and a white pixel drawn 200 points wide: 75 points in from the
// left, a quarter of the way from the black pixel's middle to the white one's,
// blending gives dark grey and the nearest pixel is black.
TEST(TextureFilter, NearestKeepsThePixelsEdgesLinearBlendsThem) {
    auto renderer = headlessRenderer(SdlRenderer::Mode::Offscreen);
    if (!renderer) GTEST_SKIP() << "no offscreen OpenGL here";
    const uint8_t px[8] = {0, 0, 0, 255, 255, 255, 255, 255};
    auto texture = Texture::createFromPixels(2, 1, px);
    Director director;
    director.setRenderer(renderer.get());
    auto scene = makeRef<Scene>();
    auto sprite = Sprite::createWithTexture(texture.get());
    sprite->setScale(100);
    sprite->setPosition(240, 400);
    scene->addChild(sprite.get());
    director.runWithScene(scene.get());
    for (Texture::Filter filter : {Texture::Filter::Linear, Texture::Filter::Nearest}) {
        texture->setFilter(filter);
        director.drawFrame();
        Image image;
        ASSERT_TRUE(renderer->readPixels(image));
        const Color4B at = testsupport::atDesign(image, 215, 400);
        if (filter == Texture::Filter::Nearest)
            EXPECT_TRUE(testsupport::near(at, {0, 0, 0, 255})) << at;
        else
            EXPECT_GT(at.r, 40) << at;
    }
}

} // namespace
} // namespace grove

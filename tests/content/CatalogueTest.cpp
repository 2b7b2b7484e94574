// Every content file the game names exists in the built content and loads with the loader the
// game uses for it. The list of names (with the numbers of each "%d") comes from the same file
// the generator reads.

#include "engine/platform/Content.h"
#include "engine/platform/Plist.h"
#include "engine/render/ArmatureDataManager.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "tools/gen/CatalogueRanges.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using orchard_content::CatalogueName;

// Pictures, sheets and animations are read from the build output, while the ranges and the level
// list come from the source tree, so the tests hold what was built against what the sources ask
// for. The two macros must expand to string literals, because they are joined to the paths by
// literal concatenation.
const std::string kContent = ORCHARD_BUILD_DIR "/content";
const std::string kRanges = ORCHARD_SOURCE_DIR "/tools/gen/catalogue-ranges.txt";
const std::string kLevels = ORCHARD_SOURCE_DIR "/content/LevelOfGuanKaList.plist";

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// string and no error, so callers have to notice that themselves.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class CatalogueTest : public ::testing::Test {
  protected:
    // Runs once, before the first test of the fixture. The root is needed because the engine's
    // caches are given bare names, while the direct loads spell out the full path under kContent.
    static void SetUpTestSuite() {
        names_ = orchard_content::loadCatalogue(kRanges, kLevels, &tips_);
        grove::Content::setRoot(kContent);
    }
    // Returns copies in catalogue order, so a caller may append to the result without touching
    // names_. A kind with no entries gives an empty vector, and a loop over that checks nothing,
    // which is why several tests assert the size first.
    static std::vector<CatalogueName> ofKind(const std::string& kind) {
        std::vector<CatalogueName> out;
        for (auto& n : names_)
            if (n.kind == kind) out.push_back(n);
        return out;
    }
    // Frame name -> pixel size from a frames-dictionary sheet description.
    static std::map<std::string, std::pair<int, int>> sheetFrames(const std::string& plistPath,
                                                                  std::string* texture) {
        std::map<std::string, std::pair<int, int>> out;
        grove::PlistLoad load = grove::loadPlistFile(plistPath);
        EXPECT_TRUE(load.ok) << load.error;
        const grove::PlistValue* frames = load.root.find("frames");
        const grove::PlistValue* meta = load.root.find("metadata");
        EXPECT_TRUE(frames && frames->isDict()) << plistPath;
        EXPECT_TRUE(meta && meta->find("textureFileName")) << plistPath;
        // EXPECT records a failure but carries on, and ASSERT cannot be used in a function that
        // returns a value, so this return is what keeps the null pointers from being used. The map
        // is then empty and *texture is left as it was.
        if (!frames || !meta || !meta->find("textureFileName")) return out;
        *texture = meta->find("textureFileName")->asString();
        for (auto& [name, f] : frames->asDict()) {
            int x = 0, y = 0, w = 0, h = 0;
            const grove::PlistValue* rect = f.find("frame");
            EXPECT_TRUE(rect) << plistPath << ": " << name;
            // For example "{{2,4},{64,60}}" gives w = 64 and h = 60; the position is parsed only
            // to get past it. Without a readable rectangle the frame is still entered, as 0 by 0,
            // so it counts as present but fails a size comparison.
            if (rect) std::sscanf(rect->asString().c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h);
            out[name] = {w, h};
        }
        return out;
    }
    // Static because googletest builds a new fixture object for each test, while the catalogue is
    // loaded once for the suite.
    static inline std::vector<CatalogueName> names_;
    static inline orchard_content::TipPairs tips_;
};

TEST_F(CatalogueTest, RangesExpandEveryNumberedName) {
    std::set<std::string> all;
    for (auto& n : names_)
        all.insert(n.name);
    // A sample of expanded names, with low and high numbers of several ranges, names with two
    // numbers and names with a language prefix. It catches a range that was cut short, which the
    // "%d" check below cannot see.
    for (const char* name :
         {"Fruit1.png", "Fruit6.png", "Bomb_Num_1.png", "Bomb_Num_20.png", "Explosion_0.png",
          "Explosion_12.png", "Music/FruitSelect_0.mp3", "Music/FruitSelect_12.mp3",
          "L9_OG_Fail_Tip7.png", "level_mode1_Route20.png", "Game_ScoreAdd-60.png",
          "Continue_BuyNum_5.png", "SceneTitle3.png", "reward2.png", "Tutorial_Black_1_1.png",
          "L1_Tutorial_Black_1_1.png"})
        EXPECT_TRUE(all.count(name)) << name;
    for (auto& n : names_)
        EXPECT_EQ(n.name.find("%d"), std::string::npos) << n.pattern;
}

// Uses no fixture, since it needs neither the built content nor the real catalogue; each case is a
// complete small ranges file.
TEST(CatalogueRangesTest, BadLinesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"file\tFruit%d.png\t1-x\n", ":1: bad number item '1-x'"},
        {"# comment\nfile\tFruit%d.png\n", ":2: Fruit%d.png needs 1 numbers"},
        {"file\tA.png\nfile\tB%d_%d.png\t1-2\n", ":2: B%d_%d.png needs 2 numbers"},
        {"file\tFruit%d.png\t6-1\n", ":1: bad number item '6-1'"},
        {"onlykind\n", ":1: expected kind and name"},
        {"tips\t1,2\n", ":1: tip pairs are level:tip"},
    };
    std::string path = (fs::temp_directory_path() / "orchard-ranges-test.txt").string();
    for (const Case& c : cases) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before loadCatalogue opens it. Opening also truncates, so nothing of the
        // previous case remains.
        std::ofstream(path) << c.text;
        try {
            orchard_content::loadCatalogue(path, "/nonexistent/levels.plist");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path + c.expected), std::string::npos) << e.what();
        }
    }
    // a good file: products of fields, tip fallback, duplicates dropped
    std::ofstream(path) << "file\tL%d_T_%d_%d.png\t1-2\ttips\nfile\tT_1_1.png\ntips\t1:1,3:2\n"
                           "file\tT_%d_%d.png\ttips\n";
    // The first line gives 2 numbers times 2 tip pairs, so 4 names, with one "tips" field filling
    // two placeholders. The literal T_1_1.png adds one and the last pattern two, but T_1_1.png is
    // then a duplicate, leaving 6. The pairs come from the "tips" line because the level file does
    // not exist, and they must reach the first line although it stands above them.
    auto names = orchard_content::loadCatalogue(path, "/nonexistent/levels.plist");
    std::vector<std::string> got;
    for (auto& n : names)
        got.push_back(n.name);
    EXPECT_EQ(got, (std::vector<std::string>{"L1_T_1_1.png", "L1_T_3_2.png", "L2_T_1_1.png",
                                             "L2_T_3_2.png", "T_1_1.png", "T_3_2.png"}));
    fs::remove(path);
}

TEST_F(CatalogueTest, EveryTipOfTheLevelFileHasItsPictures) {
    // An empty list would let the loop below pass without looking at a single picture.
    ASSERT_FALSE(tips_.empty());
    for (auto [level, tip] : tips_) {
        std::string base =
            "Tutorial_Black_" + std::to_string(level) + "_" + std::to_string(tip) + ".png";
        EXPECT_TRUE(fs::exists(kContent + "/" + base)) << base;
        // With the plain picture this makes ten files for each pair: level 1, tip 1 needs
        // Tutorial_Black_1_1.png and L1_ to L9_ in front of the same name.
        for (int lang = 1; lang <= 9; ++lang)
            EXPECT_TRUE(fs::exists(kContent + "/L" + std::to_string(lang) + "_" + base))
                << lang << " " << base;
    }
}

TEST_F(CatalogueTest, PicturesDecode) {
    auto pictures = ofKind("file");
    auto frames = ofKind("frame");
    pictures.insert(pictures.end(), frames.begin(), frames.end());
    // Guards against a catalogue that loads but comes out nearly empty.
    ASSERT_GT(pictures.size(), 300u);
    for (auto& n : pictures) {
        grove::RefPtr<grove::Texture> t = grove::Texture::loadFile(kContent + "/" + n.name);
        ASSERT_TRUE(t) << n.name;
        EXPECT_GT(t->getPixelsWide(), 0) << n.name;
        // The limits are for the normal set only; the pictures under @2x have twice the pixels and
        // are not read here.
        EXPECT_LE(t->getPixelsWide(), 480) << n.name;
        EXPECT_LE(t->getPixelsHigh(), 800) << n.name;
    }
}

// Not a name the game's screens use: the window shows it as its own icon.
TEST_F(CatalogueTest, TheWindowIconIsASquarePictureWithItsTileInTheMiddle) {
    grove::RefPtr<grove::Texture> icon = grove::Texture::loadFile(kContent + "/WindowIcon.png");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->getPixelsWide(), 64);
    EXPECT_EQ(icon->getPixelsHigh(), 64);
    const std::vector<uint8_t>& rgba = icon->getPixels();
    EXPECT_EQ(rgba[(32 * 64 + 32) * 4 + 3], 255); // the tile, not a transparent square
}

TEST_F(CatalogueTest, SheetHoldsEveryFrameAtItsPictureSize) {
    for (auto& sheet : ofKind("sheet")) {
        std::string texture;
        auto frames = sheetFrames(kContent + "/" + sheet.name, &texture);
        grove::RefPtr<grove::Texture> page = grove::Texture::loadFile(kContent + "/" + texture);
        ASSERT_TRUE(page) << texture;
        // The full list of frames is checked against each sheet, so a second sheet would also have
        // to hold all of them.
        for (auto& n : ofKind("frame")) {
            auto it = frames.find(n.name);
            ASSERT_NE(it, frames.end()) << n.name << " missing from " << sheet.name;
            grove::RefPtr<grove::Texture> file = grove::Texture::loadFile(kContent + "/" + n.name);
            ASSERT_TRUE(file);
            // The size in the sheet description is compared with the separate picture file of the
            // same name, so a frame that was trimmed, scaled or left without a rectangle fails
            // here.
            EXPECT_EQ(it->second, std::make_pair(file->getPixelsWide(), file->getPixelsHigh()))
                << n.name;
        }
        // and the engine's cache accepts the description (from empty: a sheet
        // is loaded once per process, and other suites may have loaded it)
        grove::SpriteFrameCache::getInstance()->removeSpriteFrames();
        // The count is compared with the description's own entries, not with the catalogue, so
        // additional frames in a sheet are allowed as long as the engine takes them in.
        EXPECT_EQ(grove::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet.name),
                  (int)frames.size());
        EXPECT_TRUE(grove::SpriteFrameCache::getInstance()->getSpriteFrameByName("Fruit1.png"));
    }
}

// The 2x set: each picture again at exactly twice its pixels, and a sheet whose frames come out
// in the same points as the normal sheet's, so layout never depends on the set.
TEST_F(CatalogueTest, The2xSetDoublesEveryPictureAndItsSheetFrames) {
    auto pictures = ofKind("file");
    for (auto& n : ofKind("frame"))
        pictures.push_back(n);
    for (auto& n : pictures) {
        grove::RefPtr<grove::Texture> normal = grove::Texture::loadFile(kContent + "/" + n.name);
        grove::RefPtr<grove::Texture> twice = grove::Texture::loadFile(kContent + "/@2x/" + n.name);
        ASSERT_TRUE(normal && twice) << n.name;
        EXPECT_EQ(twice->getPixelsWide(), 2 * normal->getPixelsWide()) << n.name;
        EXPECT_EQ(twice->getPixelsHigh(), 2 * normal->getPixelsHigh()) << n.name;
    }
    auto* cache = grove::SpriteFrameCache::getInstance();
    // The scale is set first and both caches are emptied before loading, otherwise frames or
    // textures from the other set could be reused. A frame the cache does not find is left out of
    // the result, which the size checks further down turn into a failure.
    auto framesAt = [&](int scale) {
        grove::Content::setPictureScale(scale);
        cache->removeSpriteFrames();
        grove::TextureCache::getInstance()->removeAllTextures();
        std::map<std::string, std::pair<grove::Rect, float>> out;
        for (auto& sheet : ofKind("sheet")) {
            EXPECT_GT(cache->addSpriteFramesWithFile(sheet.name), 0) << sheet.name;
            for (auto& n : ofKind("frame")) {
                grove::SpriteFrame* f = cache->getSpriteFrameByName(n.name);
                // The rectangle and the scale are copied out, so the result stays valid when the
                // next call empties the caches.
                if (f) out[n.name] = {f->getRect(), f->getTexture()->getContentScale()};
            }
        }
        return out;
    };
    const auto normal = framesAt(1);
    const auto twice = framesAt(2);
    // The normal scale and empty caches are put back before the ASSERTs, because a failing ASSERT
    // leaves the test at once and later tests would then run with the 2x set.
    grove::Content::setPictureScale(1);
    cache->removeSpriteFrames();
    grove::TextureCache::getInstance()->removeAllTextures();
    ASSERT_EQ(normal.size(), ofKind("frame").size());
    ASSERT_EQ(twice.size(), normal.size());
    for (const auto& [name, frame] : normal) {
        // Rectangles are in points: a frame 128 pixels wide at scale 2 must report 64, the same as
        // a 64-pixel frame at scale 1. The comparison is exact, with no tolerance.
        const auto& [rect, scale] = twice.at(name);
        EXPECT_EQ(frame.second, 1.f) << name;
        EXPECT_EQ(scale, 2.f) << name << ": not from the 2x sheet";
        EXPECT_EQ(rect.origin.x, frame.first.origin.x) << name;
        EXPECT_EQ(rect.origin.y, frame.first.origin.y) << name;
        EXPECT_EQ(rect.size.width, frame.first.size.width) << name;
        EXPECT_EQ(rect.size.height, frame.first.size.height) << name;
    }
}

TEST_F(CatalogueTest, FontsHaveTheirPageAndEveryDigit) {
    auto fonts = ofKind("font");
    // An exact count, so adding a font to the ranges file or removing one means changing this
    // number as well.
    ASSERT_EQ(fonts.size(), 13u);
    for (auto& n : fonts) {
        std::string error;
        grove::RefPtr<grove::BitmapFont> font =
            grove::BitmapFont::parse(readAll(kContent + "/" + n.name), n.name, error);
        ASSERT_TRUE(font) << error;
        ASSERT_EQ(font->getPageCount(), 1) << n.name;
        EXPECT_TRUE(font->getPage(0)) << n.name << ": page picture missing";
        // Besides the digits, each font must have the signs / + - x and the colon.
        for (char c : std::string("0123456789/+-x:"))
            EXPECT_TRUE(font->findGlyph((uint32_t)c)) << n.name << ": '" << c << "'";
        EXPECT_GT(font->getLineHeight(), 0) << n.name;
    }
}

TEST_F(CatalogueTest, ParticleDescriptionsParseAndNameTheirTexture) {
    auto particles = ofKind("particle");
    ASSERT_GE(particles.size(), 18u);
    for (auto& n : particles) {
        grove::PlistLoad load = grove::loadPlistFile(kContent + "/" + n.name);
        ASSERT_TRUE(load.ok) << load.error;
        for (const char* key : {"emitterType", "maxParticles", "duration", "particleLifespan",
                                "speed", "startColorRed", "finishColorAlpha", "startParticleSize",
                                "blendFuncSource", "blendFuncDestination"})
            EXPECT_TRUE(load.root.find(key)) << n.name << ": " << key;
        ASSERT_TRUE(load.root.find("textureFileName")) << n.name;
        EXPECT_GT(load.root.find("maxParticles")->asInt(), 0) << n.name;
        EXPECT_GT(load.root.find("particleLifespan")->asFloat(), 0) << n.name;
        // The texture is named relative to the content root, not to the folder of the description.
        std::string texture = load.root.find("textureFileName")->asString();
        EXPECT_TRUE(grove::Texture::loadFile(kContent + "/" + texture))
            << n.name << ": " << texture;
    }
}

TEST_F(CatalogueTest, AnimationSetsDefineTheirArmatureAndPlayedIndices) {
    auto sets = ofKind("armature");
    ASSERT_EQ(sets.size(), 22u);
    // A set is three files under Export: the sheet description and its picture, both with a 0
    // after the name, and the .ExportJson with the armatures.
    for (auto& n : sets) {
        std::string texture;
        auto frames = sheetFrames(kContent + "/Export/" + n.name + "0.plist", &texture);
        EXPECT_EQ(texture, n.name + "0.png");
        EXPECT_TRUE(grove::Texture::loadFile(kContent + "/Export/" + n.name + "0.png")) << n.name;
        std::string path = kContent + "/Export/" + n.name + ".ExportJson";
        // With exceptions turned off, bad JSON gives a discarded value instead of a throw. A
        // missing file takes the same path, since readAll returns an empty string for it.
        nlohmann::json doc = nlohmann::json::parse(readAll(path), nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << path;
        EXPECT_EQ(doc.value("format", ""), "orchard-armature-1") << path;
        // Points into doc, so doc must outlive it. It stays null when no armature bears the set's
        // name, whatever others the file holds.
        const nlohmann::json* armature = nullptr;
        for (auto& a : doc["armatures"])
            if (a.value("name", "") == n.name) armature = &a;
        ASSERT_TRUE(armature) << path << ": no armature " << n.name;
        std::set<int> indices;
        for (auto& anim : (*armature)["animations"]) {
            indices.insert(anim.value("index", -1));
            EXPECT_GT(anim.value("durationSec", 0.0), 0.0) << n.name;
            ASSERT_FALSE(anim["bones"].empty()) << n.name;
            for (auto& bone : anim["bones"]) {
                std::string frame = bone.value("frame", "");
                EXPECT_TRUE(frames.count(frame)) << n.name << ": frame " << frame;
                // Starts below zero so that a first key at 0 passes. Equal times are accepted: 0,
                // 0.5, 0.5 is in order, while 0.25 after 0.5 fails.
                double last = -1;
                for (auto& key : bone["keys"]) {
                    EXPECT_GE(key.value("t", -1.0), last) << n.name << ": keys out of order";
                    last = key.value("t", -1.0);
                }
            }
        }
        // The catalogue's numbers must all be present, but the file may define further animations.
        for (int i : n.numbers)
            EXPECT_TRUE(indices.count(i)) << n.name << ": animation " << i;

        // and the engine registers the set under its name with those animations
        auto* manager = grove::ArmatureDataManager::getInstance();
        manager->removeAll(); // a set registers once per process
        EXPECT_EQ(manager->addArmatureFileInfo(n.name), 1) << n.name;
        const grove::ArmatureData* data = manager->getArmatureData(n.name);
        ASSERT_TRUE(data) << n.name;
        // The same numbers are checked again on the engine's data, so a failure here but not above
        // points at the loader and not at the file.
        for (int i : n.numbers)
            EXPECT_TRUE(data->animations.count(i)) << n.name << ": engine lacks animation " << i;
    }
}

TEST_F(CatalogueTest, AuthoredFilesAreCopiedIntoTheBuild) {
    for (auto& n : ofKind("authored")) {
        std::string source = ORCHARD_SOURCE_DIR "/content/" + n.name;
        // Must come before the comparison: if both files were missing, readAll would return two
        // empty strings and they would compare equal.
        ASSERT_TRUE(fs::exists(source)) << source;
        EXPECT_EQ(readAll(kContent + "/" + n.name), readAll(source)) << n.name;
        // Loading as a plist is required of each entry of this kind, so a file in another format
        // cannot be listed as "authored".
        EXPECT_TRUE(grove::loadPlistFile(kContent + "/" + n.name).ok) << n.name;
    }
}

} // namespace

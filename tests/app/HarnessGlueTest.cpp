// What the game tells the harness: the screen's class name and the dialogs
// open over it, bottom first.

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/DialogLayer.h"
#include "meta/EntryGameLayer.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

namespace {

using apptest::GameHarness;

grove::RefPtr<grove::Layer> namedLayer(const std::string& name) {
    auto layer = grove::Layer::create();
    layer->setName(name);
    return layer;
}

grove::RefPtr<grove::DialogLayer> dialog(const std::string& name) {
    return grove::makeRef<grove::DialogLayer>(name);
}

TEST(HarnessGlueTest, DialogsAreTheDialogLayersOverTheScreen) {
    GameHarness game;
    game.launchToMenu();
    EXPECT_EQ(game.runner().dump()["dialogs"], nlohmann::json::array());

    grove::Scene* scene = game.runner().director().getRunningScene();
    grove::Node* screen = scene->getChildByTag(EntryGameLayer::tag(EntryGameLayer::Tag::Scene));
    ASSERT_NE(screen, nullptr);
    screen->addChild(dialog("CoinShopLayer").get(), 800, grove::DialogLayer::kDefaultTag);
    auto picture = grove::Sprite::create();
    picture->setName("NotADialog");
    screen->addChild(picture.get(), 900);
    screen->addChild(grove::Layer::create().get(), 901);      // unnamed
    screen->addChild(namedLayer("ShowLevelTime").get(), 902); // the board's status panel
    screen->addChild(namedLayer("MapToolPanel").get(), 903);  // a named part of a screen
    scene->addChild(dialog("RatingLayer").get(), 1000);

    auto d = game.runner().dump();
    EXPECT_EQ(d["scene"], "EntryGameLayer");
    EXPECT_EQ(d["dialogs"], nlohmann::json::array({"CoinShopLayer", "RatingLayer"}));
}

} // namespace

namespace {

// What bots do: find a button in the dump by its picture name and tap its centre.
TEST(HarnessGlueTest, AButtonFoundByNameInTheDumpIsWhereATapReachesIt) {
    GameHarness game;
    game.launchToMenu();
    const auto play = game.button("OG_Main_PlayBtn_1.png");
    ASSERT_TRUE(play) << game.dump()["buttons"].dump();
    EXPECT_EQ((*play)["owner"], "EntryGameLayer");
    EXPECT_TRUE((*play)["enabled"].get<bool>());

    game.tapButton("OG_Main_PlayBtn_1.png");
    game.runner().advanceSeconds(1);
    EXPECT_EQ(game.scene(), "LevelChooseLayer");
}

} // namespace

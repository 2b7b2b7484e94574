// What the game tells the harness: the screen's class name and the dialogs
// open over it, bottom first.

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

namespace {

using apptest::GameHarness;

grove::RefPtr<grove::Layer> namedLayer(const std::string& name) {
    auto layer = grove::Layer::create();
    layer->setName(name);
    return layer;
}

TEST(HarnessGlueTest, DialogsAreTheNamedLayersOverTheScreen) {
    GameHarness game;
    game.launchToMenu();
    EXPECT_EQ(game.runner().dump()["dialogs"], nlohmann::json::array());

    grove::Scene* scene = game.runner().director().getRunningScene();
    grove::Node* screen = scene->getChildByTag(22);
    ASSERT_NE(screen, nullptr);
    screen->addChild(namedLayer("CoinShopLayer").get(), 800, 800);
    auto picture = grove::Sprite::create();
    picture->setName("NotADialog");
    screen->addChild(picture.get(), 900);
    screen->addChild(grove::Layer::create().get(), 901);      // unnamed
    screen->addChild(namedLayer("ShowLevelTime").get(), 902); // the board's status panel
    scene->addChild(namedLayer("RatingLayer").get(), 1000);

    auto d = game.runner().dump();
    EXPECT_EQ(d["scene"], "EntryGameLayer");
    EXPECT_EQ(d["dialogs"], nlohmann::json::array({"CoinShopLayer", "RatingLayer"}));
}

} // namespace

#include "app/LoadLogoLayer.h"

#include "app/ArmatureSets.h"
#include "app/OrchardGlow_NewSdk.h"
#include "app/SceneFlow.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"

grove::RefPtr<grove::Scene> LoadLogoLayer::scene() {
    auto scene = grove::Scene::create();
    grove::RefPtr<LoadLogoLayer> layer(new LoadLogoLayer());
    if (layer->init()) scene->addChild(layer.get());
    return scene;
}

bool LoadLogoLayer::init() {
    setName("LoadLogoLayer");
    const grove::Size visible = grove::Director::getInstance()->getVisibleSize();
    auto logo = grove::Sprite::create("Load_logo.png");
    logo->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    addChild(logo.get(), 0);
    for (const std::string& set : ArmatureSets::startupSets())
        ArmatureSets::registerSet(set);
    scheduleOnce([this](float dt) { TansToNextScene(dt); }, kShowSec, "TansToNextScene");
    return true;
}

void LoadLogoLayer::onEnter() {
    grove::Layer::onEnter();
}

void LoadLogoLayer::onExit() {
    grove::Layer::onExit();
    OrchardGlow_NewSdk::GoogleShowStartBanner(0);
}

void LoadLogoLayer::TansToNextScene(float) {
    SceneFlow::goToMainMenu(SceneFlow::kFadeSec);
}

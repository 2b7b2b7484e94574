#include "app/LoadLogoLayer.h"

#include "app/ContentErrorNotice.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "services/ArmatureSets.h"
#include "services/OrchardGlow_NewSdk.h"
#include "services/SceneFlow.h"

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
    const std::vector<StartupContent::Problem> problems = StartupContent::check();
    if (!problems.empty()) showContentProblems(problems);
    scheduleOnce([this](float dt) { goToNextScene(dt); }, kShowSec, "TansToNextScene");
    return true;
}

void LoadLogoLayer::onEnter() {
    grove::Layer::onEnter();
}

void LoadLogoLayer::onExit() {
    grove::Layer::onExit();
    OrchardGlow_NewSdk::GoogleShowStartBanner(0);
}

void LoadLogoLayer::showContentProblems(const std::vector<StartupContent::Problem>& problems) {
    std::string line = StartupContent::anyInstalled(problems)
                           ? "content: the game cannot be played as installed:"
                           : "content: the level file cannot be played:";
    for (size_t i = 0; i < problems.size(); ++i)
        line += (i ? "; " : " ") + StartupContent::format(problems[i]);
    grove::logWarning(line);
    auto notice = ContentErrorNotice::create(problems);
    notice->setOnClose([this](int) {
        contentNotice_ = nullptr;
        if (handOverDue_) goToNextScene(0);
    });
    notice->openIn(this, 10);
    contentNotice_ = notice.get();
}

void LoadLogoLayer::goToNextScene(float) {
    // The player reads the notice first; closing it brings the hand-over.
    if (contentNotice_) {
        handOverDue_ = true;
        return;
    }
    SceneFlow::goToMainMenu(SceneFlow::kFadeSec);
}

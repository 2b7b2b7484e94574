/*
 * Builds a scene with a single line of centred text on a plain colour, and leaves it for the main
 * menu on the back key. The constructor is private, so scene() is the way in: it makes the layer,
 * runs init() and attaches it.
 */
#include "meta/PlaceholderLayer.h"

#include "app/MusicPlayManager.h"
#include "app/SceneFlow.h"
#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/render/Label.h"

grove::RefPtr<grove::Scene> PlaceholderLayer::scene(const std::string& text) {
    auto scene = grove::Scene::create();
    grove::RefPtr<PlaceholderLayer> layer(new PlaceholderLayer());
    // A layer whose init() fails is dropped and the scene is returned empty, not null.
    if (layer->init(text)) scene->addChild(layer.get());
    return scene;
}

bool PlaceholderLayer::init(const std::string& text) {
    setName("PlaceholderLayer");
    text_ = text;
    const grove::Size visible = grove::Director::getInstance()->getVisibleSize();
    addChild(grove::LayerColor::create({30, 60, 30, 255}).get(), 0);
    auto label = grove::Label::createWithBMFont("Select_Font_StageNo.fnt", text,
                                                grove::TextHAlignment::Center);
    label->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    // Order 1 keeps the text in front of the colour layer at 0.
    addChild(label.get(), 1);
    setBackKeyEnabled(true);
    return true;
}

void PlaceholderLayer::onBackKey() {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    SceneFlow::goToMainMenu(SceneFlow::kFadeLongSec);
}

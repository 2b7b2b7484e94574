#include "app/AppDelegate.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = grove::Director::getInstance();
    director->setDesignResolution(480, 800);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0f / 60);
    auto scene = grove::Scene::create();
    director->runWithScene(scene.get());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    grove::Director::getInstance()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    grove::Director::getInstance()->startAnimation();
}

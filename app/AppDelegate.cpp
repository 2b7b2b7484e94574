#include "app/AppDelegate.h"

#include "app/LoadLogoLayer.h"
#include "app/MusicPlayManager.h"
#include "engine/core/Director.h"
#include "engine/harness/HarnessOptions.h"
#include "record/GlobalData.h"

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

bool AppDelegate::applicationDidFinishLaunching() {
    // The runner has already attached its output to the director.
    auto* director = grove::Director::getInstance();
    director->setDesignResolution(480, 800);
    GlobalData::instance()->LoadPlayerData();
    // Volumes asked for on the command line become the stored setting.
    const grove::HarnessOptions& launched = grove::HarnessOptions::launched();
    if (launched.musicVolume) MusicPlayManager::instance()->SetMusicVolume(*launched.musicVolume);
    if (launched.effectsVolume)
        MusicPlayManager::instance()->SetEffectsVolume(*launched.effectsVolume);
    director->setDisplayStats(false);
    // 60 frames a second unless the command line asked for another rate.
    const int fps = launched.fps;
    director->setAnimationInterval(1.0f / static_cast<float>(fps > 0 ? fps : 60));
    director->runWithScene(LoadLogoLayer::scene().get());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    grove::Director::getInstance()->stopAnimation();
    MusicPlayManager::instance()->PauseCurrentBgMusic();
    MusicPlayManager::instance()->StopAllEffect();
}

void AppDelegate::applicationWillEnterForeground() {
    grove::Director::getInstance()->startAnimation();
    MusicPlayManager::instance()->ResumCurrentBgMusic();
}

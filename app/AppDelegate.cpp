#include "app/AppDelegate.h"

#include "app/LanguageChoice.h"
#include "app/LoadLogoLayer.h"
#include "app/SaveFailureWatch.h"
#include "board/PlayingGameScene.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/harness/HarnessOptions.h"
#include "engine/platform/Content.h"
#include "meta/BestScoresLayer.h"
#include "meta/EntryGameLayer.h"
#include "meta/LevelChooseLayer.h"
#include "meta/ScreenshotNoticeLayer.h"
#include "record/GlobalData.h"
#include "services/DesktopServices.h"
#include "services/MusicPlayManager.h"
#include "services/OrchardGlow_NewSdk.h"
#include "services/SceneFlow.h"

#include <cstdlib>

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

void AppDelegate::registerScreens() {
    SceneFlow::setScreens({.mainMenu = [] { return EntryGameLayer::scene(); },
                           .levelMap = [] { return LevelChooseLayer::scene(); },
                           .board = [] { return PlayingGameScene::scene(); }});
}

bool AppDelegate::applicationDidFinishLaunching() {
    registerScreens();
    // The runner has already attached its output to the director.
    auto* director = grove::Director::getInstance();
    director->setDesignResolution(480, 800);
    // The margins of a window of another shape, and what a shaken screen
    // uncovers, show the orchard dimmed rather than a black bar.
    director->setBackdrop("OG_Main_Bg.png");
    GlobalData::instance()->setStarUpload(
        [](int totalStars) { OrchardGlow_NewSdk::GoogleUploadLB(totalStars, 0); });
    // On the desktop the leaderboard is the player's own table of best scores
    // and sharing saves a screenshot.
    orchard::DesktopServices::instance().setDesktopAnswers(
        {.leaderboard = [] { BestScoresLayer::openOnRunningScene(); },
         .share = [] { ScreenshotNoticeLayer::shareScreenshot(); }});
    GlobalData::instance()->loadPlayerData();
    // Volumes asked for on the command line become the stored setting.
    const grove::HarnessOptions& launched = grove::HarnessOptions::launched();
    if (launched.musicVolume) MusicPlayManager::instance()->setMusicVolume(*launched.musicVolume);
    if (launched.effectsVolume)
        MusicPlayManager::instance()->setEffectsVolume(*launched.effectsVolume);
    if (launched.calm) GlobalData::instance()->setCalmMode(true);
    LanguageChoice::applyAtLaunch(*GlobalData::instance(), launched.language,
                                  [](const char* name) { return std::getenv(name); });
    // Every picture with words is taken in the player's language from here on.
    grove::Content::setLanguagePrefix(
        LanguageChoice::picturePrefix(GlobalData::instance()->getUserLanguage()));
    director->setDisplayStats(false);
    // 60 frames a second unless the command line asked for another rate.
    const int fps = launched.fps;
    director->setAnimationInterval(1.0f / static_cast<float>(fps > 0 ? fps : 60));
    director->runWithScene(LoadLogoLayer::scene().get());
    // Progress that cannot be saved is retried and told to the player.
    SaveFailureWatch::start();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    grove::Director::getInstance()->stopAnimation();
    MusicPlayManager::instance()->pauseCurrentBgMusic();
    MusicPlayManager::instance()->stopAllEffect();
}

void AppDelegate::applicationWillEnterForeground() {
    grove::Director::getInstance()->startAnimation();
    MusicPlayManager::instance()->resumeCurrentBgMusic();
}

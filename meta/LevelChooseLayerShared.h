#pragma once
// What the parts of the level map (LevelChooseLayer*.cpp) share: its sounds,
// fonts and pictures, the places of its dialogs and panel, and small helpers.
// Only those files include it.

#include "common/FontNames.h"
#include "common/PictureNames.h"
#include "common/SoundNames.h"
#include "engine/core/Node.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "record/GlobalData.h"
#include "services/MusicPlayManager.h"

#include <cstdio>
#include <string>

namespace level_map {

// What the special offer gives.
constexpr int kSuperDealCoins = 1300;
constexpr int kSuperDealBoosters = 3;
constexpr const char* kSlideSound = "Music/levelSlide.mp3";
constexpr const char* kMapMusic = "Music/MainBGM.mp3";
constexpr const char* kPositionFile = "Mode1_Level.plist";
constexpr const char* kNumberFont = "Select_Font_LevelBtnNum.fnt";
// The booster panel's place on the map while shown.
constexpr int kToolPanelZ = 2;
// Dialogs opened by the map's buttons and timers, and the reward doubling.
constexpr int kDialogZ = 4;
constexpr int kDoublingZ = 2;

inline MusicPlayManager* audio() {
    return MusicPlayManager::instance();
}
inline GlobalData* record() {
    return GlobalData::instance();
}

inline std::string formatted(const char* pattern, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// Stars of a level, read straight from the store as the map always has.
inline int storedStars(int level) {
    grove::SettingsStore* store = grove::SettingsStore::getInstance();
    return store ? store->getInteger(GlobalData::levelStarKey(level), 0) : 0;
}

// Places child on parent relative to parent's centre.
inline void addAtCentre(grove::Node* parent, grove::Node* child, grove::Vec2 offset, int z = 0,
                        int tag = -1) {
    const grove::Size s = parent->getContentSize();
    child->setPosition(s.width / 2 + offset.x, s.height / 2 + offset.y);
    parent->addChild(child, z, tag);
}

// Level buttons carry their index in the action tag; locked pictures in the tag.
inline bool isLevelNode(const grove::Node* n) {
    return dynamic_cast<const grove::Button*>(n) || n->getName() == "locked";
}

} // namespace level_map

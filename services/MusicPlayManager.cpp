#include "services/MusicPlayManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "record/GlobalData.h"

#include <algorithm>
#include <string>

namespace {
grove::AudioEngine* audio() {
    return grove::AudioEngine::getInstance();
}

constexpr int kFullVolume = 100;
constexpr int kVolumeKeyStep = 10;

int storedVolume(const char* key) {
    return std::clamp(grove::SettingsStore::getInstance()->getInteger(key, kFullVolume), 0,
                      kFullVolume);
}
} // namespace

MusicPlayManager* MusicPlayManager::instance() {
    static MusicPlayManager manager;
    return &manager;
}

void MusicPlayManager::playBackMusic(const char* file, bool loop) {
    if (!GlobalData::instance()->isMusicOn()) return;
    applyMusicVolume();
    audio()->playBackgroundMusic(file, loop);
}

unsigned MusicPlayManager::playSoundEffect(const char* file) {
    if (!GlobalData::instance()->isSoundOn()) return 0;
    applyEffectsVolume();
    return audio()->playEffect(file);
}

void MusicPlayManager::stopAllEffect() {
    audio()->stopAllEffects();
}
void MusicPlayManager::pauseCurrentBgMusic() {
    audio()->pauseBackgroundMusic();
}
void MusicPlayManager::resumeCurrentBgMusic() {
    audio()->resumeBackgroundMusic();
}
void MusicPlayManager::stopCurrentBgMusic(bool release) {
    audio()->stopBackgroundMusic(release);
}
bool MusicPlayManager::isPlayBackMusic() const {
    return audio()->isBackgroundMusicPlaying();
}

void MusicPlayManager::playFruitLineEffect(int step) {
    if (step < 0 || step > 12) return;
    const std::string file = "Music/FruitSelect_" + std::to_string(step) + ".mp3";
    playSoundEffect(file.c_str());
}

void MusicPlayManager::playBurstSound(int) {
    playSoundEffect("Music/FC_juiceSound_3.mp3");
}

void MusicPlayManager::playJuiceSound(int) {}

float MusicPlayManager::gainForVolume(int percent) {
    const float share = static_cast<float>(std::clamp(percent, 0, kFullVolume)) / kFullVolume;
    return share * share;
}

void MusicPlayManager::applyMusicVolume() const {
    audio()->setBackgroundMusicVolume(gainForVolume(getMusicVolume()));
}
void MusicPlayManager::applyEffectsVolume() const {
    audio()->setEffectsVolume(gainForVolume(getEffectsVolume()));
}

int MusicPlayManager::getMusicVolume() const {
    return storedVolume(kMusicVolumeKey);
}
int MusicPlayManager::getEffectsVolume() const {
    return storedVolume(kEffectsVolumeKey);
}

void MusicPlayManager::setMusicVolume(int percent) {
    grove::SettingsStore::getInstance()->setInteger(kMusicVolumeKey,
                                                    std::clamp(percent, 0, kFullVolume));
    applyMusicVolume();
}
void MusicPlayManager::setEffectsVolume(int percent) {
    grove::SettingsStore::getInstance()->setInteger(kEffectsVolumeKey,
                                                    std::clamp(percent, 0, kFullVolume));
    applyEffectsVolume();
}

void MusicPlayManager::changeVolumes(int deltaPercent) {
    setMusicVolume(getMusicVolume() + deltaPercent);
    setEffectsVolume(getEffectsVolume() + deltaPercent);
}

bool MusicPlayManager::handleVolumeKey(const std::string& key) {
    if (key != "-" && key != "+") return false;
    changeVolumes(key == "+" ? kVolumeKeyStep : -kVolumeKeyStep);
    grove::logInfo("volume: music " + std::to_string(getMusicVolume()) + " %, effects " +
                   std::to_string(getEffectsVolume()) + " %");
    return true;
}

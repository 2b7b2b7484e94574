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

void MusicPlayManager::PlayBackMusic(const char* file, bool loop) {
    if (!GlobalData::instance()->GetBacakMusicFlagOfGame()) return;
    ApplyMusicVolume();
    audio()->playBackgroundMusic(file, loop);
}

unsigned MusicPlayManager::PlaySoundEffect(const char* file) {
    if (!GlobalData::instance()->GetSoundFlagOfGame()) return 0;
    ApplyEffectsVolume();
    return audio()->playEffect(file);
}

void MusicPlayManager::StopAllEffect() {
    audio()->stopAllEffects();
}
void MusicPlayManager::PauseCurrentBgMusic() {
    audio()->pauseBackgroundMusic();
}
void MusicPlayManager::ResumCurrentBgMusic() {
    audio()->resumeBackgroundMusic();
}
void MusicPlayManager::StopCurrentBgMusic(bool release) {
    audio()->stopBackgroundMusic(release);
}
bool MusicPlayManager::IsPlayBackMusic() const {
    return audio()->isBackgroundMusicPlaying();
}

void MusicPlayManager::PlayFruitLineEffect(int step) {
    if (step < 0 || step > 12) return;
    const std::string file = "Music/FruitSelect_" + std::to_string(step) + ".mp3";
    PlaySoundEffect(file.c_str());
}

void MusicPlayManager::PlayFruitBowEffect(int) {
    PlaySoundEffect("Music/FC_juiceSound_3.mp3");
}

void MusicPlayManager::PlayGuoZhiSound(int) {}

float MusicPlayManager::GainForVolume(int percent) {
    const float share = static_cast<float>(std::clamp(percent, 0, kFullVolume)) / kFullVolume;
    return share * share;
}

void MusicPlayManager::ApplyMusicVolume() const {
    audio()->setBackgroundMusicVolume(GainForVolume(GetMusicVolume()));
}
void MusicPlayManager::ApplyEffectsVolume() const {
    audio()->setEffectsVolume(GainForVolume(GetEffectsVolume()));
}

int MusicPlayManager::GetMusicVolume() const {
    return storedVolume(kMusicVolumeKey);
}
int MusicPlayManager::GetEffectsVolume() const {
    return storedVolume(kEffectsVolumeKey);
}

void MusicPlayManager::SetMusicVolume(int percent) {
    grove::SettingsStore::getInstance()->setInteger(kMusicVolumeKey,
                                                    std::clamp(percent, 0, kFullVolume));
    ApplyMusicVolume();
}
void MusicPlayManager::SetEffectsVolume(int percent) {
    grove::SettingsStore::getInstance()->setInteger(kEffectsVolumeKey,
                                                    std::clamp(percent, 0, kFullVolume));
    ApplyEffectsVolume();
}

void MusicPlayManager::ChangeVolumes(int deltaPercent) {
    SetMusicVolume(GetMusicVolume() + deltaPercent);
    SetEffectsVolume(GetEffectsVolume() + deltaPercent);
}

bool MusicPlayManager::HandleVolumeKey(const std::string& key) {
    if (key != "-" && key != "+") return false;
    ChangeVolumes(key == "+" ? kVolumeKeyStep : -kVolumeKeyStep);
    grove::logInfo("volume: music " + std::to_string(GetMusicVolume()) + " %, effects " +
                   std::to_string(GetEffectsVolume()) + " %");
    return true;
}

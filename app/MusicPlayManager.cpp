#include "app/MusicPlayManager.h"

#include "engine/audio/AudioEngine.h"
#include "record/GlobalData.h"

#include <string>

namespace {
grove::AudioEngine* audio() {
    return grove::AudioEngine::getInstance();
}
} // namespace

MusicPlayManager* MusicPlayManager::instance() {
    static MusicPlayManager manager;
    return &manager;
}

void MusicPlayManager::PlayBackMusic(const char* file, bool loop) {
    if (!GlobalData::instance()->GetBacakMusicFlagOfGame()) return;
    audio()->playBackgroundMusic(file, loop);
}

unsigned MusicPlayManager::PlaySoundEffect(const char* file) {
    if (!GlobalData::instance()->GetSoundFlagOfGame()) return 0;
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
    // The range check keeps the built name within the thirteen numbered tones; a longer chain adds
    // no tone.
    if (step < 0 || step > 12) return;
    const std::string file = "Music/FruitSelect_" + std::to_string(step) + ".mp3";
    PlaySoundEffect(file.c_str());
}

void MusicPlayManager::PlayFruitBowEffect(int) {
    PlaySoundEffect("Music/FC_juiceSound_3.mp3");
}

void MusicPlayManager::PlayGuoZhiSound(int) {}

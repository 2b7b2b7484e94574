#pragma once
// MusicPlayManager: the game's one door to the audio engine. It honours the
// player's music and sound switches (read from GlobalData at every call) and
// owns the board's two sound choices: the rising tone of a fruit joining a
// chain and the sound of a bursting fruit.
//
// Only the calls that start sound look at the switches: playBackMusic reads
// the music switch, playSoundEffect the sound switch. Pause, resume, stop and
// the playing query act whatever the switches say, so a screen that turns
// music off must stop the track itself. Sound names are content names
// ("Music/GameBGM.mp3"). Main thread only.
//
// Beside the switches there is a volume for music and one for effects, a
// desktop setting of our own: percent 0..100 in the settings store under
// kMusicVolumeKey and kEffectsVolumeKey (100 when never set; a stored value
// outside 0..100 counts as the nearest end). The facade hands them to the
// engine before every start of sound, so a value written to the store by any
// means is heard from the next sound on. Volume and switch are independent:
// volume 0 leaves a switch on, and a switch that is off plays nothing at any
// volume.

#include <string>

class MusicPlayManager {
  public:
    static MusicPlayManager* instance();

    // Starts file as the background track when music is on; otherwise nothing.
    void playBackMusic(const char* file, bool loop);
    // Plays file once when sound is on and returns the engine's handle;
    // returns 0 (nothing played) when sound is off.
    unsigned playSoundEffect(const char* file);
    void stopAllEffect();
    void pauseCurrentBgMusic();
    void resumeCurrentBgMusic();
    // Stops the track; with release the next play starts from the beginning.
    void stopCurrentBgMusic(bool release);
    bool isPlayBackMusic() const;

    // Chain-step tone: steps 0..12 play "Music/FruitSelect_<step>.mp3",
    // any other step plays nothing.
    void playFruitLineEffect(int step);
    // Burst sound of a fruit; the same for every kind.
    void playBurstSound(int kind);
    // Kept for the burst code's call order; plays nothing.
    void playJuiceSound(int kind);

    static constexpr const char* kMusicVolumeKey = "og_MusicVolume";
    static constexpr const char* kEffectsVolumeKey = "og_EffectsVolume";
    // Stores the volume (clamped to 0..100) and applies it at once, also to
    // what is playing now.
    void setMusicVolume(int percent);
    void setEffectsVolume(int percent);
    int getMusicVolume() const;
    int getEffectsVolume() const;
    // Raises or lowers both volumes by deltaPercent (the window's - and + keys).
    void changeVolumes(int deltaPercent);
    // A key the window passes on: "-" and "+" step both volumes by 10 and
    // return true; any other key returns false.
    bool handleVolumeKey(const std::string& key);
    // The engine gain for a volume: a squared curve, so that equal steps of
    // the setting sound like equal steps of loudness (50 % is about -12 dB).
    static float gainForVolume(int percent);

  private:
    MusicPlayManager() = default;
    void applyMusicVolume() const;
    void applyEffectsVolume() const;
};

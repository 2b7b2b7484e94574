#pragma once
// MusicPlayManager: the game's one door to the audio engine. It honours the
// player's music and sound switches (read from GlobalData at every call) and
// owns the board's two sound choices: the rising tone of a fruit joining a
// chain and the sound of a bursting fruit.
//
// Only the calls that start sound look at the switches: PlayBackMusic reads
// the music switch, PlaySoundEffect the sound switch. Pause, resume, stop and
// the playing query act whatever the switches say, so a screen that turns
// music off must stop the track itself. Sound names are content names
// ("Music/GameBGM.mp3"). Main thread only.

class MusicPlayManager {
  public:
    static MusicPlayManager* instance();

    // Starts file as the background track when music is on; otherwise nothing.
    void PlayBackMusic(const char* file, bool loop);
    // Plays file once when sound is on and returns the engine's handle;
    // returns 0 (nothing played) when sound is off.
    unsigned PlaySoundEffect(const char* file);
    void StopAllEffect();
    void PauseCurrentBgMusic();
    void ResumCurrentBgMusic();
    // Stops the track; with release the next play starts from the beginning.
    void StopCurrentBgMusic(bool release);
    bool IsPlayBackMusic() const;

    // Chain-step tone: steps 0..12 play "Music/FruitSelect_<step>.mp3",
    // any other step plays nothing.
    void PlayFruitLineEffect(int step);
    // Burst sound of a fruit; the same for every kind.
    void PlayFruitBowEffect(int kind);
    // Kept for the burst code's call order; plays nothing.
    void PlayGuoZhiSound(int kind);

  private:
    MusicPlayManager() = default;
};

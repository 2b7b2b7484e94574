#pragma once
// NullAudioEngine: plays nothing, but follows the same track rules as a real
// device and records what would have been heard, so the harness and tests
// can see the music and the effects. A name that is not a content file, or
// whose data is not sound, "plays" nothing, as on a device (each file's data
// is looked at once); setCheckFiles(false) skips that check.

#include "engine/audio/AudioEngine.h"

#include <map>

namespace grove {

class NullAudioEngine : public AudioEngine {
  public:
    enum class TrackState { None, Playing, Paused, Stopped };

    const char* backendName() const override { return "null"; }

    void playBackgroundMusic(const std::string& name, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopBackgroundMusic(bool release) override;
    bool isBackgroundMusicPlaying() const override { return state_ == TrackState::Playing; }
    unsigned playEffect(const std::string& name) override;
    void stopAllEffects() override {}
    bool preloadEffect(const std::string& name) override;
    void setBackgroundMusicVolume(float gain) override;
    float backgroundMusicVolume() const override { return musicGain_; }
    void setEffectsVolume(float gain) override;
    float effectsVolume() const override { return effectsGain_; }

    std::string currentTrack() const override { return track_; }
    std::vector<std::string> takePlayedEffects() override;

    // Stand-in until a device opens (a window opens its device after the first
    // picture): makes device take over what this engine would be playing now,
    // with the same volumes. A playing or paused track starts on device from
    // its beginning (paused stays paused); a stopped one is left for the next
    // play, which starts it afresh. Effects that already ended are not replayed.
    void handOverTo(AudioEngine& device) const;

    // --- what tests look at -------------------------------------------------
    TrackState trackState() const { return state_; }
    bool trackLoops() const { return loop_; }
    // How many times a track was started from its beginning.
    int trackStarts() const { return trackStarts_; }
    // When false, every name counts as playable (tests without content).
    void setCheckFiles(bool check) { checkFiles_ = check; }

  private:
    bool playable(const std::string& name, const char* what) const;

    std::string track_;
    TrackState state_ = TrackState::None;
    bool loop_ = false;
    int trackStarts_ = 0;
    unsigned nextHandle_ = 1;
    bool checkFiles_ = true;
    float musicGain_ = 1.0f;
    float effectsGain_ = 1.0f;
    enum class SoundFile { Missing, NotSound, Sound };
    // Logs why name cannot play (once per name); always false.
    bool reportUnplayable(const std::string& name, const char* what, SoundFile file) const;
    mutable std::map<std::string, SoundFile> soundFiles_; // by path, looked at once
    std::vector<std::string> played_;
};

} // namespace grove

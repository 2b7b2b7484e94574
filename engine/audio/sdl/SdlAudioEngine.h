#pragma once
// SdlAudioEngine: the audio engine on SDL_mixer. The background track is a
// Mix_Music streamed from its file; effects are Mix_Chunks loaded on first
// use and kept for the run. Files are opened through SDL's RWops so the
// format is told by the data, not by the name. Open with open(); the device
// and every loaded sound are released by the destructor.

#include "engine/audio/AudioEngine.h"

#include <map>

struct _Mix_Music;
struct SDL_RWops;
struct Mix_Chunk;

namespace grove {

class SdlAudioEngine : public AudioEngine {
  public:
    // nullptr when SDL audio or the mixer cannot open a device; whyNot then
    // says why in a few words, the sound library's own messages folded in.
    static std::unique_ptr<SdlAudioEngine> open(std::string& whyNot);
    ~SdlAudioEngine() override;

    const char* backendName() const override { return "sdl"; }

    void playBackgroundMusic(const std::string& name, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopBackgroundMusic(bool release) override;
    bool isBackgroundMusicPlaying() const override;
    unsigned playEffect(const std::string& name) override;
    void stopAllEffects() override;
    bool preloadEffect(const std::string& name) override;
    void setBackgroundMusicVolume(float gain) override;
    float backgroundMusicVolume() const override { return musicGain_; }
    void setEffectsVolume(float gain) override;
    float effectsVolume() const override { return effectsGain_; }

    std::string currentTrack() const override { return track_; }
    std::vector<std::string> takePlayedEffects() override;

  private:
    enum class TrackState { None, Playing, Paused, Stopped };
    SdlAudioEngine() = default;
    void releaseTrack();
    Mix_Chunk* chunkFor(const std::string& name);

    _Mix_Music* music_ = nullptr;
    SDL_RWops* musicStream_ = nullptr; // the file music_ streams from
    std::string track_;
    TrackState state_ = TrackState::None;
    std::map<std::string, Mix_Chunk*> chunks_; // nullptr: failed to load, logged
    unsigned nextHandle_ = 1;
    float musicGain_ = 1.0f;
    float effectsGain_ = 1.0f;
    std::vector<std::string> played_;
};

} // namespace grove

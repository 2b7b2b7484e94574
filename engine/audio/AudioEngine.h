#pragma once
// AudioEngine: one background track and short sound effects. Sounds are
// named by content name ("Music/GameBGM.mp3", see engine/platform/Content.h);
// the data is detected by content, so WAV data named ".mp3" plays. A missing
// or unreadable file plays nothing and is logged once; nothing here throws.
//
// Track rules every back end follows:
// - play starts the track from its beginning, except when the same track was
//   stopped without release: then it goes on from where it stopped;
// - stop(release = true) also frees the track, so the next play starts it
//   from the beginning;
// - pause / resume act only on a playing / paused track;
// - "playing" means audible now: a paused or stopped track is not playing.
// Back ends: sdl/ (SDL_mixer, a real device) and null/ (silent). Both keep a
// record of what was played, which the harness dump reads. Main thread only.

#include <memory>
#include <string>
#include <vector>

namespace grove {

class AudioEngine {
  public:
    enum class Backend { Auto, Sdl, Null };

    virtual ~AudioEngine();

    // Back end name for logs: "sdl" or "null".
    virtual const char* backendName() const = 0;

    virtual void playBackgroundMusic(const std::string& name, bool loop) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void stopBackgroundMusic(bool release) = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    // Plays name once. Returns a non-zero handle, or 0 when nothing played.
    virtual unsigned playEffect(const std::string& name) = 0;
    virtual void stopAllEffects() = 0;
    // Loads an effect ahead of its first play; false when it cannot be loaded.
    virtual bool preloadEffect(const std::string& name) = 0;

    // Gains for the track and for effects: 0 silent .. 1 as recorded (1 until set; values
    // outside are clamped). They apply at once, to what plays now and to what plays later,
    // and survive tracks being stopped and released.
    virtual void setBackgroundMusicVolume(float gain) = 0;
    virtual float backgroundMusicVolume() const = 0;
    virtual void setEffectsVolume(float gain) = 0;
    virtual float effectsVolume() const = 0;

    // The loaded track's name ("" when none: never played or released).
    virtual std::string currentTrack() const = 0;
    // Effects that played since the previous take, oldest first.
    virtual std::vector<std::string> takePlayedEffects() = 0;

    // Auto: SDL_mixer when a device opens, else the silent back end. Sdl
    // returns nullptr when no device opens. Null never fails.
    static std::unique_ptr<AudioEngine> create(Backend backend);

    // The process's engine, for the game's audio facade. Never null: until
    // an engine is installed it is a process-wide silent one. The caller
    // keeps ownership; an engine uninstalls itself when destroyed.
    static AudioEngine* getInstance();
    static void setInstance(AudioEngine* engine);
};

} // namespace grove

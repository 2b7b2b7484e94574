#include "engine/audio/sdl/SdlAudioEngine.h"

#include "engine/audio/sdl/AlsaMessageCatcher.h"

#include "engine/core/Log.h"
#include "engine/platform/Content.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace grove {

namespace {

// An effect record nobody takes (a window run) must not grow without end.
constexpr size_t kMaxRecorded = 10000;

SDL_RWops* openContent(const std::string& name, const char* what) {
    auto path = Content::resolve(name);
    if (!path) {
        logOnce("audio-name:" + name,
                std::string("audio: ") + what + " name \"" + name + "\" is not a content name");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromFile(path->c_str(), "rb");
    if (!rw)
        logOnce("audio-missing:" + name,
                std::string("audio: cannot open ") + what + " " + *path + ": " + SDL_GetError());
    return rw;
}

} // namespace

std::unique_ptr<SdlAudioEngine> SdlAudioEngine::open(std::string& whyNot) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        whyNot = std::string("SDL audio unavailable: ") + SDL_GetError();
        return nullptr;
    }
    int opened;
    std::string alsaSummary;
    {
        // Gone before the subsystem quits: SDL may unload the ALSA library then.
        AlsaMessageCatcher alsaMessages;
        opened = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024);
        alsaSummary = alsaMessages.summary();
    }
    if (opened != 0) {
        whyNot = std::string("no audio device (") + Mix_GetError() +
                 (alsaSummary.empty() ? "" : "; " + alsaSummary) + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // A fast chain starts a tone every few hundredths of a second while bursts and line
    // blasts ring on: enough channels that none of them is dropped.
    Mix_AllocateChannels(32);
    return std::unique_ptr<SdlAudioEngine>(new SdlAudioEngine());
}

SdlAudioEngine::~SdlAudioEngine() {
    Mix_HaltChannel(-1);
    releaseTrack();
    for (auto& [name, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Last SDL user gone: let SDL free what it keeps for itself.
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

void SdlAudioEngine::releaseTrack() {
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    if (musicStream_) {
        SDL_RWclose(musicStream_);
        musicStream_ = nullptr;
    }
    track_.clear();
    state_ = TrackState::None;
}

void SdlAudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
    // Stopped without release, the stream is only paused, so it goes on. (A
    // paused stream still counts as playing to the mixer; a track that ran to
    // its end does not and starts again.)
    if (music_ && name == track_ && state_ == TrackState::Stopped && Mix_PlayingMusic()) {
        Mix_ResumeMusic();
        state_ = TrackState::Playing;
        return;
    }
    releaseTrack();
    SDL_RWops* rw = openContent(name, "track");
    if (!rw) return;
    // The track streams from rw while it plays, so rw is closed with it.
    music_ = Mix_LoadMUS_RW(rw, 0);
    if (!music_) {
        SDL_RWclose(rw);
        logOnce("audio-bad:" + name,
                "audio: cannot read track \"" + name + "\": " + std::string(Mix_GetError()));
        return;
    }
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        logOnce("audio-play:" + name,
                "audio: cannot play track \"" + name + "\": " + std::string(Mix_GetError()));
        Mix_FreeMusic(music_);
        music_ = nullptr;
        SDL_RWclose(rw);
        return;
    }
    musicStream_ = rw;
    track_ = name;
    state_ = TrackState::Playing;
}

void SdlAudioEngine::pauseBackgroundMusic() {
    if (state_ == TrackState::Playing) {
        Mix_PauseMusic();
        state_ = TrackState::Paused;
    }
}

void SdlAudioEngine::resumeBackgroundMusic() {
    if (state_ == TrackState::Paused) {
        Mix_ResumeMusic();
        state_ = TrackState::Playing;
    }
}

void SdlAudioEngine::stopBackgroundMusic(bool release) {
    if (release) {
        releaseTrack();
    } else if (state_ == TrackState::Playing || state_ == TrackState::Paused) {
        Mix_PauseMusic();
        state_ = TrackState::Stopped;
    }
}

bool SdlAudioEngine::isBackgroundMusicPlaying() const {
    // A track played once ends on its own.
    return state_ == TrackState::Playing && Mix_PlayingMusic() != 0;
}

Mix_Chunk* SdlAudioEngine::chunkFor(const std::string& name) {
    auto it = chunks_.find(name);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (SDL_RWops* rw = openContent(name, "effect")) {
        // Closed here, not by the mixer: this mixer version leaks the stream
        // of data it cannot decode when asked to free it.
        chunk = Mix_LoadWAV_RW(rw, 0);
        SDL_RWclose(rw);
        if (!chunk)
            logOnce("audio-bad:" + name,
                    "audio: cannot read effect \"" + name + "\": " + std::string(Mix_GetError()));
    }
    chunks_[name] = chunk;
    return chunk;
}

unsigned SdlAudioEngine::playEffect(const std::string& name) {
    Mix_Chunk* chunk = chunkFor(name);
    if (!chunk) return 0;
    // All channels busy is not an error worth a log: the effect is just dropped.
    if (Mix_PlayChannel(-1, chunk, 0) < 0) return 0;
    if (played_.size() >= kMaxRecorded)
        played_.erase(played_.begin(), played_.begin() + kMaxRecorded / 2);
    played_.push_back(name);
    unsigned handle = nextHandle_++;
    if (nextHandle_ == 0) nextHandle_ = 1;
    return handle;
}

void SdlAudioEngine::stopAllEffects() {
    Mix_HaltChannel(-1);
}

bool SdlAudioEngine::preloadEffect(const std::string& name) {
    return chunkFor(name) != nullptr;
}

namespace {
int mixerVolume(float gain) {
    return static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
}
} // namespace

void SdlAudioEngine::setBackgroundMusicVolume(float gain) {
    musicGain_ = std::clamp(gain, 0.0f, 1.0f);
    // The mixer keeps one music volume for every track it plays from now on.
    Mix_VolumeMusic(mixerVolume(musicGain_));
}

void SdlAudioEngine::setEffectsVolume(float gain) {
    effectsGain_ = std::clamp(gain, 0.0f, 1.0f);
    // Every channel, so effects playing now change too.
    Mix_Volume(-1, mixerVolume(effectsGain_));
}

std::vector<std::string> SdlAudioEngine::takePlayedEffects() {
    std::vector<std::string> taken;
    taken.swap(played_);
    return taken;
}

} // namespace grove

#include "engine/audio/null/NullAudioEngine.h"

#include "engine/core/Log.h"
#include "engine/platform/Content.h"

namespace grove {

bool NullAudioEngine::playable(const std::string& name, const char* what) const {
    if (!checkFiles_ || Content::exists(name)) return true;
    logOnce("audio-missing:" + name, std::string("audio: ") + what + " \"" + name +
                                         "\" is not a content file; playing nothing");
    return false;
}

void NullAudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
    if (name == track_ && state_ == TrackState::Stopped) {
        state_ = TrackState::Playing;
        loop_ = loop;
        return;
    }
    if (!playable(name, "track")) {
        track_.clear();
        state_ = TrackState::None;
        return;
    }
    track_ = name;
    loop_ = loop;
    state_ = TrackState::Playing;
    ++trackStarts_;
}

void NullAudioEngine::pauseBackgroundMusic() {
    if (state_ == TrackState::Playing) state_ = TrackState::Paused;
}

void NullAudioEngine::resumeBackgroundMusic() {
    if (state_ == TrackState::Paused) state_ = TrackState::Playing;
}

void NullAudioEngine::stopBackgroundMusic(bool release) {
    if (release) {
        track_.clear();
        state_ = TrackState::None;
    } else if (state_ != TrackState::None) {
        state_ = TrackState::Stopped;
    }
}

unsigned NullAudioEngine::playEffect(const std::string& name) {
    if (!playable(name, "effect")) return 0;
    // A record nobody takes must not grow without end.
    if (played_.size() >= 10000) played_.erase(played_.begin(), played_.begin() + 5000);
    played_.push_back(name);
    unsigned handle = nextHandle_++;
    if (nextHandle_ == 0) nextHandle_ = 1;
    return handle;
}

bool NullAudioEngine::preloadEffect(const std::string& name) {
    return playable(name, "effect");
}

std::vector<std::string> NullAudioEngine::takePlayedEffects() {
    std::vector<std::string> taken;
    taken.swap(played_);
    return taken;
}

} // namespace grove

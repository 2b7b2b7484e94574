#include "engine/audio/null/NullAudioEngine.h"

#include "engine/core/Log.h"
#include "engine/platform/Content.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace grove {

namespace {

// Whether data starts like a sound the mixer can decode (it goes by content,
// not by the name): WAV, AIFF, VOC, Ogg, FLAC, MP3, MIDI. Only the leading
// magic is looked at; this catches data that is plainly no sound at all.
bool looksLikeSound(std::string_view head) {
    auto starts = [&](std::string_view magic) { return head.substr(0, magic.size()) == magic; };
    if (starts("RIFF") || starts("FORM") || starts("OggS") || starts("fLaC") || starts("ID3") ||
        starts("MThd") || starts("Creative Voice File"))
        return true;
    // An MPEG audio frame header without an ID3 tag: 11 sync bits.
    return head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF &&
           (static_cast<unsigned char>(head[1]) & 0xE0) == 0xE0;
}

} // namespace

bool NullAudioEngine::playable(const std::string& name, const char* what) const {
    if (!checkFiles_) return true;
    if (!Content::exists(name)) {
        logOnce("audio-missing:" + name, std::string("audio: ") + what + " \"" + name +
                                             "\" is not a content file; playing nothing");
        return false;
    }
    // The data is looked at once per file: a device would fail to decode it
    // the same way every time.
    const std::string path = *Content::resolve(name);
    auto known = soundFiles_.find(path);
    if (known == soundFiles_.end()) {
        char head[32] = {};
        size_t got = 0;
        if (FILE* file = std::fopen(path.c_str(), "rb")) {
            got = std::fread(head, 1, sizeof head, file);
            std::fclose(file);
        }
        known = soundFiles_.emplace(path, looksLikeSound(std::string_view(head, got))).first;
    }
    if (!known->second)
        logOnce("audio-bad:" + name, std::string("audio: ") + what + " \"" + name +
                                         "\" is not sound data; playing nothing");
    return known->second;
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

void NullAudioEngine::setBackgroundMusicVolume(float gain) {
    musicGain_ = std::clamp(gain, 0.0f, 1.0f);
}

void NullAudioEngine::setEffectsVolume(float gain) {
    effectsGain_ = std::clamp(gain, 0.0f, 1.0f);
}

void NullAudioEngine::handOverTo(AudioEngine& device) const {
    device.setBackgroundMusicVolume(musicGain_);
    device.setEffectsVolume(effectsGain_);
    if (track_.empty() || (state_ != TrackState::Playing && state_ != TrackState::Paused)) return;
    device.playBackgroundMusic(track_, loop_);
    if (state_ == TrackState::Paused) device.pauseBackgroundMusic();
}

std::vector<std::string> NullAudioEngine::takePlayedEffects() {
    std::vector<std::string> taken;
    taken.swap(played_);
    return taken;
}

} // namespace grove

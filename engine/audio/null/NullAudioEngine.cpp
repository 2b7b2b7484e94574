#include "engine/audio/null/NullAudioEngine.h"

#include "engine/core/Log.h"
#include "engine/platform/Content.h"

#include <algorithm>
#include <cstdio>
#include <optional>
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
    // Each file is looked at once (whether it is there, whether it is sound):
    // effects play many times a second and a device would find the same.
    const std::optional<std::string> path = Content::resolve(name);
    auto known = path ? soundFiles_.find(*path) : soundFiles_.end();
    if (!path || known == soundFiles_.end()) {
        SoundFile file = SoundFile::Missing;
        if (path && Content::exists(name)) {
            char head[32] = {};
            size_t got = 0;
            if (FILE* f = std::fopen(path->c_str(), "rb")) {
                got = std::fread(head, 1, sizeof head, f);
                std::fclose(f);
            }
            file = looksLikeSound(std::string_view(head, got)) ? SoundFile::Sound
                                                               : SoundFile::NotSound;
        }
        if (!path) return reportUnplayable(name, what, file);
        known = soundFiles_.emplace(*path, file).first;
    }
    return known->second == SoundFile::Sound || reportUnplayable(name, what, known->second);
}

bool NullAudioEngine::reportUnplayable(const std::string& name, const char* what,
                                       SoundFile file) const {
    if (file == SoundFile::Missing)
        logOnce("audio-missing:" + name, std::string("audio: ") + what + " \"" + name +
                                             "\" is not a content file; playing nothing");
    else
        logOnce("audio-bad:" + name, std::string("audio: ") + what + " \"" + name +
                                         "\" is not sound data; playing nothing");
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

/*
 * Selects a sound back end and keeps a non-owning pointer to the installed engine. Lookups fall
 * back to a silent engine when none is installed.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/null/NullAudioEngine.h"
#include "engine/audio/sdl/SdlAudioEngine.h"
#include "engine/core/Log.h"

namespace grove {

namespace {

AudioEngine* gInstance = nullptr;

AudioEngine& fallbackEngine() {
    // Built on first use and shared by later lookups.
    static NullAudioEngine engine;
    return engine;
}

} // namespace

AudioEngine::~AudioEngine() {
    // Destroying an engine that is not installed leaves the installed one in place.
    if (gInstance == this) gInstance = nullptr;
}

std::unique_ptr<AudioEngine> AudioEngine::create(Backend backend) {
    if (backend == Backend::Null) return std::make_unique<NullAudioEngine>();
    std::unique_ptr<AudioEngine> sdl = SdlAudioEngine::open();
    if (sdl || backend == Backend::Sdl) return sdl;
    logWarning("audio: no device opened; sound is off for this run");
    return std::make_unique<NullAudioEngine>();
}

AudioEngine* AudioEngine::getInstance() {
    return gInstance ? gInstance : &fallbackEngine();
}

void AudioEngine::setInstance(AudioEngine* engine) {
    gInstance = engine;
}

} // namespace grove

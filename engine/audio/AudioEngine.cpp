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
    std::string whyNot;
    std::unique_ptr<AudioEngine> sdl = SdlAudioEngine::open(whyNot);
    if (sdl) return sdl;
    // One line for a missing device, however much the libraries under SDL had to say.
    if (backend == Backend::Sdl) {
        logWarning("audio: " + whyNot);
        return nullptr;
    }
    logWarning("audio: " + whyNot + "; sound is off for this run");
    return std::make_unique<NullAudioEngine>();
}

AudioEngine* AudioEngine::getInstance() {
    return gInstance ? gInstance : &fallbackEngine();
}

void AudioEngine::setInstance(AudioEngine* engine) {
    gInstance = engine;
}

} // namespace grove

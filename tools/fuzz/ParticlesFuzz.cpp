// Particle descriptions: made into a particle system by name as the game
// makes them (an embedded picture decoded too), then run for a few seconds and drawn.

#include "tools/fuzz/FuzzSupport.h"
#include "tools/fuzz/FuzzTargets.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/TextureCache.h"

int fuzzOneParticles(const uint8_t* data, size_t size) {
    fuzzsupport::InputScope scope;
    fuzzsupport::Canvas canvas;
    // The embedded picture is cached under the description's name.
    grove::TextureCache::getInstance()->removeTextureForKey(
        "fuzz-particles.plist#textureImageData");
    // Descriptions are kept by path, and every input has the same one.
    grove::ParticleSystem::forgetDescriptions();
    fuzzsupport::writeInput("fuzz-particles.plist", data, size);
    grove::ParticleSystem::seedRandom(1);
    auto particles = grove::ParticleSystem::create("fuzz-particles.plist");
    particles->onEnter();
    for (int step = 0; step < 30; ++step)
        particles->update(0.1f);
    canvas.draw(*particles);
    particles->onExit();
    grove::ParticleSystem::forgetDescriptions();
    grove::TextureCache::getInstance()->removeTextureForKey(
        "fuzz-particles.plist#textureImageData");
    return 0;
}

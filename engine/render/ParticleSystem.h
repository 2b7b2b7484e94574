#pragma once
// ParticleSystem: a node that emits and draws particles as its description
// says. Descriptions are the common emitter-description property lists
// ("emitterType" 0 gravity / 1 radial, "maxParticles", "duration" with -1 for
// endless, "particleLifespan", "angle", "speed", colours, sizes and their
// "...Variance" keys, "textureFileName", "blendFuncSource"/"Destination";
// see ParticleConfig). Particles are born at emissionRate per second
// (maxParticles / particleLifespan), never more than maxParticles alive.
//
// Emission starts when the node enters the stage and advances in update, so
// only while on stage and not paused. By default (PositionType::Free)
// particles stay where they were born in the world when the system moves
// (trails); with Grouped they move with it. When the duration has passed
// emission stops; once the last particle has died the system is finished and,
// with setAutoRemoveOnFinish(true), removes itself from its parent (with
// clean-up).
//
// Randomness comes from a generator of the particle systems' own (never the
// game's Random), seeded with a fixed value at start, so a headless run
// repeats; seedRandom restarts it.
//
// Bad input never fails creation: a missing or malformed description gives
// an inactive system that shows nothing (logged once with the name); a missing
// texture leaves the particles simulated but undrawn (logged once).

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace grove {

class PlistValue;

// The values of one description. Colours are 0..1 per channel; angles in
// degrees (0 = right, 90 = up, counter-clockwise); sizes in points (a
// finishSize of -1 keeps the start size); times in seconds.
struct ParticleConfig {
    enum class Emitter { Gravity = 0, Radial = 1 };
    struct Colour {
        float r = 1, g = 1, b = 1, a = 1;
    };

    Emitter emitter = Emitter::Gravity;
    int maxParticles = 0;
    float durationSec = -1;
    float lifespanSec = 1, lifespanVarianceSec = 0;
    float angle = 90, angleVariance = 0;
    Vec2 sourcePositionVariance;
    Colour startColor, startColorVariance{0, 0, 0, 0};
    Colour finishColor, finishColorVariance{0, 0, 0, 0};
    float startSize = 10, startSizeVariance = 0;
    float finishSize = -1, finishSizeVariance = 0;
    float rotationStart = 0, rotationStartVariance = 0;
    float rotationEnd = 0, rotationEndVariance = 0;
    // Gravity emitter.
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float radialAccel = 0, radialAccelVariance = 0;
    float tangentialAccel = 0, tangentialAccelVariance = 0;
    // Radial emitter: particles start at maxRadius and move to minRadius
    // over their life while turning rotatePerSecond degrees a second.
    float maxRadius = 0, maxRadiusVariance = 0;
    float minRadius = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;

    float minRadiusVariance = 0;

    std::string textureFileName;
    // Base64 text of the embedded (gzip-compressed) picture; empty when none.
    std::string textureImageData;
    // "yCoordFlipped" -1: the description's y axis points down, so
    // particles move mirrored top to bottom (1 or absent: y up).
    bool yFlipped = false;
    int blendSource = 770, blendDestination = 771; // GL factors as written
    BlendMode blend = BlendMode::Alpha;

    // Reads a description; missing keys keep the defaults above. False (with
    // *error naming the key) when the root is not a dictionary or a number
    // is out of range (negative particle count or lifespan).
    static bool fromPlist(const PlistValue& root, ParticleConfig& out, std::string* error);
    // The blend of a description's GL factors. Pictures are kept with
    // straight alpha, so the pairs meant for premultiplied pictures map to
    // their straight-alpha twins: (src alpha | one, one) additive;
    // (src alpha | one, one minus src alpha) alpha; (dst colour, zero | one
    // minus src alpha) and (zero, src colour) multiply; (one, zero) none.
    // Any other pair is alpha blending and `known` is set false.
    static BlendMode blendFor(int glSource, int glDestination, bool* known = nullptr);
};

class ParticleSystem : public Node {
  public:
    enum class PositionType { Free, Grouped };

    // From a description by content name (e.g. "Juice1.plist"); the texture
    // name is looked up beside the description, then from the content root.
    // Never null. Each description is read once per run and kept (its
    // values and texture), so making the same effect again touches no file.
    static RefPtr<ParticleSystem> create(const std::string& plistName);
    // Forgets the kept descriptions (tests that rewrite a file in place).
    static void forgetDescriptions();
    // From values in memory; texture may be null (nothing drawn).
    static RefPtr<ParticleSystem> createWithConfig(const ParticleConfig& config, Texture* texture);
    ParticleSystem();

    const ParticleConfig& getConfig() const { return config_; }
    Texture* getTexture() const { return texture_.get(); }
    void setTexture(Texture* texture) { texture_ = texture; }

    // Emitting now (false after the duration, after stopSystem, or for a bad
    // description). getEmissionRate is infinite for a burst.
    bool isActive() const { return active_; }
    // Emission over and no particle left.
    bool isFinished() const { return !active_ && particles_.empty(); }
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    // Kills all particles and starts emitting from the beginning.
    void resetSystem();
    size_t getParticleCount() const { return particles_.size(); }
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    float getDuration() const { return config_.durationSec; }
    void setDuration(float sec) { config_.durationSec = sec; }
    // Changes how many particles live at once (0 or more); a steady emitter's
    // rate follows (count / lifespan), so it looks the same, only sparser.
    void setMaxParticles(int count);
    int getMaxParticles() const { return config_.maxParticles; }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    // Seconds since emission started.
    float getElapsed() const { return elapsedSec_; }

    // Restarts the generator shared by all particle systems.
    static void seedRandom(uint32_t seed);

    void onEnter() override;
    void onExit() override;
    void update(float dtSec) override;
    void draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity) override;

  private:
    struct Particle {
        Vec2 origin; // emitter's position in design space at birth
        Vec2 pos;    // from origin, in the system's local units
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
        float colour[4] = {}, deltaColour[4] = {};
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };
    void init(const ParticleConfig& config, Texture* texture);
    void emit(Vec2 originWorld);
    void advance(Particle& p, float dtSec) const;

    ParticleConfig config_;
    RefPtr<Texture> texture_;
    std::vector<Particle> particles_;
    float emissionRate_ = 0;
    float emitCounter_ = 0;
    float elapsedSec_ = 0;
    bool active_ = false;
    bool autoRemove_ = false;
    PositionType positionType_ = PositionType::Free;
    std::string sourceName_;
    // Scratch for draw, kept to avoid allocating each frame.
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace grove

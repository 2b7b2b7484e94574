#include "engine/render/ParticleSystem.h"

#include "engine/core/Log.h"
#include "engine/platform/Content.h"
#include "engine/platform/Plist.h"
#include "engine/platform/Unpack.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace grove {

namespace {

constexpr float kPi = 3.14159265358979f;
// Must not be zero: xorshift maps zero to zero, so the generator would return 0 for ever.
constexpr uint32_t kDefaultSeed = 0x2545F491u;

// xorshift32: small, fast and the same on every machine.
uint32_t gRandomState = kDefaultSeed;

// Uniform in [0, 1). The top 24 bits of the state are divided by 2^24; a float holds 24
// significant bits, so the division is exact and the largest result stays just below 1.
float random01() {
    uint32_t x = gRandomState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    gRandomState = x;
    return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

// Uniform in [-1, 1).
float randomMinus1To1() {
    return random01() * 2.f - 1.f;
}

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

// Descriptions give angles in degrees, while std::cos and std::sin need radians. 180 becomes about
// 3.1416.
float radians(float degrees) {
    return degrees * kPi / 180.f;
}

// The description's embedded picture, decoded once per description and kept
// in the TextureCache under "NAME#textureImageData"; nullptr when it has none
// or it cannot be decoded (logged once).
Texture* embeddedTexture(const ParticleConfig& config, const std::string& plistName) {
    if (config.textureImageData.empty()) return nullptr;
    TextureCache* cache = TextureCache::getInstance();
    const std::string key = plistName + "#textureImageData";
    // A hit skips the decoding. Failures are not stored here, only in the kept Description, whose
    // texture then comes from textureFileName or stays null.
    if (Texture* known = cache->getTextureForKey(key)) return known;
    // Each failure below returns nullptr rather than giving up on the description, so
    // readDescription goes on to textureFileName.
    const std::string where = "particle description " + plistName + ": textureImageData ";
    std::string packed, bytes, why;
    RefPtr<Texture> texture;
    if (!decodeBase64(config.textureImageData, packed, why)) {
        logOnce("particles-embedded:" + plistName, where + why + "; trying textureFileName");
        return nullptr;
    }
    // Designers write it gzip-compressed; an uncompressed picture is taken as it is.
    const bool compressed =
        packed.size() >= 2 && ((static_cast<unsigned char>(packed[0]) == 0x1f &&
                                static_cast<unsigned char>(packed[1]) == 0x8b) ||
                               static_cast<unsigned char>(packed[0]) == 0x78);
    if (compressed && !inflateData(packed, bytes, why)) {
        logOnce("particles-embedded:" + plistName, where + why + "; trying textureFileName");
        return nullptr;
    }
    texture = Texture::loadFromMemory(compressed ? bytes : packed, plistName + " textureImageData");
    if (!texture) {
        logOnce("particles-embedded:" + plistName,
                where + "is not a picture SDL_image reads; trying textureFileName");
        return nullptr;
    }
    // The local RefPtr lets go on return, so the raw pointer handed back relies on the cache
    // holding the texture.
    cache->addTexture(key, texture.get());
    return texture.get();
}

} // namespace

// --- description ---------------------------------------------------------------

BlendMode ParticleConfig::blendFor(int glSource, int glDestination, bool* known) {
    // Values of the OpenGL blend factor constants, written out so that no GL header is needed.
    constexpr int kZero = 0, kOne = 1, kSrcColor = 768, kSrcAlpha = 770, kOneMinusSrcAlpha = 771,
                  kDstColor = 774;
    if (known) *known = true;
    // Source alpha and one are treated alike as the source factor, so (770, 1) and (1, 1) both
    // give Additive, and (770, 771) and (1, 771) both give Alpha.
    const bool alphaOrOne = glSource == kSrcAlpha || glSource == kOne;
    if (alphaOrOne && glDestination == kOne) return BlendMode::Additive;
    if (alphaOrOne && glDestination == kOneMinusSrcAlpha) return BlendMode::Alpha;
    if (glSource == kDstColor && (glDestination == kZero || glDestination == kOneMinusSrcAlpha))
        return BlendMode::Multiply;
    if (glSource == kZero && glDestination == kSrcColor) return BlendMode::Multiply;
    if (glSource == kOne && glDestination == kZero) return BlendMode::None;
    if (known) *known = false;
    return BlendMode::Alpha;
}

// Fills a local config and copies it to out only at the end, so on failure out keeps what it held.
// error may be null.
bool ParticleConfig::fromPlist(const PlistValue& root, ParticleConfig& out, std::string* error) {
    if (!root.isDict()) {
        if (error) *error = "the root is not a dictionary";
        return false;
    }
    ParticleConfig c;
    // Leaves the field alone when the key is absent, which is how the defaults of ParticleConfig
    // survive. Integers and flags also pass through here as floats and are converted afterwards.
    auto num = [&root](const char* key, float& field) {
        if (const PlistValue* v = root.find(key)) field = v->asFloat();
    };
    float emitter = 0, maxParticles = 0;
    num("emitterType", emitter);
    num("maxParticles", maxParticles);
    // Any value but exactly 1, including a missing key, means a gravity emitter.
    c.emitter = emitter == 1 ? Emitter::Radial : Emitter::Gravity;
    num("duration", c.durationSec);
    num("particleLifespan", c.lifespanSec);
    num("particleLifespanVariance", c.lifespanVarianceSec);
    num("angle", c.angle);
    num("angleVariance", c.angleVariance);
    num("sourcePositionVariancex", c.sourcePositionVariance.x);
    num("sourcePositionVariancey", c.sourcePositionVariance.y);
    // Builds four keys from one prefix: "startColor" reads startColorRed, startColorGreen,
    // startColorBlue and startColorAlpha. The temporary string behind c_str() lives until num
    // returns.
    auto colour = [&num](const std::string& prefix, Colour& col) {
        num((prefix + "Red").c_str(), col.r);
        num((prefix + "Green").c_str(), col.g);
        num((prefix + "Blue").c_str(), col.b);
        num((prefix + "Alpha").c_str(), col.a);
    };
    colour("startColor", c.startColor);
    colour("startColorVariance", c.startColorVariance);
    colour("finishColor", c.finishColor);
    colour("finishColorVariance", c.finishColorVariance);
    num("startParticleSize", c.startSize);
    num("startParticleSizeVariance", c.startSizeVariance);
    num("finishParticleSize", c.finishSize);
    num("finishParticleSizeVariance", c.finishSizeVariance);
    num("rotationStart", c.rotationStart);
    num("rotationStartVariance", c.rotationStartVariance);
    num("rotationEnd", c.rotationEnd);
    num("rotationEndVariance", c.rotationEndVariance);
    num("gravityx", c.gravity.x);
    num("gravityy", c.gravity.y);
    num("speed", c.speed);
    num("speedVariance", c.speedVariance);
    num("radialAcceleration", c.radialAccel);
    num("radialAccelVariance", c.radialAccelVariance);
    num("tangentialAcceleration", c.tangentialAccel);
    num("tangentialAccelVariance", c.tangentialAccelVariance);
    num("maxRadius", c.maxRadius);
    num("maxRadiusVariance", c.maxRadiusVariance);
    num("minRadius", c.minRadius);
    num("rotatePerSecond", c.rotatePerSecond);
    num("rotatePerSecondVariance", c.rotatePerSecondVariance);
    num("minRadiusVariance", c.minRadiusVariance);
    if (const PlistValue* v = root.find("textureFileName")) c.textureFileName = v->asString();
    if (const PlistValue* v = root.find("textureImageData")) c.textureImageData = v->asString();
    float flipped = 1;
    num("yCoordFlipped", flipped);
    // Only a negative value flips; 0 counts as not flipped.
    c.yFlipped = flipped < 0;
    float src = 770, dst = 771;
    num("blendFuncSource", src);
    num("blendFuncDestination", dst);
    c.blendSource = static_cast<int>(src);
    c.blendDestination = static_cast<int>(dst);
    // The known flag is not asked for here; readDescription calls blendFor again to learn it,
    // because only there is the file name at hand for the log.
    c.blend = blendFor(c.blendSource, c.blendDestination);

    // Written as !(x >= 0) so that NaN is refused too, as x < 0 would let it through. The upper
    // bound limits the memory init reserves and keeps the cast to int below in range. A fraction
    // is cut off: 12.7 gives 12.
    if (!(maxParticles >= 0) || maxParticles > 100000) {
        if (error) *error = "maxParticles out of range";
        return false;
    }
    c.maxParticles = static_cast<int>(maxParticles);
    // Zero is allowed, since it marks a burst; negative values and NaN are refused.
    if (!(c.lifespanSec >= 0)) {
        if (error) *error = "particleLifespan is negative";
        return false;
    }
    out = c;
    return true;
}

// --- system ----------------------------------------------------------------------

void ParticleSystem::seedRandom(uint32_t seed) {
    // Seed 0 is replaced by the default because xorshift cannot leave a zero state.
    gRandomState = seed ? seed : kDefaultSeed;
}

ParticleSystem::ParticleSystem() {
    setAnchorPoint({0.5f, 0.5f});
}

namespace {

// A description as read from its file: the values and the texture, or
// nothing usable (ok false: an inactive system). Effects make the same few
// systems over and over (every burst of a chain), so each file is read and
// its texture looked up once per run.
struct Description {
    bool ok = false;
    ParticleConfig config;
    RefPtr<Texture> texture;
};

// Returns ok false only when the file is missing, unreadable or refused by fromPlist. An unknown
// blend, a missing texture or a zero lifespan is logged, but the description still counts as
// usable and its particles are simulated.
Description readDescription(const std::string& plistName) {
    Description d;
    const std::optional<std::string> path = Content::resolve(plistName);
    if (!path || !Content::exists(plistName)) {
        logOnce("particles-missing:" + plistName,
                "particle description " + plistName + ": file not found, nothing shown");
        return d;
    }
    const PlistLoad load = loadPlistFile(*path);
    ParticleConfig config;
    std::string error;
    if (!load.ok) {
        logOnce("particles-bad:" + plistName,
                "particle description " + plistName + ": " + load.error + ", nothing shown");
        return d;
    }
    if (!ParticleConfig::fromPlist(load.root, config, &error)) {
        logOnce("particles-bad:" + plistName,
                "particle description " + plistName + ": " + error + ", nothing shown");
        return d;
    }
    bool knownBlend = true;
    ParticleConfig::blendFor(config.blendSource, config.blendDestination, &knownBlend);
    if (!knownBlend) {
        logOnce("particles-blend:" + plistName,
                "particle description " + plistName + ": blend factors " +
                    std::to_string(config.blendSource) + ", " +
                    std::to_string(config.blendDestination) + " are drawn as alpha blending");
    }
    // The embedded picture wins; textureFileName is used only when there is none or it failed to
    // decode.
    Texture* texture = embeddedTexture(config, plistName);
    if (!texture && !config.textureFileName.empty()) {
        // The folder keeps its slash: "fx/Juice1.plist" gives "fx/", so "drop.png" becomes
        // "fx/drop.png". A name without a slash gives an empty folder and the texture name is used
        // as written.
        const size_t slash = plistName.rfind('/');
        const std::string folder =
            slash == std::string::npos ? std::string() : plistName.substr(0, slash + 1);
        // Beside the description first, then from the content root.
        std::string textureName = folder + config.textureFileName;
        // Switches to the root only when the picture is absent beside the description and present
        // there. If neither exists, the name beside the description is passed on.
        if (!folder.empty() && !Content::exists(textureName) &&
            Content::exists(config.textureFileName))
            textureName = config.textureFileName;
        texture = TextureCache::getInstance()->addImage(textureName);
    } else if (!texture) {
        logOnce("particles-notexture:" + plistName,
                "particle description " + plistName +
                    (config.textureImageData.empty()
                         ? ": no textureFileName or textureImageData, particles undrawn"
                         : ": no textureFileName to fall back on, particles undrawn"));
    }
    // With both at 0, emit gives a timeToLive of 0, and update drops such a particle in the same
    // step that made it.
    if (config.lifespanSec <= 0 && config.lifespanVarianceSec <= 0) {
        logOnce("particles-nolife:" + plistName,
                "particle description " + plistName +
                    ": particleLifespan and its variance are 0, particles never show");
    }
    d.ok = true;
    d.config = std::move(config);
    d.texture = texture;
    return d;
}

// By full path, so another content folder (tests) reads its own files.
std::unordered_map<std::string, Description>& descriptions() {
    static std::unordered_map<std::string, Description> map;
    return map;
}

} // namespace

// A description that failed leaves the system as constructed: inactive and empty, so isFinished is
// true at once and, with auto-removal on, its first update removes it.
RefPtr<ParticleSystem> ParticleSystem::create(const std::string& plistName) {
    RefPtr<ParticleSystem> ps = makeRef<ParticleSystem>();
    ps->sourceName_ = plistName;
    // An unresolved name has no path to serve as key, so it is stored under "?" plus the name.
    const std::string key = Content::resolve(plistName).value_or("?" + plistName);
    auto it = descriptions().find(key);
    if (it == descriptions().end())
        it = descriptions().emplace(key, readDescription(plistName)).first;
    if (it->second.ok) ps->init(it->second.config, it->second.texture.get());
    return ps;
}

// Systems already made are unaffected: each has its own copy of the config and its own reference
// to the texture.
void ParticleSystem::forgetDescriptions() {
    descriptions().clear();
}

RefPtr<ParticleSystem> ParticleSystem::createWithConfig(const ParticleConfig& config,
                                                        Texture* texture) {
    RefPtr<ParticleSystem> ps = makeRef<ParticleSystem>();
    ps->init(config, texture);
    return ps;
}

void ParticleSystem::init(const ParticleConfig& config, Texture* texture) {
    config_ = config;
    texture_ = texture;
    // Lifespan 0 is how designers write a burst: maxParticles / 0 per second.
    emissionRate_ = config.lifespanSec > 0
                        ? static_cast<float>(config.maxParticles) / config.lifespanSec
                        : std::numeric_limits<float>::infinity();
    // Emission stops at maxParticles, so with this room set aside push_back does not reallocate
    // during play.
    particles_.reserve(static_cast<size_t>(config.maxParticles));
    active_ = config.maxParticles > 0;
}

void ParticleSystem::setMaxParticles(int count) {
    config_.maxParticles = std::max(count, 0);
    if (config_.lifespanSec > 0)
        emissionRate_ = static_cast<float>(config_.maxParticles) / config_.lifespanSec;
    if (config_.maxParticles == 0) active_ = false;
}

void ParticleSystem::stopSystem() {
    active_ = false;
    // Drops the time owed to emission; elapsedSec_ and the live particles stay as they are.
    emitCounter_ = 0;
}

// A rate given to setEmissionRate is kept, as is a changed duration; only the progress of the
// emission starts over.
void ParticleSystem::resetSystem() {
    // Must come before clear(), since afterwards there is no telling whether anything was visible.
    if (!particles_.empty()) markChanged();
    particles_.clear();
    elapsedSec_ = 0;
    emitCounter_ = 0;
    active_ = config_.maxParticles > 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Draws one particle's random values and turns each start and end pair into a change per second,
// so that advance needs no random numbers. The order and number of the draws are part of the
// repeatable result: adding or moving one changes every particle after it.
void ParticleSystem::emit(Vec2 originWorld) {
    const ParticleConfig& c = config_;
    Particle p;
    // The variance can push the life below zero; it is then 0 and the particle dies in the update
    // that made it. With lifespan 0 and variance 0.5, about half of a burst goes this way.
    p.timeToLive = std::max(0.f, c.lifespanSec + c.lifespanVarianceSec * randomMinus1To1());
    p.origin = originWorld;
    p.pos = {c.sourcePositionVariance.x * randomMinus1To1(),
             c.sourcePositionVariance.y * randomMinus1To1()};

    const float start[4] = {clamp01(c.startColor.r + c.startColorVariance.r * randomMinus1To1()),
                            clamp01(c.startColor.g + c.startColorVariance.g * randomMinus1To1()),
                            clamp01(c.startColor.b + c.startColorVariance.b * randomMinus1To1()),
                            clamp01(c.startColor.a + c.startColorVariance.a * randomMinus1To1())};
    const float end[4] = {clamp01(c.finishColor.r + c.finishColorVariance.r * randomMinus1To1()),
                          clamp01(c.finishColor.g + c.finishColorVariance.g * randomMinus1To1()),
                          clamp01(c.finishColor.b + c.finishColorVariance.b * randomMinus1To1()),
                          clamp01(c.finishColor.a + c.finishColorVariance.a * randomMinus1To1())};
    // Avoids dividing by zero for a particle born with no life; the deltas then do not matter.
    const float life = p.timeToLive > 0 ? p.timeToLive : 1;
    for (int i = 0; i < 4; ++i) {
        p.colour[i] = start[i];
        // Start alpha 1, end alpha 0 and a life of 2 seconds give -0.5 per second, reaching 0 just
        // as the life ends.
        p.deltaColour[i] = (end[i] - start[i]) / life;
    }

    p.size = std::max(0.f, c.startSize + c.startSizeVariance * randomMinus1To1());
    // A negative finishSize leaves deltaSize at 0, so the size stays constant. No random number is
    // drawn in that case.
    if (c.finishSize >= 0) {
        const float endSize =
            std::max(0.f, c.finishSize + c.finishSizeVariance * randomMinus1To1());
        p.deltaSize = (endSize - p.size) / life;
    }
    p.rotation = c.rotationStart + c.rotationStartVariance * randomMinus1To1();
    const float endRotation = c.rotationEnd + c.rotationEndVariance * randomMinus1To1();
    p.deltaRotation = (endRotation - p.rotation) / life;

    const float angle = radians(c.angle + c.angleVariance * randomMinus1To1());
    if (c.emitter == ParticleConfig::Emitter::Gravity) {
        const float speed = c.speed + c.speedVariance * randomMinus1To1();
        // dir is a velocity, not a unit vector: the speed is already multiplied in.
        p.dir = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.radialAccel = c.radialAccel + c.radialAccelVariance * randomMinus1To1();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * randomMinus1To1();
    } else {
        p.radius = c.maxRadius + c.maxRadiusVariance * randomMinus1To1();
        const float endRadius = c.minRadius + c.minRadiusVariance * randomMinus1To1();
        p.deltaRadius = (endRadius - p.radius) / life;
        p.angle = angle;
        // Holds radians per second after this conversion, because advance adds it to p.angle,
        // which is in radians too.
        p.degreesPerSecond =
            radians(c.rotatePerSecond + c.rotatePerSecondVariance * randomMinus1To1());
        // Replaces the position drawn from sourcePositionVariance above, so that variance has no
        // effect on radial emitters. The minus signs put angle 0 at the left of the emitter:
        // radius 10 gives (-10, 0).
        p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    particles_.push_back(p);
}

void ParticleSystem::advance(Particle& p, float dt) const {
    if (config_.emitter == ParticleConfig::Emitter::Gravity) {
        Vec2 radial;
        const float len = p.pos.length();
        // The pull is measured from the birth point, where pos is zero. A particle exactly there
        // has no outward direction, so the division is skipped and only gravity acts on it.
        if (len > 0) radial = p.pos * (1.f / len);
        // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1). A
        // positive tangentialAccel thus curves the path counter-clockwise.
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 accel =
            radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
        // Velocity changes first and the position then uses the new value. Swapping the two lines
        // would alter every path.
        p.dir = p.dir + accel * dt;
        p.pos = p.pos + p.dir * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // The position is computed afresh from angle and radius, so gravity, speed and dir play no
        // part for radial emitters.
        p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    for (int i = 0; i < 4; ++i)
        p.colour[i] = clamp01(p.colour[i] + p.deltaColour[i] * dt);
    p.size = std::max(0.f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

// Emits first, then ages every particle, newborn ones included, by the whole step; auto-removal
// comes last.
void ParticleSystem::update(float dtSec) {
    if (dtSec < 0) return;
    // Live particles move every step; a system with none shows nothing new.
    if (!particles_.empty()) markChanged();
    // Taken once per step, so all particles born in it share one origin even if the node moved far
    // since the last update.
    const Vec2 origin = convertToWorldSpace({0, 0});
    if (active_) {
        elapsedSec_ += dtSec;
        if (std::isinf(emissionRate_)) {
            // A burst is topped up to maxParticles in each update while the system is active, so a
            // duration of 0 gives one filling and a longer one refills as particles die.
            while (static_cast<int>(particles_.size()) < config_.maxParticles)
                emit(origin);
        } else if (emissionRate_ > 0) {
            const float interval = 1.f / emissionRate_;
            emitCounter_ += dtSec;
            // The counter may end below zero, and that debt carries over to keep the average rate.
            // At 25 per second the interval is 0.04: a step of 0.1 from 0 emits three (0.1, 0.06,
            // 0.02) and leaves -0.02.
            while (static_cast<int>(particles_.size()) < config_.maxParticles && emitCounter_ > 0) {
                emit(origin);
                emitCounter_ -= interval;
            }
            // Cannot emit while full: do not build up a burst for later.
            emitCounter_ = std::min(emitCounter_, interval);
        }
        // Checked after emitting, so even a duration of 0 gets one step of emission. A negative
        // duration never ends.
        if (config_.durationSec >= 0 && elapsedSec_ >= config_.durationSec) stopSystem();
    }
    // Age and move; dead particles are dropped keeping the order of the rest.
    size_t kept = 0;
    // Survivors slide down over the gaps: with the second of three dead, the third moves to index
    // 1 and kept ends at 2. Keeping the order keeps the drawing order of overlapping particles
    // steady.
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.timeToLive -= dtSec;
        if (p.timeToLive <= 0) continue;
        advance(p, dtSec);
        if (kept != i) particles_[kept] = p;
        ++kept;
    }
    particles_.resize(kept);
    if (!particles_.empty()) markChanged();

    if (isFinished() && autoRemove_ && getParent()) {
        // The parent may hold the last reference, so this one keeps the object alive until update
        // is done. Touch no member after it goes out of scope.
        RefPtr<Node> keep(this);
        removeFromParent(true);
    }
}

// Appends four vertices and six indices per particle and submits them in one call, so all share
// one texture and blend mode.
void ParticleSystem::draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity) {
    if (!texture_ || particles_.empty()) return;
    // Birth points are in design space; bring them back into this node's
    // space so the drawing transform (which may be a render target's) applies.
    const Affine toLocal = positionType_ == PositionType::Free ? getNodeToWorldTransform().inverse()
                                                               : Affine::identity();
    vertices_.clear();
    indices_.clear();
    const float ySign = config_.yFlipped ? -1.f : 1.f;
    for (const Particle& p : particles_) {
        const Vec2 offset(p.pos.x, p.pos.y * ySign);
        const Vec2 centre =
            positionType_ == PositionType::Free ? toLocal.apply(p.origin) + offset : offset;
        const float half = p.size * 0.5f;
        // Positive rotation is clockwise; a mirrored description turns the other way.
        const float r = -radians(p.rotation) * ySign;
        // Half the size is multiplied in here, so the corners below are rotated and scaled at
        // once.
        const float cs = std::cos(r) * half, sn = std::sin(r) * half;
        // Bottom left, bottom right, top right, top left when unrotated: size 10 gives (-5, -5),
        // (5, -5), (5, 5), (-5, 5). The uvs follow the same order, with v growing downwards.
        const Vec2 corners[4] = {
            {-cs + sn, -sn - cs}, {cs + sn, sn - cs}, {cs - sn, sn + cs}, {-cs - sn, -sn + cs}};
        const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        Color4B colour;
        // Adding 0.5 rounds to the nearest step instead of cutting off: 0.5 gives 128.
        colour.r = static_cast<uint8_t>(p.colour[0] * 255 + 0.5f);
        colour.g = static_cast<uint8_t>(p.colour[1] * 255 + 0.5f);
        colour.b = static_cast<uint8_t>(p.colour[2] * 255 + 0.5f);
        // The node's opacity scales alpha alone: alpha 0.5 at opacity 200 gives 100.
        colour.a = static_cast<uint8_t>(p.colour[3] * displayedOpacity + 0.5f);
        const int base = static_cast<int>(vertices_.size());
        for (int k = 0; k < 4; ++k)
            vertices_.push_back({world.apply(centre + corners[k]), colour, uvs[k]});
        // Two triangles sharing the diagonal from corner 0 to corner 2. base shifts them to this
        // particle's vertices, so the second particle uses 4 to 7.
        for (int k : {0, 1, 2, 0, 2, 3})
            indices_.push_back(base + k);
    }
    renderer.drawTriangles(texture_.get(), vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()), config_.blend);
}

} // namespace grove

/*
 * Turns a particle file name into emitter settings and saves them as a property list under that
 * same name. writeParticle asks emitterFor for the settings; emitterFor starts from the short
 * burst that burst builds and overrides just what sets the effect apart, so a value left alone
 * there is the default in Emitter. No state is kept between calls: the name alone decides the
 * contents, and the output folder decides where they go.
 */
#include "tools/gen/Content.h"

#include "engine/platform/Plist.h"

#include <cmath>

#include <map>

namespace orchard_content {

namespace {

// The defaults describe a one-off burst: it emits for 0.1 seconds over the full circle (90 plus or
// minus 180 degrees), and a particle lives 0.4 to 0.8 seconds while gravity pulls it down.
// writeParticle copies these fields out one by one, so a new field needs a line there too.
struct Emitter {
    int type = 0; // 0 gravity, 1 radial
    int maxParticles = 40;
    double duration = 0.1; // -1 endless
    double life = 0.6, lifeVar = 0.2;
    double angle = 90, angleVar = 180;
    double speed = 160, speedVar = 60;
    double gravityX = 0, gravityY = -300;
    Color start{1, 1, 1, 1}, startVar{0, 0, 0, 0}, finish{1, 1, 1, 0};
    double startSize = 18, startSizeVar = 6, finishSize = 6;
    double posVarX = 4, posVarY = 4;
    double maxRadius = 0, minRadius = 0, rotatePerSecond = 0;
    double radialAccel = 0, tangentialAccel = 0;
    std::string texture = "Particles/glow.png";
    int blendSrc = 770, blendDst = 1; // additive glow by default
};

// The finish colour keeps the red, green and blue of the start and drops the alpha to 0, so
// particles fade out in their own hue; with the default white finish they would pale on the way.
Emitter burst(Color c, const std::string& texture, int count, double speed) {
    Emitter e;
    e.maxParticles = count;
    e.start = c;
    e.finish = Color{c.r, c.g, c.b, 0};
    e.texture = texture;
    e.speed = speed;
    return e;
}

// Exact names and prefixes are tested in turn and the first match wins. A name that matches
// nothing still gets a plain white glow, so a misspelt name is not reported as an error.
Emitter emitterFor(const std::string& name) {
    if (name == "BombFrame.plist") { // fuse sparks, endless
        Emitter e = burst(hex(0xFFD040), "Particles/star.png", 12, 40);
        e.duration = -1;
        e.life = 0.4;
        // 60 plus or minus 30 degrees: the sparks leave between 30 and 90 degrees, up and to the
        // right.
        e.angle = 60;
        e.angleVar = 30;
        e.gravityY = -60;
        e.startSize = 10;
        e.finishSize = 2;
        e.posVarX = e.posVarY = 1;
        return e;
    }
    if (name == "Bonus_Fog.plist") {
        Emitter e = burst(hex(0xFFFFFF, 0.7), "Particles/glow.png", 40, 60);
        e.life = 1.2;
        // Positive gravity lets the fog drift upwards, against the default pull, while its size
        // doubles and the position variance starts it across an area 320 by 120 instead of near a
        // point.
        e.gravityY = 20;
        e.startSize = 60;
        e.finishSize = 120;
        e.posVarX = 160;
        e.posVarY = 60;
        e.blendDst = 771;
        return e;
    }
    if (name.rfind("Fireworks", 0) == 0) {
        Color c = name == "Fireworks_Blue.plist"    ? hex(0x60B0FF)
                  : name == "Fireworks_Green.plist" ? hex(0x70F060)
                                                    : hex(0xFF7050);
        Emitter e = burst(c, "Particles/star.png", 80, 220);
        e.life = 1.0;
        e.gravityY = -120;
        e.startVar = Color{0.2, 0.2, 0.2, 0};
        return e;
    }
    if (name.rfind("Juice", 0) == 0) {
        // The number after the five letters of the prefix is the fruit kind. atoi stops at the
        // dot, so Juice3.plist gives 3; without digits there the kind is 0.
        int kind = std::atoi(name.c_str() + 5);
        Emitter e = burst(fruitColor(kind), "Particles/drop.png", 18, 170);
        e.life = 0.5;
        e.gravityY = -500;
        e.startSize = 14;
        e.finishSize = 6;
        e.blendDst = 771;
        return e;
    }
    if (name == "IceeSpiece.plist") {
        Emitter e = burst(hex(0xD8F4FF), "Particles/shard.png", 20, 180);
        e.gravityY = -500;
        e.blendDst = 771;
        return e;
    }
    if (name == "LockSpiece.plist") {
        Emitter e = burst(hex(0xC8CCD8), "Particles/shard.png", 16, 160);
        e.gravityY = -600;
        e.blendDst = 771;
        return e;
    }
    if (name.rfind("ObstacleDropPiece", 0) == 0 || name.rfind("ObstacleSpiece", 0) == 0) {
        bool stone = name.rfind("ObstacleSpiece", 0) == 0;
        // The extension takes the last six characters, so the seventh from the end is the layer
        // digit. It has to be 1 to 3 for the mix to stay between its two colours: layer 2 gives
        // 0.5, the halfway colour, and 22 pieces.
        int layer = name[name.size() - 7] - '0';
        Color c = stone ? mix(hex(0xB8BEC8), hex(0x5A6274), (layer - 1) / 2.0)
                        : mix(hex(0xE0A860), hex(0x8A5024), (layer - 1) / 2.0);
        Emitter e = burst(c, "Particles/shard.png", 14 + 4 * layer, 170);
        e.gravityY = -700;
        e.startSize = 14;
        e.finishSize = 10;
        // Set after burst, which made the finish fully transparent: the pieces stay partly visible
        // until their life ends.
        e.finish.a = 0.4;
        e.blendDst = 771;
        return e;
    }
    if (name == "Obstacle_Honey.plist") {
        Emitter e = burst(hex(0xFFB020), "Particles/drop.png", 22, 150);
        e.gravityY = -500;
        e.blendDst = 771;
        return e;
    }
    if (name == "Portal_Light.plist") {
        Emitter e = burst(hex(0xC080FF), "Particles/glow.png", 24, 0);
        // Radial mode works with radii and a turning rate, hence the speed of 0 above. At 180
        // degrees per second a life of 1.2 seconds sweeps about 216 degrees.
        e.type = 1;
        e.duration = -1;
        e.life = 1.2;
        e.maxRadius = 24;
        e.minRadius = 2;
        e.rotatePerSecond = 180;
        e.startSize = 10;
        e.finishSize = 4;
        return e;
    }
    if (name == "Rainbow_Particle_3.plist") {
        Emitter e = burst(hex(0xFFFFFF), "Particles/star.png", 40, 60);
        e.duration = -1;
        e.life = 0.5;
        e.gravityY = 0;
        e.startVar = Color{0.5, 0.5, 0.5, 0};
        return e;
    }
    if (name == "Star_Hit.plist") {
        Emitter e = burst(hex(0xFFE060), "Particles/star.png", 30, 200);
        e.life = 0.7;
        e.gravityY = -200;
        return e;
    }
    return burst(hex(0xFFFFFF), "Particles/glow.png", 20, 120);
}

void setColor4(grove::PlistValue& p, const std::string& prefix, Color c) {
    p.set(prefix + "Alpha", grove::PlistValue::real(c.a));
    p.set(prefix + "Blue", grove::PlistValue::real(c.b));
    p.set(prefix + "Green", grove::PlistValue::real(c.g));
    p.set(prefix + "Red", grove::PlistValue::real(c.r));
}
} // namespace

bool writeParticle(const std::string& outDir, const std::string& name, std::string* error) {
    using grove::PlistValue;
    Emitter e = emitterFor(name);
    PlistValue p = PlistValue::dict();
    auto real = [&](const char* key, double v) {
        // Four decimals are kept, so 0.123456 is written as 0.1235. Colours go through setColor4
        // and are not rounded.
        p.set(key, PlistValue::real(std::round(v * 10000.0) / 10000.0));
    };
    auto integer = [&](const char* key, long long v) { p.set(key, PlistValue::integer(v)); };
    real("angle", e.angle);
    real("angleVariance", e.angleVar);
    integer("blendFuncDestination", e.blendDst);
    integer("blendFuncSource", e.blendSrc);
    real("duration", e.duration);
    integer("emitterType", e.type);
    setColor4(p, "finishColor", e.finish);
    setColor4(p, "finishColorVariance", Color{0, 0, 0, 0});
    real("finishParticleSize", e.finishSize);
    // The smallest finish size in use is 2, for the fuse sparks, so a variance of 2 lets them end
    // between 0 and 4 and not below zero.
    real("finishParticleSizeVariance", 2);
    real("gravityx", e.gravityX);
    real("gravityy", e.gravityY);
    integer("maxParticles", e.maxParticles);
    real("maxRadius", e.maxRadius);
    real("maxRadiusVariance", 0);
    real("minRadius", e.minRadius);
    real("particleLifespan", e.life);
    real("particleLifespanVariance", e.lifeVar);
    real("radialAccelVariance", 0);
    real("radialAcceleration", e.radialAccel);
    real("rotatePerSecond", e.rotatePerSecond);
    real("rotatePerSecondVariance", 0);
    real("rotationEnd", 0);
    real("rotationStart", 0);
    real("sourcePositionVariancex", e.posVarX);
    real("sourcePositionVariancey", e.posVarY);
    real("sourcePositionx", 0);
    real("sourcePositiony", 0);
    real("speed", e.speed);
    real("speedVariance", e.speedVar);
    setColor4(p, "startColor", e.start);
    setColor4(p, "startColorVariance", e.startVar);
    real("startParticleSize", e.startSize);
    real("startParticleSizeVariance", e.startSizeVar);
    real("tangentialAccelVariance", 0);
    real("tangentialAcceleration", e.tangentialAccel);
    p.set("textureFileName", PlistValue::string(e.texture));
    return grove::savePlistFile(outDir + "/" + name, p, error);
}

} // namespace orchard_content

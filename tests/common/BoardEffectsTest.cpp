// The board's particle effects in calm mode: a quarter of the particles (at
// least one), the same effect otherwise.

#include "common/BoardEffects.h"

#include "engine/actions/ReducedMotion.h"
#include "engine/harness/HeadlessRunner.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

namespace {

TEST(BoardEffects, CalmModeMakesParticleEffectsGentle) {
    grove::HeadlessRunner runner; // the generated content
    for (const char* file : {"IceeSpiece.plist", "LockSpiece.plist", "Bonus_Fog.plist"}) {
        auto lively = grove::RefPtr<grove::ParticleSystem>(
            dynamic_cast<grove::ParticleSystem*>(BoardEffects::createParticle(file, true).get()));
        grove::ReducedMotion::setOn(true);
        auto calm = grove::RefPtr<grove::ParticleSystem>(
            dynamic_cast<grove::ParticleSystem*>(BoardEffects::createParticle(file, true).get()));
        grove::ReducedMotion::setOn(false);
        ASSERT_TRUE(lively && calm) << file;
        const int most = lively->getMaxParticles();
        ASSERT_GT(most, 0) << file;
        EXPECT_EQ(calm->getMaxParticles(), std::max(1, most / BoardEffects::kCalmParticleDivisor))
            << file;
        EXPECT_TRUE(calm->isAutoRemoveOnFinish()) << file;
        EXPECT_EQ(calm->getConfig().textureFileName, lively->getConfig().textureFileName) << file;
    }
}

} // namespace

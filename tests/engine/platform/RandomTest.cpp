#include "engine/platform/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(RandomTest, SameSeedSameDrawsAndTheCLibrarySequence) {
    for (long seed : {0L, 1L, 42L, -7L, 123456789L}) {
        SCOPED_TRACE(seed);
        grove::Random::seed(seed);
        srand48(seed);
        for (int i = 0; i < 1000; ++i) {
            long draw = grove::Random::next();
            ASSERT_EQ(draw, lrand48()) << "draw " << i;
            ASSERT_GE(draw, 0);
            ASSERT_LT(draw, 1L << 31);
        }
    }
    grove::Random::seed(5);
    long first = grove::Random::next();
    grove::Random::seed(5);
    EXPECT_EQ(grove::Random::next(), first);
    EXPECT_EQ(grove::Random::nextBelow(0), 0);
}

} // namespace
